#pragma once
// The console's log file: receives exactly what the consoles receive while it is open and
// enabled. Its name is a full path when the second character is ':', otherwise a file of
// the writeable drive's Orvex\Diags folder. Without a writeable drive (no WRITEABLE_DRIVE)
// there is no log: like the settings file it lives on that drive, so it never opens.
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
  // The path the name stands for (the name itself without a writeable drive).
  std::string Path() const;
  // True when the name lies in the writeable drive's Orvex\Diags folder (the only names a
  // console may choose).
  bool NameIsInDiagsFolder(const std::string& name) const;
  // Why the name cannot be the log: it leads to one of the programs' own files (the
  // console's settings file, or the temporary and damaged copies kept beside it) by any
  // spelling, link or second name, and the log's text would damage it; it is a link (to a
  // file another part of the system or the machine owns); or a linked folder on its way
  // leads out of the console's folder. "" when it can.
  std::string OwnFileNamed(const std::string& name) const;

  // Creates or opens the file (no sharing) at its end and sets LogFileEnable on; false when
  // it cannot be opened (also when the name is refused as above, the file has a second name,
  // or without a writeable drive): the log stays closed, LogFileEnable off, and
  // OpenProblem() says why. An open log stays as it is. A link at the name is never followed.
  bool Open();
  // Opens the log's file for reading (existing only, no sharing) under the same rule; null
  // with the last error set, and *refusal saying why when the rule refused it.
  void* OpenForReading(std::string* refusal) const;
  // Why the last open failed (the system's reason, or the rule that refused the file); ""
  // after one that succeeded.
  const std::string& OpenProblem() const { return mOpenProblem; }
  // Closes the file and sets LogFileEnable off.
  void Close();
  bool IsOpen() const { return mFile != nullptr; }
  // Writes while open and enabled; a failed write closes the log.
  void Write(const std::string& text);

 private:
  bool HasFolder() const;
  std::string PathOf(const std::string& name) const;
  std::string OwnFileAt(const std::string& path) const;
  bool InsideDiagsFolder(const std::string& path) const;
  bool Refuse(const std::string& problem);

  DIAG_SETTINGS& mSettings;
  std::string mName;
  std::string mOpenProblem;
  void* mFile = nullptr;
};
