#pragma once
// The console's log file: receives exactly what the consoles receive while it is open and
// enabled. Its name is a full path when the second character is ':', otherwise a file of
// the writeable drive's Orvex\Diags folder.
#include "diagnostics/engine/DiagSettings.h"

#include <string>

class cDiagLogFile {
 public:
  explicit cDiagLogFile(DIAG_SETTINGS& settings);
  ~cDiagLogFile();
  cDiagLogFile(const cDiagLogFile&) = delete;
  cDiagLogFile& operator=(const cDiagLogFile&) = delete;

  const std::string& Name() const { return mName; }
  void SetName(const std::string& name) { mName = name; }
  // The path the name stands for.
  std::string Path() const;
  // True when the name lies in the writeable drive's Orvex\Diags folder (the only names a
  // console may choose).
  bool NameIsInDiagsFolder(const std::string& name) const;

  // Creates or opens the file (no sharing) at its end and sets LogFileEnable on; false
  // (log closed) when it cannot be opened. An open log stays as it is.
  bool Open();
  // Closes the file and sets LogFileEnable off.
  void Close();
  bool IsOpen() const { return mFile != nullptr; }
  // Writes while open and enabled; a failed write closes the log.
  void Write(const std::string& text);

 private:
  DIAG_SETTINGS& mSettings;
  std::string mName;
  void* mFile = nullptr;
};
