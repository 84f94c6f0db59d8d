/*
 * Builds the default settings and the console's paths by appending folders to a drive, e.g. "F:"
 * gives "F:\Orvex\Diags\TestBench.ini".
 */
#include "diagnostics/engine/DiagSettings.h"

DIAG_SETTINGS DefaultDiagSettings(const std::string& writeableDrive, const std::string& systemDrive) {
  DIAG_SETTINGS settings;
  settings.writeableDrive = writeableDrive;
  settings.systemDrive = systemDrive;
  // Only the system drive's first character is kept, so "D:" and "D:\" both give "D:\Orvex\Diags".
  settings.helpFilePath = DiagsFolder(systemDrive.substr(0, 1) + ":");
  settings.logFile = SETTING_LOG_FILE.byDefault;
  return settings;
}

std::string DiagsFolder(const std::string& drive) { return drive + "\\Orvex\\Diags"; }

std::string DiagSettingsFilePath(const std::string& writeableDrive) {
  return DiagsFolder(writeableDrive) + "\\TestBench.ini";
}
