#include "diagnostics/engine/cDiagLogFile.h"

#include "platform/os/DriveMap.h"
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

bool cDiagLogFile::Open() {
  mSettings.logFileEnable = 1;
  if (mFile != nullptr) return true;
  void* file = OsOpenFile(Path(), OsFileAccess::ReadWrite, OsFileShare::None, OsFileDisposition::OpenAlways);
  if (file == nullptr) return false;
  u32 size = 0;
  if (!OsGetFileSize(file, &size) || !OsSetFilePointer(file, size)) {
    OsCloseHandle(file);
    return false;
  }
  mFile = file;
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
