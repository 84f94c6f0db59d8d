#pragma once
// A release on the install disc, the CD-ROM folder G of a root, as the boot console's install
// finds it: the built installer at its top, the built programs, one algorithm module, the
// remote's firmware image and each partition's operating system and boot configuration.
#include <filesystem>
#include <fstream>
#include <string>

// C:\boot.ini, or a partition's boot.ini on the disc, that boots partition 2 (D:) or 3 (E:).
inline std::string BootIni(int partition) {
  const std::string arc = "multi(0)disk(0)rdisk(0)partition(" + std::to_string(partition) + ")\\WINNT";
  return "[boot loader]\r\ntimeout=0\r\ndefault=" + arc + "\r\n[operating systems]\r\n" + arc +
         "=\"Orvex\" /fastdetect\r\n";
}

// A file of the root with its text, its folders made.
inline void PutRootFile(const std::string& root, const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(root + "/" + path).parent_path());
  std::ofstream(root + "/" + path, std::ios::binary) << text;
}

// A built program as a release carries it: owner's all, the others may read and run it.
inline void PutDiscProgram(const std::string& root, const std::string& built, const std::string& path) {
  namespace fs = std::filesystem;
  fs::create_directories(fs::path(root + "/" + path).parent_path());
  fs::copy_file(built, root + "/" + path);
  fs::permissions(root + "/" + path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                         fs::perms::others_read | fs::perms::others_exec);
}

// The release in G:, with the firmware image the root's D: keeps (D/Orvex/Vexil2/Vexil2.rom).
inline void PutInstallDisc(const std::string& root) {
  namespace fs = std::filesystem;
  PutDiscProgram(root, SITE_SETUP_PATH, "G/SiteSetup.exe");
  PutDiscProgram(root, ZAVORIROV_PATH, "G/Orvex/App/Zavorirov.exe");
  PutDiscProgram(root, TESTBENCH_PATH, "G/Orvex/App/TestBench.exe");
  fs::create_directories(root + "/G/Orvex/App/Algorithms");
  fs::copy_file(std::string(TEST_PLUGIN_DIR) + "/PentaSheet.so", root + "/G/Orvex/App/Algorithms/PentaSheet.so");
  fs::create_directories(root + "/G/Orvex/Vexil2");
  fs::copy_file(root + "/D/Orvex/Vexil2/Vexil2.rom", root + "/G/Orvex/Vexil2/Vexil2.rom");
  for (const int partition : {2, 3}) {
    const std::string drive = partition == 2 ? "G/DriveD" : "G/DriveE";
    PutRootFile(root, drive + "/WinNT/system32/kernel.dll", "kernel " + std::to_string(partition));
    PutRootFile(root, drive + "/boot.ini", BootIni(partition));
  }
}
