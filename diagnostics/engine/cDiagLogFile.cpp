#include "diagnostics/engine/cDiagLogFile.h"

#include "platform/os/DriveMap.h"
#include "platform/os/ErrorText.h"
#include "platform/os/FilePlace.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

bool IsFullPath(const std::string& name) { return name.size() > 1 && name[1] == ':'; }

}  // namespace

cDiagLogFile::cDiagLogFile(DIAG_SETTINGS& settings)
    : mSettings(settings), mName(DiagsFolder(settings.writeableDrive) + "\\err.txt") {}

cDiagLogFile::~cDiagLogFile() {
  if (mFile != nullptr) OsCloseHandle(mFile);
}

bool cDiagLogFile::HasFolder() const { return !mSettings.writeableDrive.empty(); }

std::string cDiagLogFile::PathOf(const std::string& name) const {
  // Without a writeable drive there is no folder to put the name in.
  if (IsFullPath(name) || !HasFolder()) return name;
  return DiagsFolder(mSettings.writeableDrive) + "\\" + name;
}

std::string cDiagLogFile::Path() const { return PathOf(mName); }

bool cDiagLogFile::NameIsInDiagsFolder(const std::string& name) const {
  if (!HasFolder()) return false;
  const std::string folder = DiagsFolder(mSettings.writeableDrive);
  std::string inside = name;
  if (IsFullPath(name)) {
    const std::string prefix = Upper(folder + "\\");
    if (Upper(name).rfind(prefix, 0) != 0) return false;
    inside = name.substr(prefix.size());
  }
  std::string joined;
  return !inside.empty() && OsJoinDataName(folder, inside, &joined);
}

std::string cDiagLogFile::OwnFileNamed(const std::string& name) const { return OwnFileAt(PathOf(name)); }

std::string cDiagLogFile::OwnFileAt(const std::string& path) const {
  // The file the path leads to on disk, not its text: a "." part, a trailing separator, a
  // link or a second name of the file is the file.
  if (HasFolder() && OsLeadsToStoredFile(path, DiagSettingsFilePath(mSettings.writeableDrive))) {
    return "it is the console's settings file";
  }
  return "";
}

bool cDiagLogFile::Open() {
  if (mFile != nullptr) {
    mSettings.logFileEnable = 1;
    return true;
  }
  if (!HasFolder()) return Refuse("the registry names no writeable drive (WRITEABLE_DRIVE)");
  const std::string path = Path();
  // Checked at each open: the name may have come to lead to the settings file since it was given.
  if (const std::string own = OwnFileAt(path); !own.empty()) return Refuse(own);
  void* file = OsOpenFile(path, OsFileAccess::ReadWrite, OsFileShare::None, OsFileDisposition::OpenAlways);
  u32 size = 0;
  if (file != nullptr && (!OsGetFileSize(file, &size) || !OsSetFilePointer(file, size))) {
    const u32 error = OsGetLastError();
    OsCloseHandle(file);
    OsSetLastError(error);
    file = nullptr;
  }
  if (file == nullptr) return Refuse(OsErrorText(OsGetLastError()));
  mOpenProblem.clear();
  mFile = file;
  mSettings.logFileEnable = 1;
  return true;
}

bool cDiagLogFile::Refuse(const std::string& problem) {
  mOpenProblem = problem;
  mSettings.logFileEnable = 0;
  return false;
}

void cDiagLogFile::Close() {
  if (mFile != nullptr) OsCloseHandle(mFile);
  mFile = nullptr;
  mSettings.logFileEnable = 0;
}

void cDiagLogFile::Write(const std::string& text) {
  if (mFile == nullptr || mSettings.logFileEnable == 0 || text.empty()) return;
  u32 done = 0;
  if (!OsWriteFile(mFile, text.data(), static_cast<u32>(text.size()), &done) || done != text.size()) Close();
}
