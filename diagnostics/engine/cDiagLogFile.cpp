#include "diagnostics/engine/cDiagLogFile.h"

#include "platform/os/DriveMap.h"
#include "platform/os/ErrorText.h"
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

std::string cDiagLogFile::Path() const {
  if (IsFullPath(mName)) return mName;
  return DiagsFolder(mSettings.writeableDrive) + "\\" + mName;
}

bool cDiagLogFile::NameIsInDiagsFolder(const std::string& name) const {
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

std::string cDiagLogFile::OwnFileNamed(const std::string& name) const {
  const std::string settings = Upper(DiagSettingsFilePath(mSettings.writeableDrive));
  const std::string path = Upper(IsFullPath(name) ? name : DiagsFolder(mSettings.writeableDrive) + "\\" + name);
  if (path == settings || path.rfind(settings + ".", 0) == 0) return "it is the console's settings file";
  return "";
}

bool cDiagLogFile::Open() {
  if (mFile != nullptr) {
    mSettings.logFileEnable = 1;
    return true;
  }
  void* file = OsOpenFile(Path(), OsFileAccess::ReadWrite, OsFileShare::None, OsFileDisposition::OpenAlways);
  u32 size = 0;
  if (file != nullptr && (!OsGetFileSize(file, &size) || !OsSetFilePointer(file, size))) {
    const u32 error = OsGetLastError();
    OsCloseHandle(file);
    OsSetLastError(error);
    file = nullptr;
  }
  if (file == nullptr) {
    mOpenProblem = OsErrorText(OsGetLastError());
    mSettings.logFileEnable = 0;
    return false;
  }
  mOpenProblem.clear();
  mFile = file;
  mSettings.logFileEnable = 1;
  return true;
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
