#pragma once
// Where the console's settings live: the registry stand-in (the machine's key,
// platform/os/MachineSettings.h) holds the defaults and WRITEABLE_DRIVE; TestBench.ini in the
// writeable drive's Orvex\Diags folder holds the values. Missing registry values are created
// with the defaults.
#include "diagnostics/app/TestBenchIni.h"
#include "diagnostics/engine/DiagSettings.h"
#include "platform/os/ProgramStart.h"

#include <string>
#include <vector>

struct DIAG_SETTINGS_FILES {
  DIAG_SETTINGS settings;
  DIAG_SETTINGS defaults;  // the registry's values
  std::string iniPath;     // empty without WRITEABLE_DRIVE: no file is read, and a write fails
  std::string iniProblem;  // why TestBench.ini is there but cannot be read; empty when it can
};

// The registry values the console writes with their defaults when they are missing: the
// program's start writes them (one it cannot store ends it), and each read of the settings
// writes them again.
std::vector<PROGRAM_SETTING_DEFAULT> DiagRegistryDefaults();

// Reads the registry (creating what is missing) and TestBench.ini; makes the folders
// "<W>\Orvex" and "<W>\Orvex\Diags". A port outside 1 to 2 takes its default (told when
// it is the registry's).
DIAG_SETTINGS_FILES ReadDiagSettingsFiles();

// Writes HelpFilePath, LogFile and the eight numbers to TestBench.ini in one write of the
// whole file. False when that fails (the file is left as it was) or there is no file to
// write (DIAG_NO_WRITEABLE_DRIVE), with *problem saying why.
bool WriteDiagSettingsFile(const DIAG_SETTINGS_FILES& files, std::string* problem = nullptr);

// What OK of the settings form does with the values: the terminal never shares the remote's
// port (TerminalPort becomes the other one), then the values are written; false as above.
bool ConfirmDiagSettings(DIAG_SETTINGS_FILES& files, std::string* problem = nullptr);

// The store that LOGFILE and VIEWLOG use. Without a settings file (no WRITEABLE_DRIVE)
// nothing is stored, and the store says so.
class cDiagIniStore : public iDiagSettingsStore {
 public:
  explicit cDiagIniStore(std::string iniPath) : mIniPath(std::move(iniPath)) {}
  bool StoreLogFileEnable(s32 value, std::string* problem) override;

 private:
  std::string mIniPath;
};
