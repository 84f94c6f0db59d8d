/*
 * Decides which drive the install may write and words the refusal: InstallTargetRefusal asks
 * ChooseInstallTarget about D and E in turn, so the targets it lists are exactly those the choice
 * would accept.
 */
#include "installer/SiteTarget.h"

#include "platform/os/DriveFacts.h"

#include <cctype>

namespace {

char Upper(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

}  // namespace

char ChooseInstallTarget(const std::string& requested, const std::string& systemDrive) {
  if (requested.empty() || systemDrive.empty()) return 0;
  const char target = Upper(requested[0]);
  if (target != 'D' && target != 'E') return 0;
  // Both letters are compared in upper case, and only the first character of each string counts: a
  // request of "e:" against a system drive of "E" is refused.
  if (target == Upper(systemDrive[0])) return 0;
  return target;
}

std::string InstallTargetRefusal(const std::string& systemDrive) {
  const std::string targets = "Install on D: or E:, not the running one";
  if (systemDrive.empty()) return "The running system's drive (%SystemDrive%) cannot be read.\n" + targets + ".\n";
  std::string left;
  for (const char target : {'D', 'E'}) {
    if (ChooseInstallTarget(std::string(1, target), systemDrive) == 0) continue;
    left += (left.empty() ? "" : " or ") + std::string(1, target) + ":";
  }
  return "The running system is " + systemDrive + " (%SystemDrive%).\n" + targets + ": here " + left + ".\n";
}

char FindInstallSource() {
  for (char drive = 'A'; drive <= 'Z'; ++drive) {
    if (OsGetDriveType(drive) == OsDriveType::Cdrom) return drive;
  }
  return 'Z';
}
