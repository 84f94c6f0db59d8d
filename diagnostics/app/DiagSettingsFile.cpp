/*
 * Builds the console's settings in two layers. Defaults come first from the drives and then from
 * the registry, which gets its default values written where they are missing. Values from
 * TestBench.ini on the writeable drive go on top of those defaults, and out-of-range numbers fall
 * back. The same table of numeric settings drives reading, range checks and writing back, and
 * ConfirmDiagSettings keeps the terminal and link ports apart before it writes.
 */
#include "diagnostics/app/DiagSettingsFile.h"

#include "platform/os/DriveMap.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"

namespace {

struct NUMBER_SETTING {
  const char* name;  // in TestBench.ini
  // A pointer to a member, so one loop can read or write every numeric field.
  s32 DIAG_SETTINGS::*field;
  const ORVEX_NUMBER_SETTING* registry;  // its registry value with its default; LogFileEnable has none
};

// The order of this table is the order in which the numbers are written to the file.
const NUMBER_SETTING kNumbers[] = {
    {SETTING_SHOW_KEY_DATA.name, &DIAG_SETTINGS::showKeyData, &SETTING_SHOW_KEY_DATA},
    {"LogFileEnable", &DIAG_SETTINGS::logFileEnable, nullptr},
    {SETTING_TERMINAL_ENABLE.name, &DIAG_SETTINGS::terminalEnable, &SETTING_TERMINAL_ENABLE},
    {SETTING_TERMINAL_PORT.name, &DIAG_SETTINGS::terminalPort, &SETTING_TERMINAL_PORT},
    {SETTING_PELLORAN_ENABLE.name, &DIAG_SETTINGS::pelloranEnable, &SETTING_PELLORAN_ENABLE},
    {SETTING_PELLORAN_PORT.name, &DIAG_SETTINGS::pelloranPort, &SETTING_PELLORAN_PORT},
    {SETTING_BOARD_REV.name, &DIAG_SETTINGS::boardRev, &SETTING_BOARD_REV},
    {SETTING_HALT_SCRIPT.name, &DIAG_SETTINGS::haltScript, &SETTING_HALT_SCRIPT},
};

// A value of TestBench.ini within the limits of its registry value (a port is 1 or 2).
bool Within(const NUMBER_SETTING& number, s32 value) {
  const ORVEX_NUMBER_SETTING* registry = number.registry;
  // A value with no registry limits, or whose upper limit is ORVEX_ANY_NUMBER, accepts any number.
  if (registry == nullptr || registry->highest == ORVEX_ANY_NUMBER) return true;
  return value >= static_cast<s64>(registry->lowest) && value <= static_cast<s64>(registry->highest);
}

// A registry number (its first byte); one outside its limits is told and takes its default.
s32 RegistryNumber(const ORVEX_NUMBER_SETTING& setting) {
  // The default is written first, so a missing registry value is read back as its default.
  OsWriteSettingDefault(setting);
  return DiagRegistryNumber(OsReadNumberSetting(setting));
}

// Always returns false, so that callers can return it directly.
bool Refused(std::string* problem, const std::string& why) {
  if (problem != nullptr) *problem = why;
  return false;
}

std::string CannotRead(const std::string& path) {
  return "cannot read " + path + ": " + OsErrorText(OsGetLastError());
}

// One write of the values into the file; false with *problem (when given) saying why.
bool StoreValues(const std::string& iniPath, const cTestBenchIni::VALUES& values, std::string* problem) {
  // An empty path means that no writeable drive was found when the files were read.
  if (iniPath.empty()) return Refused(problem, DIAG_NO_WRITEABLE_DRIVE);
  cTestBenchIni ini(iniPath);
  if (!ini.Readable()) return Refused(problem, CannotRead(iniPath));
  if (ini.SetValues(values)) return true;
  return Refused(problem, "cannot write " + iniPath + ": " + OsErrorText(OsGetLastError()));
}

}  // namespace

std::vector<PROGRAM_SETTING_DEFAULT> DiagRegistryDefaults() {
  std::vector<PROGRAM_SETTING_DEFAULT> defaults = {SETTING_HELP_FILE_PATH, SETTING_LOG_FILE};
  for (const NUMBER_SETTING& number : kNumbers) {
    if (number.registry != nullptr) defaults.emplace_back(*number.registry);
  }
  return defaults;
}

DIAG_SETTINGS_FILES ReadDiagSettingsFiles() {
  DIAG_SETTINGS_FILES files;
  std::string systemDrive;
  // When %SystemDrive% does not expand, the drive letter is used instead, for example 'C' becomes
  // "C:".
  if (!OsExpandSystemDrive("%SystemDrive%", &systemDrive)) systemDrive = std::string(1, OsGetSystemDrive()) + ":";
  std::string writeable;
  std::string writeableDrive;
  // The ini path is set only when the writeable drive setting is both read and expanded; otherwise
  // nothing is read from or written to the file.
  if (OsReadWriteableDrive(&writeable) && OsExpandSystemDrive(writeable, &writeableDrive)) {
    OsCreateFolder(writeableDrive + "\\Orvex");
    OsCreateFolder(DiagsFolder(writeableDrive));
    files.iniPath = DiagSettingsFilePath(writeableDrive);
  }
  DIAG_SETTINGS& defaults = files.defaults;
  // The drive-based defaults are then overwritten by whatever the registry holds.
  defaults = DefaultDiagSettings(writeableDrive, systemDrive);
  OsWriteSettingDefault(SETTING_HELP_FILE_PATH);
  std::string help;
  if (OsSettingsGetString(ORVEX_SETTINGS_KEY, SETTING_HELP_FILE_PATH.name, &help)) {
    // The help path is expanded only when the registry value can be read; otherwise the
    // drive-based default stays.
    OsExpandSystemDrive(help, &defaults.helpFilePath);
  }
  OsWriteSettingDefault(SETTING_LOG_FILE);
  OsSettingsGetString(ORVEX_SETTINGS_KEY, SETTING_LOG_FILE.name, &defaults.logFile);
  for (const NUMBER_SETTING& number : kNumbers) {
    if (number.registry != nullptr) defaults.*number.field = RegistryNumber(*number.registry);
  }

  // Settings start as the defaults, so anything the file does not override keeps its registry
  // value.
  files.settings = defaults;
  if (!files.iniPath.empty()) {
    const cTestBenchIni ini(files.iniPath);
    // An unreadable file is recorded in iniProblem, but its values are still read through ini.
    if (!ini.Readable()) files.iniProblem = CannotRead(files.iniPath);
    DIAG_SETTINGS& settings = files.settings;
    settings.helpFilePath = ini.GetString(SETTING_HELP_FILE_PATH.name, defaults.helpFilePath);
    settings.logFile = ini.GetString(SETTING_LOG_FILE.name, defaults.logFile);
    for (const NUMBER_SETTING& number : kNumbers) {
      settings.*number.field = ini.GetNumber(number.name, defaults.*number.field);
      // A value outside its limits takes the default: with limits 1 to 2, a TerminalPort of 3
      // becomes the registry's value.
      if (!Within(number, settings.*number.field)) settings.*number.field = defaults.*number.field;
    }
  }
  return files;
}

bool WriteDiagSettingsFile(const DIAG_SETTINGS_FILES& files, std::string* problem) {
  // The text values come first, then every table number, LogFileEnable included, in table order.
  cTestBenchIni::VALUES values = {{SETTING_HELP_FILE_PATH.name, files.settings.helpFilePath},
                                  {SETTING_LOG_FILE.name, files.settings.logFile}};
  for (const NUMBER_SETTING& number : kNumbers) {
    values.emplace_back(number.name, EncodeIniNumber(files.settings.*number.field));
  }
  return StoreValues(files.iniPath, values, problem);
}

bool ConfirmDiagSettings(DIAG_SETTINGS_FILES& files, std::string* problem) {
  DIAG_SETTINGS& settings = files.settings;
  // When both ports are the same, the terminal moves to the other port: both on 1 puts the
  // terminal on 2, and any other shared value puts it on 1.
  if (settings.terminalPort == settings.pelloranPort) settings.terminalPort = settings.pelloranPort == 1 ? 2 : 1;
  return WriteDiagSettingsFile(files, problem);
}

bool cDiagIniStore::StoreLogFileEnable(s32 value, std::string* problem) {
  // Writes only the LogFileEnable key and leaves the file's other values untouched.
  if (StoreValues(mIniPath, {{"LogFileEnable", EncodeIniNumber(value)}}, problem)) return true;
  // A file that cannot be written but holds the value already keeps the switch (VIEWLOG
  // stores the switch it found).
  return !mIniPath.empty() && cTestBenchIni(mIniPath).GetNumber("LogFileEnable", DIAG_SETTINGS().logFileEnable) == value;
}
