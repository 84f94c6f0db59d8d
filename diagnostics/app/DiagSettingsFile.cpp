#include "diagnostics/app/DiagSettingsFile.h"

#include "platform/os/DriveMap.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/Settings.h"

namespace {

struct NUMBER_SETTING {
  const char* name;
  s32 DIAG_SETTINGS::*field;
  s32 registryDefault;
  bool inRegistry;  // LogFileEnable has no registry value
};

const NUMBER_SETTING kNumbers[] = {
    {"ShowKeyData", &DIAG_SETTINGS::showKeyData, 0, true},
    {"LogFileEnable", &DIAG_SETTINGS::logFileEnable, 0, false},
    {"TerminalEnable", &DIAG_SETTINGS::terminalEnable, 0, true},
    {"TerminalPort", &DIAG_SETTINGS::terminalPort, 2, true},
    {"PelloranEnable", &DIAG_SETTINGS::pelloranEnable, 1, true},
    {"PelloranPort", &DIAG_SETTINGS::pelloranPort, 1, true},
    {"BoardRev", &DIAG_SETTINGS::boardRev, 1, true},
    {"HaltScript", &DIAG_SETTINGS::haltScript, 0, true},
};

bool IsPort(const NUMBER_SETTING& number) {
  return number.field == &DIAG_SETTINGS::terminalPort || number.field == &DIAG_SETTINGS::pelloranPort;
}

// The registry's numbers are 4 bytes read back as the signed value of their first byte.
s32 RegistryNumber(const NUMBER_SETTING& number) {
  OsSettingsDefaultNumber(DIAG_REGISTRY_KEY, number.name, static_cast<u32>(number.registryDefault));
  u32 value = static_cast<u32>(number.registryDefault);
  OsSettingsGetNumber(DIAG_REGISTRY_KEY, number.name, &value);
  return static_cast<s8>(value & 0xFF);
}

std::string CannotRead(const std::string& path) {
  return "cannot read " + path + ": " + OsErrorText(OsGetLastError());
}

// One write of the values into the file; false with *problem (when given) saying why.
bool StoreValues(const std::string& iniPath, const cTestBenchIni::VALUES& values, std::string* problem) {
  cTestBenchIni ini(iniPath);
  if (!ini.Readable()) {
    if (problem != nullptr) *problem = CannotRead(iniPath);
    return false;
  }
  if (ini.SetValues(values)) return true;
  if (problem != nullptr) *problem = "cannot write " + iniPath + ": " + OsErrorText(OsGetLastError());
  return false;
}

}  // namespace

DIAG_SETTINGS_FILES ReadDiagSettingsFiles() {
  DIAG_SETTINGS_FILES files;
  std::string systemDrive;
  if (!OsExpandSystemDrive("%SystemDrive%", &systemDrive)) systemDrive = std::string(1, OsGetSystemDrive()) + ":";
  std::string writeable;
  std::string writeableDrive;
  if (OsSettingsGetString(DIAG_REGISTRY_KEY, "WRITEABLE_DRIVE", &writeable) &&
      OsExpandSystemDrive(writeable.substr(0, 64), &writeableDrive)) {
    OsCreateFolder(writeableDrive + "\\Orvex");
    OsCreateFolder(DiagsFolder(writeableDrive));
    files.iniPath = DiagSettingsFilePath(writeableDrive);
  }
  DIAG_SETTINGS& defaults = files.defaults;
  defaults = DefaultDiagSettings(writeableDrive, systemDrive);
  OsSettingsDefaultString(DIAG_REGISTRY_KEY, "HelpFilePath", "%SystemDrive%\\Orvex\\Diags");
  std::string help;
  if (OsSettingsGetString(DIAG_REGISTRY_KEY, "HelpFilePath", &help)) OsExpandSystemDrive(help, &defaults.helpFilePath);
  OsSettingsDefaultString(DIAG_REGISTRY_KEY, "LogFile", "log.txt");
  OsSettingsGetString(DIAG_REGISTRY_KEY, "LogFile", &defaults.logFile);
  for (const NUMBER_SETTING& number : kNumbers) {
    if (number.inRegistry) defaults.*number.field = RegistryNumber(number);
    if (IsPort(number) && (defaults.*number.field < 1 || defaults.*number.field > 2)) {
      defaults.*number.field = number.registryDefault;
    }
  }

  files.settings = defaults;
  if (!files.iniPath.empty()) {
    const cTestBenchIni ini(files.iniPath);
    if (!ini.Readable()) files.iniProblem = CannotRead(files.iniPath);
    DIAG_SETTINGS& settings = files.settings;
    settings.helpFilePath = ini.GetString("HelpFilePath", defaults.helpFilePath);
    settings.logFile = ini.GetString("LogFile", defaults.logFile);
    for (const NUMBER_SETTING& number : kNumbers) {
      settings.*number.field = ini.GetNumber(number.name, defaults.*number.field);
      if (IsPort(number) && (settings.*number.field < 1 || settings.*number.field > 2)) {
        settings.*number.field = defaults.*number.field;
      }
    }
  }
  return files;
}

bool WriteDiagSettingsFile(const DIAG_SETTINGS_FILES& files, std::string* problem) {
  if (files.iniPath.empty()) return true;
  cTestBenchIni::VALUES values = {{"HelpFilePath", files.settings.helpFilePath},
                                  {"LogFile", files.settings.logFile}};
  for (const NUMBER_SETTING& number : kNumbers) {
    values.emplace_back(number.name, EncodeIniNumber(files.settings.*number.field));
  }
  return StoreValues(files.iniPath, values, problem);
}

bool ConfirmDiagSettings(DIAG_SETTINGS_FILES& files, std::string* problem) {
  DIAG_SETTINGS& settings = files.settings;
  if (settings.terminalPort == settings.pelloranPort) settings.terminalPort = settings.pelloranPort == 1 ? 2 : 1;
  return WriteDiagSettingsFile(files, problem);
}

bool cDiagIniStore::StoreLogFileEnable(s32 value, std::string* problem) {
  if (mIniPath.empty()) return true;
  if (StoreValues(mIniPath, {{"LogFileEnable", EncodeIniNumber(value)}}, problem)) return true;
  // A file that cannot be written but holds the value already keeps the switch (VIEWLOG
  // stores the switch it found).
  return cTestBenchIni(mIniPath).GetNumber("LogFileEnable", DIAG_SETTINGS().logFileEnable) == value;
}
