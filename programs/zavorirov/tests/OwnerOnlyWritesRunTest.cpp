// Nothing the programs of a root write may be changed by another login, whatever umask the
// site's login starts them under: each program run as built under umask 000 on a new root
// leaves no file or folder there that group or others may write. The same holds for the
// folders scripts/run.sh makes when it puts the built modules in place.
#include "boot/tests/BootConsoleRun.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "programs/zavorirov/tests/HostRun.h"
#include "programs/zavorirov/tests/InstallDisc.h"
#include "remote/bridge/tests/FirmwareImage.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {
namespace fs = std::filesystem;

// Every file and folder below root (root too) that group or others may write. A symbolic
// link's own mode is no permission (the file it leads to has its own).
std::vector<std::string> WritableByOthers(const std::string& root) {
  std::vector<std::string> found;
  const auto check = [&](const fs::path& path) {
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) return;
    const fs::perms perms = status.permissions();
    if ((perms & (fs::perms::group_write | fs::perms::others_write)) != fs::perms::none) {
      found.push_back(path == root ? "." : fs::relative(path, root).string());
    }
  };
  check(root);
  for (const auto& entry : fs::recursive_directory_iterator(root)) check(entry.path());
  return found;
}

std::string Listed(const std::vector<std::string>& paths) {
  std::string text;
  for (const std::string& path : paths) text += path + "\n";
  return text;
}

// The umask the programs are started under, for as long as it lives; the test's own files are
// made before it, under the usual 022.
class LoginUmask {
 public:
  explicit LoginUmask(mode_t mask) : mPrevious(umask(mask)) {}
  ~LoginUmask() { umask(mPrevious); }

 private:
  mode_t mPrevious;
};

class OwnerOnlyWritesRunTest : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    umask(022);
    mRoot += "/root";  // a root the program makes itself
  }
};

// The host on a new root: its settings, the drive folders, the presets, the floppy helper
// files and the ring log.
TEST_F(OwnerOnlyWritesRunTest, TheHostUnderUmask000WritesNothingOthersMayChange) {
  {
    LoginUmask login(0);
    std::string all;
    ASSERT_TRUE(RunsAndStops(mRoot, &all)) << all;
  }
  EXPECT_TRUE(fs::exists(mRoot + "/F/Orvex/Temp/FormatFloppy.bat"));
  EXPECT_TRUE(fs::exists(mRoot + "/Settings.ini"));
  EXPECT_EQ(Listed(WritableByOthers(mRoot)), "");
}

// TestBench, the first program on a new root (the boot menu's diagnostics before the system
// ever ran): its settings, its folders and its log.
TEST_F(OwnerOnlyWritesRunTest, TestBenchUnderUmask000WritesNothingOthersMayChange) {
  {
    LoginUmask login(0);
    std::string text;
    ASSERT_EQ(RunToEnd({TESTBENCH_PATH, "--root", mRoot, "--headless"}, &text, false, true), 0) << text;
  }
  EXPECT_TRUE(fs::exists(mRoot + "/Settings.ini"));
  EXPECT_EQ(Listed(WritableByOthers(mRoot)), "");
}

// The boot console with a remote that asks for the application: its boot log, then the host
// it replaced itself with, under the umask the console was started with.
TEST_F(OwnerOnlyWritesRunTest, TheBootConsoleAndItsHostUnderUmask000WriteNothingOthersMayChange) {
  PutRootFile(mRoot, "C/boot.ini", BootIni(2));
  PutDiscProgram(mRoot, ZAVORIROV_PATH, "D/Orvex/App/Zavorirov.exe");
  WriteFirmwareImage(mRoot, 2, 0, 'A');  // the remote test peer's own version
  PutRootFile(mRoot, "Settings.ini", ORVEX_SECTION + "SimulatedCards=n:1\nMidiIn=s:none\nMidiOut=s:none\n");
  {
    LoginUmask login(0);
    cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_APP)), silent;
    silent.SetSilent(true);
    cBootConsoleRun console;
    const pid_t machine = console.Start(mRoot, &remote, &silent);
    ASSERT_GT(machine, 0);
    ASSERT_TRUE(console.WaitForOutput("Running. Press Ctrl-C to stop.", cBootConsoleRun::kRunMs)) << console.Output();
    kill(machine, SIGTERM);
    EXPECT_EQ(console.Wait(), 0) << console.Output();
  }
  EXPECT_TRUE(fs::exists(mRoot + "/F/StartDesk.log"));
  EXPECT_TRUE(fs::exists(mRoot + "/F/Orvex/Temp/FormatFloppy.bat"));
  EXPECT_EQ(Listed(WritableByOthers(mRoot)), "");
}

// SiteSetup installing the release from the disc in G: onto E:: the system it puts in place,
// the boot configuration, its batch files and its log.
TEST_F(OwnerOnlyWritesRunTest, SiteSetupUnderUmask000WritesNothingOthersMayChange) {
  PutRootFile(mRoot, "C/boot.ini", BootIni(2));
  fs::permissions(mRoot + "/C/boot.ini", fs::perms::owner_write, fs::perm_options::remove);
  WriteFirmwareImage(mRoot, 2, 0, 'A');
  PutInstallDisc(mRoot);
  {
    LoginUmask login(0);
    std::string text;
    ASSERT_EQ(RunToEnd({SITE_SETUP_PATH, "--root", mRoot, "E:"}, &text), 0) << text;
  }
  EXPECT_TRUE(fs::exists(mRoot + "/E/Orvex/App/Zavorirov.exe"));
  EXPECT_EQ(Listed(WritableByOthers(mRoot)), "");
}

// scripts/run.sh puts the built modules into the root's algorithm folder before the host
// starts: under a login's umask of 002 the folders it makes, the root's among them, and the
// modules are their owner's alone, as those the programs make, so the core loads them.
TEST_F(OwnerOnlyWritesRunTest, TheModulesPutInPlaceUnderUmask002AreTheirOwnersAlone) {
  {
    LoginUmask login(002);
    std::string text;
    ASSERT_EQ(RunToEnd({"/bin/bash", ORVEX_PLACE_MODULES_SCRIPT, ZAVORIROV_PATH, TEST_PLUGIN_DIR, "--root", mRoot},
                       &text),
              0)
        << text;
  }
  const std::string algorithms = mRoot + "/D/Orvex/App/Algorithms";
  EXPECT_TRUE(fs::exists(algorithms + "/PentaSheet.so"));
  EXPECT_EQ(Listed(WritableByOthers(mRoot)), "");
  std::string all;
  EXPECT_TRUE(RunsAndStops(mRoot, &all)) << all;
  EXPECT_EQ(all.find("lgorithm"), std::string::npos) << all;  // nothing refused, none missing
}

}  // namespace
