/*
 * Maps Windows-style drive paths onto folders under a platform root. Drive X is the root's
 * subfolder named X, in whatever case it exists, and each component of a path is matched to an
 * existing name ignoring case. One mutex-guarded state holds the root, the system and CD-ROM
 * letters, and a switch that makes %SystemDrive% expansion fail. Path calls refuse relative,
 * climbing or malformed input with EINVAL instead of mapping it.
 */
#include "platform/os/DriveMap.h"

#include "platform/os/Handles.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <mutex>
#include <strings.h>
#include <unistd.h>
#include <vector>

namespace {

struct DriveMapState {
  std::mutex lock;
  std::string root;  // absolute; empty: the working folder
  // The setters store these letters in upper case.
  char systemDrive = 'D';
  char cdromDrive = 'G';
  bool expansionFails = false;
};

DriveMapState& State() {
  static DriveMapState* state = new DriveMapState;
  return *state;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

std::vector<std::string> SplitComponents(const std::string& text) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (IsSeparator(c)) {
      if (!current.empty()) parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) parts.push_back(current);
  return parts;
}

bool HasControlCharacter(const std::string& text) {
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F) return true;
  }
  return false;
}

// The name in folder that equals wanted ignoring case; wanted itself when it exists
// exactly or nothing matches.
std::string FindExistingName(const std::string& folder, const std::string& wanted) {
  std::error_code error;
  // The exact name is tried first, so the folder is scanned only when the case differs or the name
  // is new. For example, wanted "windows" in a folder holding "WINDOWS" returns "WINDOWS".
  if (std::filesystem::exists(folder + "/" + wanted, error)) return wanted;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return wanted;
  for (const auto& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (strcasecmp(name.c_str(), wanted.c_str()) == 0) return name;
  }
  return wanted;
}

bool Refuse() {
  OsSetLastError(EINVAL);
  return false;
}

const char kSystemDriveVariable[] = "%SystemDrive%";

}  // namespace

namespace {

// The root as an absolute path, so that its own files (Settings.ini, simcard.conf) are host
// paths, which the file calls take as they are.
std::string Absolute(const std::string& root) {
  if (!root.empty() && root[0] == '/') return root;
  char folder[PATH_MAX];
  // If the working folder can't be read, the given root is kept, or "." when it is empty.
  if (getcwd(folder, sizeof folder) == nullptr) return root.empty() ? "." : root;
  if (root.empty() || root == ".") return folder;
  // For example, root "sim" with working folder /work gives /work/sim.
  return std::string(folder) + "/" + root;
}

}  // namespace

void OsSetPlatformRoot(const std::string& root) {
  const std::string absolute = Absolute(root);
  std::lock_guard<std::mutex> guard(State().lock);
  State().root = absolute;
}

std::string OsGetPlatformRoot() {
  {
    std::lock_guard<std::mutex> guard(State().lock);
    // An empty root is resolved against the working folder on each call, so it follows later
    // changes of that folder.
    if (!State().root.empty()) return State().root;
  }
  return Absolute("");
}

void OsSetSystemDrive(char letter) {
  std::lock_guard<std::mutex> guard(State().lock);
  State().systemDrive = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

char OsGetSystemDrive() {
  std::lock_guard<std::mutex> guard(State().lock);
  return State().systemDrive;
}

bool OsExpandSystemDrive(const std::string& text, std::string* expanded) {
  std::string drive;
  {
    // The letter is copied under the lock, and the scan below runs after the lock is released.
    std::lock_guard<std::mutex> guard(State().lock);
    if (State().expansionFails) {
      OsSetLastError(EIO);
      return false;
    }
    drive = std::string(1, State().systemDrive) + ":";
  }
  const size_t variableLength = sizeof(kSystemDriveVariable) - 1;
  std::string result;
  size_t at = 0;
  while (at < text.size()) {
    // Every occurrence anywhere in the text is replaced, ignoring case: "x%systemdrive%y" with
    // system drive D gives "xD:y".
    if (strncasecmp(text.c_str() + at, kSystemDriveVariable, variableLength) == 0) {
      result += drive;
      at += variableLength;
    } else {
      result += text[at++];
    }
  }
  *expanded = result;
  return true;
}

void OsSetSystemDriveExpansionFails(bool fails) {
  std::lock_guard<std::mutex> guard(State().lock);
  State().expansionFails = fails;
}

void OsSetCdromDrive(char letter) {
  std::lock_guard<std::mutex> guard(State().lock);
  State().cdromDrive = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
}

char OsGetCdromDrive() {
  std::lock_guard<std::mutex> guard(State().lock);
  return State().cdromDrive;
}

std::string OsDriveFolder(char letter) {
  const std::string root = OsGetPlatformRoot();
  const std::string upper(1, static_cast<char>(std::toupper(static_cast<unsigned char>(letter))));
  return root + "/" + FindExistingName(root, upper);
}

bool OsMapPath(const std::string& windowsPath, std::string* hostPath, char* drive) {
  if (drive != nullptr) *drive = 0;
  if (windowsPath.find('\0') != std::string::npos) return Refuse();
  // A path that already starts with '/' is taken as a host path unchanged and sets no drive.
  if (!windowsPath.empty() && windowsPath[0] == '/') {
    *hostPath = windowsPath;
    return true;
  }

  std::string path = windowsPath;
  const size_t variableLength = sizeof(kSystemDriveVariable) - 1;
  // Only a leading %SystemDrive% is replaced here, so "%SystemDrive%\Data" becomes "D:\Data" when
  // the system drive is D.
  if (path.size() >= variableLength &&
      strncasecmp(path.c_str(), kSystemDriveVariable, variableLength) == 0) {
    path = std::string(1, OsGetSystemDrive()) + ":" + path.substr(variableLength);
  }
  if (path.size() < 2 || path[1] != ':' || !std::isalpha(static_cast<unsigned char>(path[0]))) {
    return Refuse();
  }
  const std::string rest = path.substr(2);
  if (!rest.empty() && !IsSeparator(rest[0])) return Refuse();  // "C:name" is relative

  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
  std::string host = OsDriveFolder(letter);
  for (const std::string& part : SplitComponents(rest)) {
    if (part == ".") continue;
    // ".." would climb above the drive folder, so it is refused, as are a colon inside a component
    // and control characters.
    if (part == ".." || part.find(':') != std::string::npos || HasControlCharacter(part)) {
      return Refuse();
    }
    // Each component is matched against the folder built so far, so "C:\windows\System" can become
    // root/C/WINDOWS/system.
    host += "/" + FindExistingName(host, part);
  }
  *hostPath = host;
  // *drive is set only on success; every refusal leaves it 0.
  if (drive != nullptr) *drive = letter;
  return true;
}

bool OsJoinDataName(const std::string& folder, const std::string& name, std::string* joined) {
  if (name.empty() || IsSeparator(name[0]) || name.find(':') != std::string::npos ||
      HasControlCharacter(name) || name.find('\0') != std::string::npos) {
    return Refuse();
  }
  const std::vector<std::string> parts = SplitComponents(name);
  if (parts.empty()) return Refuse();
  for (const std::string& part : parts) {
    if (part == "..") return Refuse();
  }
  std::string base = folder;
  while (!base.empty() && IsSeparator(base.back())) base.pop_back();
  *joined = base + "\\" + name;
  return true;
}
