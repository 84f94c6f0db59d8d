/*
 * Moves a floppy bank's fixed set of files between a folder on the disk and a local folder by
 * clearing, copying, reading into memory and replacing from memory. Each operation walks the name
 * list built by BankFileNames, so only Bank.inf and the numbered program files (and their .txt
 * files when clearing or replacing) are touched. Steps that work on the disk take the disk handle
 * and check it before each file and once more at the end, so a changed disk stops the step with
 * ERRVAL_NO_FLOPPY. ReadFloppyBankFiles fills the (name, bytes) list that ReplaceFloppyBankFiles
 * writes back.
 */
#include "DRAV/Presets/FloppyBankFiles.h"

#include "DRAV/Presets/PresetFiles.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveFacts.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace {
constexpr const char* kBankInfoName = "Bank.inf";

std::string Numbered(u32 number, const char* extension) {
  char name[16];
  // Three-digit zero-padded number: program 7 with "pre" gives "007.pre", which fits the 16-byte
  // buffer.
  std::snprintf(name, sizeof name, "%03u.%s", number, extension);
  return name;
}

// Bank.inf comes first, then each program's .txt (only when withTexts) ahead of its .pre: program
// 3 adds 003.txt, then 003.pre.
std::vector<std::string> BankFileNames(bool withTexts) {
  std::vector<std::string> names{kBankInfoName};
  for (u32 program = 0; program < PROGRAMS_PER_BANK; ++program) {
    if (withTexts) names.push_back(Numbered(program, "txt"));
    names.push_back(Numbered(program, "pre"));
  }
  return names;
}

// The disk the step began on is still in the drive (always, for a step off the disk).
bool StillOnTheDisk(void* disk, const std::string& path) {
  if (disk == nullptr || OsIsDiskStillIn(disk)) return true;
  // Logs and returns false so the caller can return ERRVAL_NO_FLOPPY without touching another
  // disk.
  ErrorMessage(ERRVAL_NO_FLOPPY, "The disk was taken out or changed before %s", path.c_str());
  return false;
}

ERRVAL RemoveBankFile(const std::string& path) {
  // An absent file counts as removed, and the attributes are reset first so that a read-only file
  // can still be deleted.
  if (!OsFileExists(path)) return 0;
  OsSetFileAttributesNormal(path);
  if (OsDeleteFile(path)) return 0;
  ErrorMessage(ERRVAL_FILESYSTEM, "Clearing %s", path.c_str());
  return ERRVAL_FILESYSTEM;
}
}  // namespace

ERRVAL ClearFloppyBankFolder(const std::string& folder, void* disk) {
  for (const std::string& name : BankFileNames(true)) {
    const std::string path = folder + "\\" + name;
    // The check comes before each removal, so after a disk change no file on the new disk is
    // deleted.
    if (!StillOnTheDisk(disk, path)) return ERRVAL_NO_FLOPPY;
    const ERRVAL removed = RemoveBankFile(path);
    if (removed != 0) return removed;
  }
  return 0;
}

ERRVAL CopyFloppyBankFiles(const std::string& from, const std::string& to, void* disk) {
  for (const std::string& name : BankFileNames(false)) {
    const std::string source = from + "\\" + name;
    if (!StillOnTheDisk(disk, to + "\\" + name)) return ERRVAL_NO_FLOPPY;
    // A program missing from the source is skipped, and the destination keeps whatever file it
    // already has under that name.
    if (!OsFileExists(source)) continue;
    if (!OsCopyStoredFile(source, to + "\\" + name)) {
      ErrorMessage(ERRVAL_UNDEFINED, "Copying %s to %s", source.c_str(), to.c_str());
      return ERRVAL_UNDEFINED;
    }
  }
  // The last file may have gone with the disk after it was written.
  return StillOnTheDisk(disk, to) ? 0 : ERRVAL_NO_FLOPPY;
}

ERRVAL ReadFloppyBankFiles(const std::string& folder, void* disk, FLOPPY_BANK_FILES* files) {
  // The list is emptied first, so after an error return it holds only the files read before the
  // failure.
  files->clear();
  for (const std::string& name : BankFileNames(false)) {
    const std::string path = folder + "\\" + name;
    std::string bytes;
    // No file on a disk holds more than a disk.
    if (OsReadWholeFile(path, OS_FLOPPY_BYTES, &bytes)) {
      files->emplace_back(name, std::move(bytes));
    } else if (OsGetLastError() != ENOENT && OsGetLastError() != ENOTDIR) {
      if (!StillOnTheDisk(disk, path)) return ERRVAL_NO_FLOPPY;
      ErrorMessage(ERRVAL_FILE_READ, "Reading %s", path.c_str());
      return ERRVAL_FILE_READ;
    }
  }
  // A file missing only because the disk went is no file the disk lacks.
  return StillOnTheDisk(disk, folder) ? 0 : ERRVAL_NO_FLOPPY;
}

ERRVAL ReplaceFloppyBankFiles(const std::string& folder, const FLOPPY_BANK_FILES& files) {
  for (const auto& [name, bytes] : files) {
    const std::string path = folder + "\\" + name;
    // Reset so that a read-only old file can be overwritten.
    OsSetFileAttributesNormal(path);
    if (!OsWriteStoredFile(path, bytes)) {
      ErrorMessage(ERRVAL_UNDEFINED, "Writing %s", path.c_str());
      return ERRVAL_UNDEFINED;
    }
  }
  // Runs only after every given file is written. Each bank name without an entry in files is
  // removed: files holding only Bank.inf and 000.pre remove every .txt and 001.pre onward.
  for (const std::string& name : BankFileNames(true)) {
    const bool given = std::any_of(files.begin(), files.end(), [&](const auto& file) { return file.first == name; });
    const ERRVAL removed = given ? 0 : RemoveBankFile(folder + "\\" + name);
    if (removed != 0) return removed;
  }
  return 0;
}
