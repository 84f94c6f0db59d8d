#include "platform/os/DriveFacts.h"

#include "platform/os/BootIni.h"
#include "platform/os/DriveMap.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/Settings.h"

#include <atomic>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <map>
#include <mutex>
#include <strings.h>

namespace {

constexpr size_t kLabelMax = 20;

struct Labels {
  std::mutex lock;
  std::map<char, std::string> byDrive;
};

Labels& VolumeLabels() {
  static Labels* labels = new Labels;
  return *labels;
}

std::atomic<bool> gWindowsNT{true};

struct SystemDriveNote {
  std::mutex lock;
  std::string text;
};

SystemDriveNote& TheSystemDriveNote() {
  static SystemDriveNote* note = new SystemDriveNote;
  return *note;
}

// The system drive: the one the settings pin, else the partition C:\boot.ini boots.
void ApplySystemDrive() {
  std::string text, note;
  if (OsSettingsGetString(PLATFORM_SETTINGS_KEY, "SystemDrive", &text)) {
    const bool known = !text.empty() && std::isalpha(static_cast<unsigned char>(text[0]));
    if (known) OsSetSystemDrive(text[0]);
    OsSetSystemDriveExpansionFails(!known);
  } else {
    OsSetSystemDrive(OsBootedSystemDrive(&note));
    OsSetSystemDriveExpansionFails(false);
  }
  std::lock_guard<std::mutex> guard(TheSystemDriveNote().lock);
  TheSystemDriveNote().text = note;
}

char Upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

bool MediumReady(char letter) {
  if (OsGetDriveType(letter) == OsDriveType::None) {
    OsSetLastError(ENODEV);
    return false;
  }
  switch (OsGetMediaState(letter)) {
    case OsMediaState::Ready: return true;
    case OsMediaState::Absent: OsSetLastError(ENODEV); return false;
    case OsMediaState::Empty: OsSetLastError(ENOMEDIUM); return false;
    case OsMediaState::WriteProtected: OsSetLastError(EROFS); return false;
  }
  return false;
}

bool ParseMediaState(const std::string& text, OsMediaState* state) {
  const std::pair<const char*, OsMediaState> names[] = {{"Ready", OsMediaState::Ready},
                                                        {"Absent", OsMediaState::Absent},
                                                        {"Empty", OsMediaState::Empty},
                                                        {"WriteProtected", OsMediaState::WriteProtected}};
  for (const auto& [name, value] : names) {
    if (strcasecmp(text.c_str(), name) == 0) {
      *state = value;
      return true;
    }
  }
  return false;
}

}  // namespace

OsDriveType OsGetDriveType(char letter) {
  const char drive = Upper(letter);
  if (drive < 'A' || drive > 'Z') return OsDriveType::None;
  if (drive == 'A') return OsDriveType::Removable;
  if (drive == OsGetCdromDrive()) {
    return OsGetMediaState(drive) == OsMediaState::Absent ? OsDriveType::None : OsDriveType::Cdrom;
  }
  std::error_code error;
  return std::filesystem::is_directory(OsDriveFolder(drive), error) ? OsDriveType::Fixed : OsDriveType::None;
}

bool OsGetVolumeLabel(char letter, std::string* label) {
  if (!MediumReady(letter) && OsGetMediaState(letter) != OsMediaState::WriteProtected) return false;
  std::lock_guard<std::mutex> guard(VolumeLabels().lock);
  auto found = VolumeLabels().byDrive.find(Upper(letter));
  *label = found == VolumeLabels().byDrive.end() ? std::string() : found->second;
  return true;
}

void OsSetVolumeLabel(char letter, const std::string& label) {
  std::lock_guard<std::mutex> guard(VolumeLabels().lock);
  VolumeLabels().byDrive[Upper(letter)] = label.substr(0, kLabelMax);
}

bool OsReleaseMedia(char letter) { return MediumReady(letter); }

bool OsIsWindowsNT() { return gWindowsNT.load(); }
void OsSetWindowsNT(bool windowsNT) { gWindowsNT.store(windowsNT); }

void OsApplyPlatformSettings() {
  std::string text;
  if (OsSettingsGetString(PLATFORM_SETTINGS_KEY, "CdromDrive", &text) && !text.empty() &&
      std::isalpha(static_cast<unsigned char>(text[0]))) {
    OsSetCdromDrive(text[0]);
  }
  ApplySystemDrive();
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    const std::string letter(1, drive);
    if (OsSettingsGetString(PLATFORM_SETTINGS_KEY, "Label" + letter, &text)) OsSetVolumeLabel(drive, text);
    OsMediaState state;
    if (OsSettingsGetString(PLATFORM_SETTINGS_KEY, "Media" + letter, &text) && ParseMediaState(text, &state)) {
      OsSetMediaState(drive, state);
    }
    u32 capacity = drive == 'A' ? OS_FLOPPY_BYTES : 0;
    OsSettingsGetNumber(PLATFORM_SETTINGS_KEY, "Capacity" + letter, &capacity);
    OsSetMediaCapacity(drive, capacity);
  }
  u32 windowsNT = 1;
  if (OsSettingsGetNumber(PLATFORM_SETTINGS_KEY, "WindowsNT", &windowsNT)) OsSetWindowsNT(windowsNT != 0);
}

std::string OsSystemDriveNote() {
  std::lock_guard<std::mutex> guard(TheSystemDriveNote().lock);
  return TheSystemDriveNote().text;
}
