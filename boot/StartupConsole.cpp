// StartupConsole: the first program on the mainframe. It serves the remotes with the boot
// menu, then starts the application or the diagnostics in its place, or restarts the
// machine.
#include "boot/BootConsole.h"
#include "boot/cBootSession.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/MachineFacts.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/Process.h"
#include "platform/os/RootLock.h"
#include "platform/os/Settings.h"
#include "platform/serial/SerialPortSettings.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct ConsoleOptions {
  std::string root;
  std::string serial[2];
};

bool ParseOptions(int argc, char** argv, ConsoleOptions* options) {
  std::string error;
  if (!TakeRootArgument(&argc, argv, &options->root, &error)) {
    std::fprintf(stderr, "StartupConsole: %s\n", error.c_str());
    return false;
  }
  for (int i = 1; i < argc; ++i) {
    const bool com1 = std::strcmp(argv[i], "--com1") == 0, com2 = std::strcmp(argv[i], "--com2") == 0;
    if ((!com1 && !com2) || i + 1 >= argc) {
      std::fprintf(stderr, "Usage: StartupConsole [--root DIR] [--com1 DEVICE] [--com2 DEVICE]\n");
      return false;
    }
    options->serial[com1 ? 0 : 1] = argv[++i];
  }
  return true;
}

// A root without the programs gets links to the built ones under the names the boot
// console starts, and to the ZModem sender the settings name.
void LinkProgram(const char* suffix, const std::string& builtPath) {
  std::string path;
  if (builtPath.empty() || !OsExpandSystemDrive(std::string("%SystemDrive%") + suffix, &path)) return;
  if (!OsFileExists(path) && OsFileExists(builtPath)) OsLinkFile(builtPath, path);
}

void LinkPrograms() {
#ifdef ZAVORIROV_PATH
  LinkProgram("\\Orvex\\App\\Zavorirov.exe", ZAVORIROV_PATH);
#endif
#ifdef TESTBENCH_PATH
  LinkProgram("\\Orvex\\App\\TestBench.exe", TESTBENCH_PATH);
#endif
  std::string sender = SETTING_ZMODEM_SENDER.byDefault;
  if (OsSettingsGetString(ORVEX_SETTINGS_KEY, SETTING_ZMODEM_SENDER.name, &sender) && !OsFileExists(sender)) {
    OsReportSettingNotUnderstood(ORVEX_SETTINGS_KEY, SETTING_ZMODEM_SENDER.name, "names no file",
                                 "txzm.exe is not linked to it");
  }
  LinkProgram("\\Orvex\\StartDesk\\txzm.exe", sender);
}

bool IsDevelopmentSystem() {
  void* file = OsOpenFile("C:\\Devel.txt", OsFileAccess::Read, OsFileShare::ReadWrite, OsFileDisposition::OpenExisting);
  if (file == nullptr) return false;
  OsCloseHandle(file);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  ConsoleOptions options;
  if (!ParseOptions(argc, argv, &options)) return 2;
  OsSetPlatformRoot(options.root);
  std::string error;
  // A settings file that cannot be read stops the console before anything in the root changes.
  if (!OsSettingsReadable(&error)) {
    std::fprintf(stderr, "StartupConsole: %s\n", error.c_str());
    return 1;
  }
  if (!CreateRootFolder(options.root, &error) || !ProgramRootLock().Take(options.root, "StartupConsole", &error)) {
    std::fprintf(stderr, "StartupConsole: %s\n", error.c_str());
    return 1;
  }
  OsApplyPlatformSettings();
  // A fresh root has no drive folders yet: the boot log on F: is written from the first start.
  if (!CreateFixedDriveFolders(&error)) {
    std::fprintf(stderr, "StartupConsole: %s\n", error.c_str());
    return 1;
  }
  MapSerialPortsFromSettings(options.serial);
  LinkPrograms();
  OsFillMachineSettings();

  boot::BOOT_CONSOLE_SHARED shared;
  shared.development = IsDevelopmentSystem();
  return boot::RunBootConsole(
      [&shared](void* decisionEvent, PELLORANID link) -> std::unique_ptr<boot::iBootSession> {
        return std::make_unique<boot::cBootSession>(decisionEvent, link, &shared);
      },
      boot::WriteBootConsole, SerialPortHandOverSettings(options.serial));
}
