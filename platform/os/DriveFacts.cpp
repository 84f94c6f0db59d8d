/*
 * Holds the drive facts that other platform calls ask for (drive type, volume label, medium
 * readiness, Windows NT) and fills them from the [Platform] settings section.
 * OsApplyPlatformSettings runs its steps in order: the CD-ROM letter, the system drive (pinned by
 * the settings or read from boot.ini), then Label, Media and Capacity for each letter A to Z, then
 * WindowsNT, and finally it reports unrecognised names. A value that is present but unusable is
 * reported through OsReportSettingNotUnderstood, together with what is done instead. Labels and
 * the system-drive note live in mutex-guarded objects that are allocated once and never deleted.
 */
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

// Stored labels are cut to this length, and longer settings are reported.
constexpr size_t kLabelMax = 20;

struct Labels {
  std::mutex lock;
  std::map<char, std::string> byDrive;
};

Labels& VolumeLabels() {
  // Never deleted, so calls made while the program exits still find it.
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

// A [Platform] value that is there but cannot be used is told; it does what it did.
void NotUnderstood(const std::string& name, const std::string& problem, const std::string& instead) {
  OsReportSettingNotUnderstood(PLATFORM_SETTINGS_KEY, name, problem, instead);
}

std::string DriveName(char letter) { return std::string(1, letter) + ":"; }

bool StartsWithLetter(const std::string& text) {
  return !text.empty() && std::isalpha(static_cast<unsigned char>(text[0]));
}

// A drive letter as a person writes it: "G" or "G:", either case.
bool IsDriveLetter(const std::string& text) {
  // "G" and "g:" pass; "G:\", "GG" and "" do not.
  return StartsWithLetter(text) && (text.size() == 1 || (text.size() == 2 && text[1] == ':'));
}

// A text that starts with a letter names that drive, as it always did.
void ApplyCdromDrive() {
  std::string text;
  bool number = false;
  if (!OsSettingsGetString(PLATFORM_SETTINGS_KEY, "CdromDrive", &text, &number)) {
    // A missing value is silent. Only a number where a letter belongs is reported, and the CD-ROM
    // drive keeps its letter.
    if (number) {
      NotUnderstood("CdromDrive", OsSettingNumberNotText("CdromDrive", "a drive letter"),
                    "the CD-ROM drive is " + DriveName(OsGetCdromDrive()));
    }
    return;
  }
  // The first letter is taken even from a longer text, so "Hx" sets H and is then reported. A text
  // like "1" sets nothing and is reported with the current drive.
  if (StartsWithLetter(text)) OsSetCdromDrive(text[0]);
  if (!IsDriveLetter(text)) {
    NotUnderstood("CdromDrive", "is not a drive letter", "the CD-ROM drive is " + DriveName(OsGetCdromDrive()));
  }
}

// The system drive: the one the settings pin, else the partition C:\boot.ini boots. A
// SystemDrive that does not start with a letter (empty, "1") names no drive: it is told and
// the booted partition is used, so that every program of the machine runs on the same drive.
void ApplySystemDrive() {
  std::string text, note;
  bool number = false;
  const bool given = OsSettingsGetString(PLATFORM_SETTINGS_KEY, "SystemDrive", &text, &number);
  const bool pinned = given && StartsWithLetter(text);
  // Only a text that starts with a letter pins the drive; otherwise boot.ini is read, and note
  // gets its reason when the fallback is taken. When the drive is pinned, note stays empty.
  OsSetSystemDrive(pinned ? text[0] : OsBootedSystemDrive(&note));
  // For example, SystemDrive="" is given but names no drive, so the booted drive is used and the
  // message says the setting is ignored. SystemDrive="E:x" pins E and is reported with "the system
  // drive is E:".
  if ((given && !IsDriveLetter(text)) || number) {
    const std::string drive = DriveName(OsGetSystemDrive());
    NotUnderstood("SystemDrive",
                  number ? OsSettingNumberNotText("SystemDrive", "a drive letter") : "is not a drive letter",
                  pinned ? "the system drive is " + drive
                         : "it is ignored and the system drive is the one the machine boots, " + drive);
  }
  // Replaced on every apply, so a note from an earlier apply does not linger; the lock lets
  // OsSystemDriveNote on another thread read a whole string.
  std::lock_guard<std::mutex> guard(TheSystemDriveNote().lock);
  TheSystemDriveNote().text = note;
}

char Upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

// Each case that is not ready sets an errno for OsGetLastError callers: no drive or an absent
// medium gives ENODEV, an empty drive ENOMEDIUM, and a write-protected medium EROFS.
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

// One table serves both parsing, which ignores case, and naming.
constexpr std::pair<const char*, OsMediaState> kMediaStates[] = {{"Ready", OsMediaState::Ready},
                                                                  {"Absent", OsMediaState::Absent},
                                                                  {"Empty", OsMediaState::Empty},
                                                                  {"WriteProtected", OsMediaState::WriteProtected}};

bool ParseMediaState(const std::string& text, OsMediaState* state) {
  for (const auto& [name, value] : kMediaStates) {
    if (strcasecmp(text.c_str(), name) == 0) {
      *state = value;
      return true;
    }
  }
  return false;
}

const char* MediaStateName(OsMediaState state) {
  for (const auto& [name, value] : kMediaStates) {
    if (value == state) return name;
  }
  return "";
}

void ApplyDrive(char drive) {
  const std::string letter(1, drive);
  std::string text;
  bool number = false;
  if (OsSettingsGetString(PLATFORM_SETTINGS_KEY, "Label" + letter, &text, &number)) {
    // The whole text is passed and OsSetVolumeLabel keeps its first 20 characters, which is the
    // label the message quotes.
    OsSetVolumeLabel(drive, text);
    if (text.size() > kLabelMax) {
      NotUnderstood("Label" + letter, "is longer than " + std::to_string(kLabelMax) + " characters",
                    "the label is " + text.substr(0, kLabelMax));
    }
  } else if (number) {
    NotUnderstood("Label" + letter, OsSettingNumberNotText("Label" + letter, "a text"), "the drive has no label");
  }
  OsMediaState state;
  const std::string mediaStates = "Ready, Absent, Empty or WriteProtected";
  // The lambda reads the state only when a message is built, after a failed parse left it
  // unchanged, so it names the state in effect.
  const auto mediaTaken = [&] { return std::string("the drive is taken as ") + MediaStateName(OsGetMediaState(drive)); };
  if (OsSettingsGetString(PLATFORM_SETTINGS_KEY, "Media" + letter, &text, &number)) {
    if (ParseMediaState(text, &state)) {
      OsSetMediaState(drive, state);
    } else {
      NotUnderstood("Media" + letter, "is not " + mediaStates, mediaTaken());
    }
  } else if (number) {
    NotUnderstood("Media" + letter, OsSettingNumberNotText("Media" + letter, mediaStates), mediaTaken());
  }
  // Capacity starts at the drive's default: OS_FLOPPY_BYTES for A, 0 (no limit) for the others.
  // OsSetMediaCapacity then runs for every letter on every apply.
  u32 capacity = drive == 'A' ? OS_FLOPPY_BYTES : 0;
  bool capacityText = false;
  OsSettingsGetNumber(PLATFORM_SETTINGS_KEY, "Capacity" + letter, &capacity, &capacityText);
  OsSetMediaCapacity(drive, capacity);
  if (capacityText) {
    NotUnderstood("Capacity" + letter,
                  OsSettingTextNotNumber("Capacity" + letter, "a number of bytes (0 for no limit)"),
                  "the medium holds " + (capacity == 0 ? std::string("any number of bytes")
                                                       : std::to_string(capacity) + " bytes"));
  }
}

void ApplyWindowsNT() {
  u32 windowsNT = 1;
  bool text = false;
  // An absent value or one written as text returns early and leaves the Windows NT fact as it was.
  if (!OsSettingsGetNumber(PLATFORM_SETTINGS_KEY, "WindowsNT", &windowsNT, &text)) {
    if (text) {
      NotUnderstood("WindowsNT", OsSettingTextNotNumber("WindowsNT", "0 or 1"),
                    OsIsWindowsNT() ? "the system is taken as Windows NT" : "the system is taken as not Windows NT");
    }
    return;
  }
  OsSetWindowsNT(windowsNT != 0);
  // Any nonzero value counts as yes, so 2 turns Windows NT on and is also reported.
  if (windowsNT > 1) NotUnderstood("WindowsNT", "is not 0 or 1", "the system is taken as Windows NT");
}

// The values of [Platform]; a name outside them (a misspelt one) is told, not ignored unsaid.
bool IsPlatformSetting(const std::string& name) {
  for (const char* whole : {"CdromDrive", "SystemDrive", "WindowsNT"}) {
    if (strcasecmp(name.c_str(), whole) == 0) return true;
  }
  // A per-drive name is the prefix plus exactly one letter, in either case: "labelg" counts, while
  // "Label1" and "LabelGG" do not.
  for (const std::string perDrive : {"Label", "Media", "Capacity"}) {
    if (name.size() == perDrive.size() + 1 && strncasecmp(name.c_str(), perDrive.c_str(), perDrive.size()) == 0 &&
        std::isalpha(static_cast<unsigned char>(name.back())))
      return true;
  }
  return false;
}

void TellUnknownNames() {
  for (const std::string& name : OsSettingsValueNames(PLATFORM_SETTINGS_KEY)) {
    if (!IsPlatformSetting(name)) {
      NotUnderstood(name, "is none of CdromDrive, SystemDrive, Label<X>, Media<X>, Capacity<X> and WindowsNT",
                    "it is ignored");
    }
  }
}

}  // namespace

OsDriveType OsGetDriveType(char letter) {
  const char drive = Upper(letter);
  if (drive < 'A' || drive > 'Z') return OsDriveType::None;
  if (drive == 'A') return OsDriveType::Removable;
  // A is checked first, so A stays removable even when it is named as the CD-ROM letter.
  if (drive == OsGetCdromDrive()) {
    return OsGetMediaState(drive) == OsMediaState::Absent ? OsDriveType::None : OsDriveType::Cdrom;
  }
  std::error_code error;
  // A filesystem error counts as a missing folder, so the letter is no drive.
  return std::filesystem::is_directory(OsDriveFolder(drive), error) ? OsDriveType::Fixed : OsDriveType::None;
}

bool OsGetVolumeLabel(char letter, std::string* label) {
  // A write-protected medium still has a readable label. No drive, or an absent or empty medium,
  // gives false with the errno MediumReady set.
  if (!MediumReady(letter) && OsGetMediaState(letter) != OsMediaState::WriteProtected) return false;
  std::lock_guard<std::mutex> guard(VolumeLabels().lock);
  auto found = VolumeLabels().byDrive.find(Upper(letter));
  *label = found == VolumeLabels().byDrive.end() ? std::string() : found->second;
  return true;
}

void OsSetVolumeLabel(char letter, const std::string& label) {
  std::lock_guard<std::mutex> guard(VolumeLabels().lock);
  // Keyed by the upper-case letter, so either case reads the same label.
  VolumeLabels().byDrive[Upper(letter)] = label.substr(0, kLabelMax);
}

bool OsReleaseMedia(char letter) { return MediumReady(letter); }

bool OsIsWindowsNT() { return gWindowsNT.load(); }
void OsSetWindowsNT(bool windowsNT) { gWindowsNT.store(windowsNT); }

// Expects the platform root to be set already, because the settings file and the drive folders are
// found under it.
void OsApplyPlatformSettings() {
  ApplyCdromDrive();
  ApplySystemDrive();
  for (char drive = 'A'; drive <= 'Z'; ++drive) ApplyDrive(drive);
  ApplyWindowsNT();
  TellUnknownNames();
}

std::string OsSystemDriveNote() {
  std::lock_guard<std::mutex> guard(TheSystemDriveNote().lock);
  return TheSystemDriveNote().text;
}
