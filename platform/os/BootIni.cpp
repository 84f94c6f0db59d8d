/*
 * Finds the system drive letter from boot.ini text. It scans the lines for the default= entry of
 * the [boot loader] section, checks that the entry is an ARC path naming partition 1, 2 or 3 of
 * the disk, and maps that partition to C, D or E. OsBootedSystemDrive reads the file and wraps
 * this check. It returns OS_FALLBACK_SYSTEM_DRIVE, with a log line in *why, when the file is
 * missing or unreadable or names no partition. *why is cleared only on success, so an empty *why
 * means boot.ini named the drive.
 */
#include "platform/os/BootIni.h"

#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/QuotedText.h"

#include <cctype>
#include <cerrno>
#include <strings.h>

namespace {

// A boot configuration is a few lines; anything larger is not one.
constexpr u32 kBootIniSizeLimit = 64 * 1024;
constexpr const char kArcPrefix[] = "multi(0)disk(0)rdisk(0)partition(";
constexpr const char kArcSuffix[] = ")\\WINNT";
// Indexed by partition number minus one, so partition(1) is C and partition(3) is E.
constexpr char kPartitionDrives[] = {'C', 'D', 'E'};  // partition(1) to partition(3)

// Strips whitespace at both ends; a text of only spaces gives an empty string.
std::string Trimmed(const std::string& text) {
  size_t first = 0, last = text.size();
  while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) ++first;
  while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) --last;
  return text.substr(first, last - first);
}

bool StartsWithIgnoringCase(const std::string& text, const char* prefix, size_t length) {
  return text.size() >= length && strncasecmp(text.c_str(), prefix, length) == 0;
}

// The value of the default= entry of the [boot loader] section (names and the section
// case-insensitive, as the boot loader reads them); false when there is none.
bool FindDefaultEntry(const std::string& text, std::string* value) {
  bool inBootLoader = false;
  size_t start = 0;
  // Each pass takes one line, the last one possibly without a newline. A header switches
  // inBootLoader, so only keys between "[boot loader]" and the next header count. The first
  // default in such a section wins.
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (!line.empty() && line.front() == '[') {
      inBootLoader = strcasecmp(line.c_str(), "[boot loader]") == 0;
      continue;
    }
    const size_t equals = line.find('=');
    if (!inBootLoader || equals == std::string::npos) continue;
    if (strcasecmp(Trimmed(line.substr(0, equals)).c_str(), "default") != 0) continue;
    *value = Trimmed(line.substr(equals + 1));
    return true;
  }
  return false;
}

// The drive of an ARC path multi(0)disk(0)rdisk(0)partition(N)\WINNT on the machine's disk.
bool PartitionDrive(const std::string& arcPath, char* drive) {
  const size_t prefixLength = sizeof kArcPrefix - 1, suffixLength = sizeof kArcSuffix - 1;
  if (!StartsWithIgnoringCase(arcPath, kArcPrefix, prefixLength)) return false;
  const std::string rest = arcPath.substr(prefixLength);
  // Exactly one character must sit between prefix and suffix, so partition(10) or partition()
  // fails. For example, "multi(0)disk(0)rdisk(0)partition(2)\WINNT" leaves rest "2)\WINNT", which
  // is 8 characters, and yields D.
  if (rest.size() != 1 + suffixLength || strcasecmp(rest.c_str() + 1, kArcSuffix) != 0) return false;
  const int partition = rest[0] - '0';
  // A non-digit turns into a value outside 1..3 and is refused like a partition with no drive.
  if (partition < 1 || partition > static_cast<int>(sizeof kPartitionDrives)) return false;
  *drive = kPartitionDrives[partition - 1];
  return true;
}

std::string Fallback() { return std::string("; the system drive is ") + OS_FALLBACK_SYSTEM_DRIVE + ":"; }

}  // namespace

bool OsBootIniSystemDrive(const std::string& text, char* drive, std::string* why) {
  std::string entry;
  if (!FindDefaultEntry(text, &entry)) {
    *why = std::string(OS_BOOT_INI) + " has no default= entry in [boot loader]";
    return false;
  }
  if (!PartitionDrive(entry, drive)) {
    *why = std::string(OS_BOOT_INI) + "'s default entry \"" + OsQuotedText(entry) + "\" names no partition of the disk";
    return false;
  }
  why->clear();
  return true;
}

char OsBootedSystemDrive(std::string* why) {
  std::string text;
  if (!OsReadWholeFile(OS_BOOT_INI, kBootIniSizeLimit, &text)) {
    // On ENOENT the line says "No C:\boot.ini"; any other error gives its text. Both end with the
    // fallback note.
    const u32 error = OsGetLastError();
    *why = (error == ENOENT ? std::string("No ") + OS_BOOT_INI
                            : std::string("Can't read ") + OS_BOOT_INI + ": " + OsErrorText(error)) +
           Fallback();
    return OS_FALLBACK_SYSTEM_DRIVE;
  }
  char drive = OS_FALLBACK_SYSTEM_DRIVE;
  if (!OsBootIniSystemDrive(text, &drive, why)) {
    *why += Fallback();
    return OS_FALLBACK_SYSTEM_DRIVE;
  }
  return drive;
}
