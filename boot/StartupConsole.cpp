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
#include <string>

namespace {

PROGRAM_HELP ConsoleHelp() {
  return {"StartupConsole",
          "StartupConsole, the Orvex boot console: the boot menu on the remotes.\n",
          "Usage: StartupConsole [--root DIR] [--com1 DEVICE] [--com2 DEVICE]\n",
          "It serves the remotes on COM1 and COM2, then starts the host\n"
          "(%SystemDrive%\\Orvex\\App\\Zavorirov.exe) or the diagnostics (TestBench.exe)\n"
          "in its place, or ends with status 64 to have the machine restarted; it ends\n"
          "with status 1 when it started nothing (the program to start is missing).\n",
          RootOptionHelp() +
              "  --com1 DEVICE     serial device of the first remote, handed on to the program\n"
              "                    it starts (default: COM1 in Settings.ini; without one no\n"
              "                    remote is looked for there)\n"
              "  --com2 DEVICE     the same for the second remote (COM2)\n" +
              HELP_OPTION_HELP};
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
  PROGRAM_COMMAND_LINE commandLine;
  std::string error;
  const PROGRAM_LINE answer =
      ReadCommandLine(argc, argv, {ROOT_OPTION, {"--com1", true}, {"--com2", true}}, 0, &commandLine, &error);
  if (answer != PROGRAM_LINE::RUN) return AnswerCommandLine(answer, ConsoleHelp(), error);
  const std::string root = RootFromCommandLine(commandLine);
  const std::string serial[2] = {commandLine.Value("--com1", ""), commandLine.Value("--com2", "")};
  OsSetPlatformRoot(root);
  // A settings file that cannot be read stops the console before anything in the root changes.
  if (!OsSettingsReadable(&error)) {
    std::fprintf(stderr, "StartupConsole: %s\n", error.c_str());
    return 1;
  }
  if (!CreateRootFolder(root, &error) || !ProgramRootLock().Take(root, "StartupConsole", &error)) {
    std::fprintf(stderr, "StartupConsole: %s\n", error.c_str());
    return 1;
  }
  OsApplyPlatformSettings();
  // A fresh root has no drive folders yet: the boot log on F: is written from the first start.
  if (!CreateFixedDriveFolders(&error)) {
    std::fprintf(stderr, "StartupConsole: %s\n", error.c_str());
    return 1;
  }
  MapSerialPortsFromSettings(serial);
  LinkPrograms();
  OsFillMachineSettings();

  boot::BOOT_CONSOLE_SHARED shared;
  shared.development = IsDevelopmentSystem();
  return boot::RunBootConsole(
      [&shared](void* decisionEvent, PELLORANID link) -> std::unique_ptr<boot::iBootSession> {
        return std::make_unique<boot::cBootSession>(decisionEvent, link, &shared);
      },
      boot::WriteBootConsole, SerialPortHandOverSettings(serial));
}
