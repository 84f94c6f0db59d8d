// The boot services' updates: the remote's firmware through the ZModem sender, and the
// mainframe software from the install disc.
#include "boot/cBootServices.h"

#include "platform/os/Clock.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/Process.h"
#include "platform/os/Settings.h"
#include "platform/serial/SerialChild.h"
#include "platform/serial/SerialPortMap.h"

#include <cctype>
#include <string>
#include <vector>

namespace boot {

namespace {

// Pauses in milliseconds: after a command or message, for the sender to start before the link
// reopens, after the link restarts, and how long a final or error message stays shown.
constexpr u32 kCommandSettleMs = 2000;
constexpr u32 kSenderStartMs = 10000;
constexpr u32 kCommRunningMs = 1000;
constexpr u32 kMessageMs = 4000;

// Gives an empty string when OsMapPath cannot map the path.
std::string HostPath(const std::string& windowsPath) {
  std::string host;
  return OsMapPath(windowsPath, &host) ? host : std::string();
}

}  // namespace

// Returns -1 unless the system is NT, both the sender and the image exist, and the link is COM1 or
// COM2. Only a failed link restart fails after that; a sender that could not start is logged, and
// the result is still 0.
int cBootServices::UpdateRemote(u16 messageId, u32 imagePathIndex) {
  if (!IsWindowsNT()) {
    Display("ERROR: must be running WindowsNT(R)\n");
    return -1;
  }
  const std::string& sender = Path(BOOT_PATH_ZMODEM_SENDER);
  const std::string& image = Path(imagePathIndex);
  if (!FileExists(sender, true) || !FileExists(image, true)) return -1;
  const PELLORANID link = mLink->LinkNumber();
  if (link != PELLORAN_COM1 && link != PELLORAN_COM2) {
    Display("ERROR: invalid Vexil2 ID\n");
    return -1;
  }

  // The message goes out while the link still runs, and the pause gives it time before Stop closes
  // the port.
  SendSystemMessage(messageId, 0, nullptr);
  Log("Shutting down Comm");
  OsSleep(kCommandSettleMs);
  mLink->Stop();

  Log("Starting ZModem...");
  OsSleep(kCommandSettleMs);
  const char* port = PelloranPortName(link);
  char command[BOOT_LOG_LINE_MAX + 1];
  // This text is only logged; the sender is actually started with the argument list below. %.4s
  // keeps at most four characters of the port name.
  std::snprintf(command, sizeof command, "start %s %.4s -0 -i -b57600 -s %s", sender.c_str(), port, image.c_str());
  Log("Running - %s", command);
  // The sender runs on the line itself, holding it exclusively until it ends; the link's
  // restart below keeps retrying the open for as long.
  OsResetEvent(mSenderEnded);
  // The sender gets the port's device directly, and the callback signals mSenderEnded with
  // whatever status the sender ends with.
  const std::string device = FindSerialPortDevice(port);
  void* ended = mSenderEnded;
  if (!StartOnSerialDevice({HostPath(sender), "-q", "--binary", HostPath(image)}, device.c_str(),
                           [ended](int) { OsSetEvent(ended); })) {
    Log("Can't start %s on %s", sender.c_str(), port);
  }
  OsSleep(kSenderStartMs);

  Log("Restarting Comm");
  if (mLink->Start(nullptr) != 0) {
    Log("Comm could not restart !!!");
    return -1;
  }
  Log("(wait...)");
  OsSleep(kCommRunningMs);
  Log("Comm running");
  return 0;
}

// Clears the earlier result, then takes the first CD-ROM from D to Z. Returns 2 only when the
// installer exists on it, otherwise 0. mDiscDrive stays set even without the installer, so
// DiscLabel can still read the disc.
int cBootServices::FindInstallDisc() {
  mDiscDrive.clear();
  mInstaller.clear();
  char drive = 0;
  for (char letter = 'D'; letter <= 'Z' && drive == 0; ++letter) {
    if (OsGetDriveType(letter) == OsDriveType::Cdrom) drive = letter;
  }
  if (drive == 0) return 0;
  mDiscDrive = std::string(1, drive) + ":";
  const std::string installer = mDiscDrive + BOOT_DISC_INSTALLER;
  const bool found = OsFileExists(installer);
  if (found) mInstaller = installer;
  // Only a failed release of the media is shown to the user; the result does not depend on it.
  if (!OsReleaseMedia(drive)) Display("No installation CD in drive.");
  return found ? 2 : 0;
}

// Empty when no CD-ROM was found or its label cannot be read.
std::string cBootServices::DiscLabel() {
  std::string label;
  if (mDiscDrive.empty() || !OsGetVolumeLabel(mDiscDrive[0], &label)) return "";
  return label;
}

bool cBootServices::CheckInstallDisc() {
  if (FindInstallDisc() == 2) return true;
  Display("Error: CD-ROM containing Orvex Software not found\n");
  Display("Please insert CD-ROM containing Orvex Software\n\n");
  return false;
}

// Installs onto whichever of D: and E: the system is not on: a system drive of D gives E:, E gives
// D:, and any other drive is refused.
int cBootServices::InstallFromDisc() {
  if (FindInstallDisc() != 2) {
    DisplayError("No valid installation disk in drive.\n");
    OsSleep(kMessageMs);
    return -1;
  }
  std::string systemDrive;
  if (!OsExpandSystemDrive("%SystemDrive%", &systemDrive) || systemDrive.empty()) {
    Display("Error determining current install.\n");
    OsSleep(kMessageMs);
    return -1;
  }
  // The cast to unsigned char keeps toupper defined for bytes above 127.
  const char current = static_cast<char>(std::toupper(static_cast<unsigned char>(systemDrive[0])));
  if (current != 'D' && current != 'E') {
    Display("Error finding install destination.\n");
    return -1;
  }
  const std::string target = current == 'D' ? "E:" : "D:";
  Log("Launching: %s %s", mInstaller.c_str(), target.c_str());

  // The installer reads the root's settings too; what the terminal was told of them it does
  // not tell again.
  std::vector<std::string> environment = {std::string(ORVEX_ROOT_VARIABLE) + "=" + OsGetPlatformRoot()};
  if (const std::string told = OsSettingsToldHandOver(); !told.empty()) environment.push_back(told);
  int status = 0;
  // Each output line is cut to BOOT_INSTALLER_LINE_MAX and shown as it arrives; status receives
  // the installer's exit code.
  const bool ran = OsRunProcess({HostPath(mInstaller), target}, environment,
                                [this](const std::string& line) {
                                  Display(line.substr(0, BOOT_INSTALLER_LINE_MAX) + "\n");
                                },
                                &status);
  if (!ran) {
    DisplayError(mInstaller + " " + target);
    Display("Error running install program.\n");
    OsSleep(kMessageMs);
    return -1;
  }
  Log("\nProcess returned %d\n", status);
  // The disc is released once the installer has run, whether its status was zero or not.
  OsReleaseMedia(mDiscDrive[0]);
  if (status != 0) {
    Display("Error running install program.\n");
    OsSleep(kMessageMs);
    return -1;
  }
  Display("\n\nInstall complete.  Please remove CD from drive.\n");
  Display("and power down Orvex with power switch...\n\n");
  OsSleep(kMessageMs);
  return 0;
}

}  // namespace boot
