#pragma once
// The diagnostics console's settings values with their defaults, and the seam through
// which commands store the one value they change (LogFileEnable) in the settings file.
#include "platform/os/Types.h"

#include <string>

struct DIAG_SETTINGS {
  std::string helpFilePath;    // folder of the help files
  std::string logFile;         // the LogFile setting (the log's own name is set apart)
  s32 showKeyData = 0;
  s32 logFileEnable = 0;
  s32 terminalEnable = 0;
  s32 boardRev = 1;
  s32 haltScript = 0;
  s32 pelloranEnable = 1;
  s32 pelloranPort = 1;        // COM port of the remote console, 1 or 2
  s32 terminalPort = 2;        // COM port of the serial terminal, 1 or 2
  std::string writeableDrive;  // e.g. "F:"
  std::string systemDrive;     // e.g. "D:"; its first character names the script drive
};

// The defaults: help files in "<system drive>\Orvex\Diags", LogFile "log.txt", the log off.
DIAG_SETTINGS DefaultDiagSettings(const std::string& writeableDrive, const std::string& systemDrive);

// "<drive>\Orvex\Diags", the console's folder on a drive.
std::string DiagsFolder(const std::string& drive);
// "<writeable drive>\Orvex\Diags\TestBench.ini", the console's settings file.
std::string DiagSettingsFilePath(const std::string& writeableDrive);

class iDiagSettingsStore {
 public:
  virtual ~iDiagSettingsStore() = default;
  // False when the settings file does not hold the value afterwards (the next start would
  // not have it), with *problem saying why.
  virtual bool StoreLogFileEnable(s32 value, std::string* problem) = 0;
};
