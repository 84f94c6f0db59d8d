/*
 * Reads the machine's settings under one key and writes their defaults when they are missing.
 * Number settings are checked against each setting's lowest and highest; a value that fails is
 * reported and replaced by the default. SimulatedCards is stricter: a bad value is not replaced
 * but handed back as a problem text for the program to refuse with. The writeable drive is mapped
 * to check that it names a drive, then cut to its maximum length.
 */
#include "platform/os/MachineSettings.h"

#include "platform/os/DriveMap.h"
#include "platform/os/Settings.h"

namespace {

// Gives the range wording used in reports; for example, SimulatedCards (0 to 3) gives "a number
// from 0 to 3".
std::string Limits(const ORVEX_NUMBER_SETTING& setting) {
  return "a number from " + std::to_string(setting.lowest) + " to " + std::to_string(setting.highest);
}

}  // namespace

bool OsWriteSettingDefault(const ORVEX_TEXT_SETTING& setting) {
  return OsSettingsDefaultString(ORVEX_SETTINGS_KEY, setting.name, setting.byDefault);
}

bool OsWriteSettingDefault(const ORVEX_NUMBER_SETTING& setting) {
  return OsSettingsDefaultNumber(ORVEX_SETTINGS_KEY, setting.name, setting.byDefault);
}

u32 OsReadNumberSetting(const ORVEX_NUMBER_SETTING& setting) {
  u32 value = setting.byDefault;
  bool text = false;
  const bool read = OsSettingsGetNumber(ORVEX_SETTINGS_KEY, setting.name, &value, &text);
  // Only a value that was read and lies inside the limits is taken; TerminalPort (1 to 2) reading
  // 3 falls through to the report.
  if (read && value >= setting.lowest && value <= setting.highest) return value;
  // A value that is simply missing takes the default silently. A value that was read but is out of
  // range, or is stored as text, is reported with the default named as the value taken.
  if (read || text) {
    OsReportSettingNotUnderstood(ORVEX_SETTINGS_KEY, setting.name,
                                 text ? OsSettingTextNotNumber(setting.name, Limits(setting)) : "is not " + Limits(setting),
                                 std::string(setting.name) + " " + std::to_string(setting.byDefault) + " is taken");
  }
  return setting.byDefault;
}

bool OsReadSimulatedCards(u32* cards, std::string* problem) {
  const ORVEX_NUMBER_SETTING& setting = SETTING_SIMULATED_CARDS;
  u32 value = setting.byDefault;
  // A text is refused below with the limits, in the one answer of every program.
  bool text = false;
  const bool read = OsSettingsGetNumber(ORVEX_SETTINGS_KEY, setting.name, &value, &text);
  // Not read and not there at all means missing, so the default 3 is taken. A value that is there
  // but is text or cannot be read goes on to the refusal.
  if (!read && !OsSettingsHasValue(ORVEX_SETTINGS_KEY, setting.name)) {
    *cards = setting.byDefault;
    return true;
  }
  // Anything outside 0 to 3 (for example 4), or anything unreadable, fails, and the problem names
  // the settings file.
  if (!read || value < setting.lowest || value > setting.highest) {
    *problem = std::string(setting.name) + " in " + OsSettingsFile() + " must be " + Limits(setting);
    return false;
  }
  *cards = value;
  return true;
}

bool OsReadWriteableDrive(std::string* drive) {
  std::string text;
  // A missing value returns false and leaves *drive untouched.
  if (!OsSettingsGetString(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name, &text)) return false;
  std::string hostPath;
  char letter = 0;
  // A text that does not map, or maps without a drive letter, is reported but still kept as
  // written.
  if (!OsMapPath(text, &hostPath, &letter) || letter == 0) {
    OsReportSettingNotUnderstood(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name,
                                 "names no drive (such as " + std::string(SETTING_WRITEABLE_DRIVE.byDefault) + ")",
                                 "it is taken as written, and nothing can be stored on it");
  } else if (text.size() > ORVEX_DRIVE_TEXT_MAX) {
    // Because this is an else-if, a text that names no drive and is also too long is reported only
    // for the missing drive, though it is still cut below.
    OsReportSettingNotUnderstood(ORVEX_SETTINGS_KEY, SETTING_WRITEABLE_DRIVE.name,
                                 "is longer than " + std::to_string(ORVEX_DRIVE_TEXT_MAX) + " characters",
                                 text.substr(0, ORVEX_DRIVE_TEXT_MAX) + " is taken");
  }
  *drive = text.substr(0, ORVEX_DRIVE_TEXT_MAX);
  return true;
}
