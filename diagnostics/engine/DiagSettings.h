#pragma once
// The diagnostics console's settings values with their defaults, and the seam through
// which commands store the one value they change (LogFileEnable) in the settings file.
#include "platform/os/MachineSettings.h"
#include "platform/os/Types.h"

#include <string>

// A registry number as the console reads it: the signed value of its first byte. The
// defaults below are the registry's (platform/os/MachineSettings.h).
constexpr s32 DiagRegistryNumber(u32 value) { return static_cast<s8>(value & 0xFF); }

struct DIAG_SETTINGS {
  std::string helpFilePath;    // folder of the help files
  std::string logFile;         // the LogFile setting (the log's own name is set apart)
  s32 showKeyData = DiagRegistryNumber(SETTING_SHOW_KEY_DATA.byDefault);
  s32 logFileEnable = 0;       // no registry value
  s32 terminalEnable = DiagRegistryNumber(SETTING_TERMINAL_ENABLE.byDefault);
  s32 boardRev = DiagRegistryNumber(SETTING_BOARD_REV.byDefault);
  s32 haltScript = DiagRegistryNumber(SETTING_HALT_SCRIPT.byDefault);
  s32 pelloranEnable = DiagRegistryNumber(SETTING_PELLORAN_ENABLE.byDefault);
  s32 pelloranPort = DiagRegistryNumber(SETTING_PELLORAN_PORT.byDefault);  // COM port of the remote console, 1 or 2
  s32 terminalPort = DiagRegistryNumber(SETTING_TERMINAL_PORT.byDefault);  // COM port of the serial terminal, 1 or 2
  std::string writeableDrive;  // e.g. "F:"
  std::string systemDrive;     // e.g. "D:"; its first character names the script drive
};

// The defaults: help files in "<system drive>\Orvex\Diags", LogFile "log.txt", the log off.
DIAG_SETTINGS DefaultDiagSettings(const std::string& writeableDrive, const std::string& systemDrive);

// Why nothing of the console can be stored: its settings file and its log live on the
// writeable drive.
inline constexpr const char* DIAG_NO_WRITEABLE_DRIVE = "the registry names no writeable drive (WRITEABLE_DRIVE)";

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
