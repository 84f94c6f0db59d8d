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
  // The log is a file of the console's own folder: a link there leads to a file that another
  // part of the system (Settings.ini, System.cfg, the ring log) or the machine owns.
  // A second name (hard link) is the same. Opening for reading is what tells, and changes nothing.
  if (void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::ReadWrite, OsFileDisposition::OpenExisting,
                              OsLastLink::Refuse)) {
    OsCloseHandle(file);
  } else if (OsGetLastError() == OS_ERROR_NOT_OWN_FILE) {
    return OsErrorText(OS_ERROR_NOT_OWN_FILE);
  }
  if (HasFolder() && !InsideDiagsFolder(path)) return "it lies outside the console's folder";
  return "";
}

// True when the folder the path's file lies in, after every link, is the console's folder
// or one below it (a name not yet there: where it would be made).
bool cDiagLogFile::InsideDiagsFolder(const std::string& path) const {
  OS_FILE_PLACE place, diags;
  if (!OsFindFilePlace(path, &place)) return true;  // the open says what is wrong with it
  if (!OsFindFilePlace(DiagsFolder(mSettings.writeableDrive), &diags)) return false;
  const std::string folder = diags.folder + (diags.folder.back() == '/' ? "" : "/") + diags.name;
  return place.folder == folder || place.folder.rfind(folder + "/", 0) == 0;
}

bool cDiagLogFile::Open() {
  if (mFile != nullptr) {
    mSettings.logFileEnable = 1;
    return true;
  }
  if (!HasFolder()) return Refuse(DIAG_NO_WRITEABLE_DRIVE);
  const std::string path = Path();
  // Checked at each open: the name may have come to lead to the settings file since it was given.
  if (const std::string own = OwnFileAt(path); !own.empty()) return Refuse(own);
  void* file =
      OsOpenFile(path, OsFileAccess::ReadWrite, OsFileShare::None, OsFileDisposition::OpenAlways, OsLastLink::Refuse);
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

void* cDiagLogFile::OpenForReading(std::string* refusal) const {
  const std::string path = Path();
  *refusal = HasFolder() ? OwnFileAt(path) : "";
  if (!refusal->empty()) {
    OsSetLastError(OS_ERROR_NOT_OWN_FILE);
    return nullptr;
  }
  void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::None, OsFileDisposition::OpenExisting, OsLastLink::Refuse);
  if (file == nullptr && OsGetLastError() == OS_ERROR_NOT_OWN_FILE) *refusal = OsErrorText(OS_ERROR_NOT_OWN_FILE);
  return file;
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
