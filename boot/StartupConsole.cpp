// StartupConsole: the first program on the mainframe. It serves the remotes with the boot
// menu, then starts the application or the diagnostics in its place, or restarts the
// machine.
#include "boot/BootConsole.h"
#include "boot/cBootSession.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/MachineFacts.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/Process.h"
#include "platform/os/ProgramStart.h"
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

// What the console needs before it serves the remotes: its command line, a card count the
// host it starts would take, the root held by it alone (handed on to that program) and the
// drive folders, as the boot log on F: is written from the first start.
PROGRAM_NEEDS ConsoleNeeds() {
  PROGRAM_NEEDS needs;
  needs.help = ConsoleHelp();
  needs.options = {ROOT_OPTION, {"--com1", true}, {"--com2", true}};
  needs.cards = PROGRAM_CARDS::CHECKED;
  needs.lock = true;
  needs.driveFolders = true;
  return needs;
}

}  // namespace

int main(int argc, char** argv) {
  PROGRAM_RUN run;
  if (int status = 0; !StartProgram(argc, argv, ConsoleNeeds(), &run, &status)) return status;
  const std::string serial[2] = {run.line.Value("--com1", ""), run.line.Value("--com2", "")};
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
