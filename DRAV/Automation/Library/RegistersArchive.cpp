/*
 * Packs the session register files into one archive and unpacks them again. Writing walks every
 * bank folder under the register folder. It appends a header and the whole file for each Bank.inf
 * and program file it finds, into a stored file that is committed only once every record is in.
 * Reading checks the 8-byte archive header, then takes record after record until the file pointer
 * reaches the archive's size. Each record replaces its target file whole, and both directions stop
 * at the first error.
 */
#include "DRAV/Automation/Library/RegistersArchive.h"

#include "DRAV/Automation/Library/AppendFile.h"
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Files/cOpenFile.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

#include <cstdio>

namespace {
constexpr const char* kBankInfoName = "Bank.inf";

// Bank 7 gives registerFolder + "\007.bnk". The 16-byte buffer holds any bank below 100, which
// every caller keeps to.
std::string BankFolder(const std::string& registerFolder, u32 bank) {
  char name[16];
  std::snprintf(name, sizeof name, "\\%03u.bnk", bank);
  return registerFolder + name;
}

// The name keeps its leading backslash, so callers append it straight to a bank folder: program 3
// gives "\003.pre".
std::string ProgramName(u32 program) {
  char name[16];
  std::snprintf(name, sizeof name, "\\%03u.pre", program);
  return name;
}

// One record: its header and the whole file behind it. A file that does not open is
// skipped. The file is opened for shared reading: a machine loading the same register
// meanwhile must not drop it from the archive.
ERRVAL AppendRecord(void* archive, const std::string& path, u32 kind, u32 bank, u32 program) {
  cOpenFile source;
  if (OpenExistingCorvathFileReadShared(path.c_str(), source.Out(), false) != 0) return 0;
  u32 size = 0;
  if (!OsGetFileSize(source.Get(), &size)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Sizing %s", path.c_str());
    return ERRVAL_FILESYSTEM;
  }
  u8 header[10];
  PutLittleU32(header, kind);
  PutLittleU32(header + 4, size);
  // Bank and program are stored as single bytes; the callers keep them below 100 and 10, so
  // nothing is cut.
  header[8] = static_cast<u8>(bank);
  header[9] = static_cast<u8>(program);
  // A bank-info record omits the program byte: 4 kind + 4 size + 1 bank = 9 bytes, the count
  // RestoreRecord reads back for that kind.
  const u32 headerSize = kind == REGISTERS_RECORD_BANK_INFO ? 9 : 10;
  const ERRVAL written = WriteCorvathFile(archive, header, headerSize, nullptr);
  if (written != 0) return WithFileFailureReason(written);
  return AppendFile(archive, source.Get(), size);
}

ERRVAL WriteRecords(void* archive, const std::string& registerFolder) {
  for (u32 bank = 0; bank < REGISTERS_ARCHIVE_BANKS; ++bank) {
    const std::string folder = BankFolder(registerFolder, bank);
    ERRVAL result = AppendRecord(archive, folder + "\\" + kBankInfoName,
                                 REGISTERS_RECORD_BANK_INFO, bank, 0);
    // The result == 0 test stops the bank at its first failure, even one from its Bank.inf, before
    // any program is tried.
    for (u32 program = 0; result == 0 && program < REGISTERS_ARCHIVE_PROGRAMS; ++program) {
      result = AppendRecord(archive, folder + ProgramName(program), REGISTERS_RECORD_PROGRAM,
                            bank, program);
    }
    if (result != 0) return result;
  }
  return 0;
}

// Where a record of the kind with these numbers goes; empty when the kind or a number is
// out of range.
std::string RecordTarget(const std::string& registerFolder, u32 kind, u32 bank, u32 program) {
  // The bank is checked for both kinds because it also names the folder; a bank-info record
  // ignores the program number.
  if (bank >= REGISTERS_ARCHIVE_BANKS) return {};
  if (kind == REGISTERS_RECORD_BANK_INFO)
    return BankFolder(registerFolder, bank) + "\\" + kBankInfoName;
  if (program >= REGISTERS_ARCHIVE_PROGRAMS) return {};
  return BankFolder(registerFolder, bank) + ProgramName(program);
}

// One record after its 8-byte header: its numbers, then size bytes into its file.
ERRVAL RestoreRecord(void* archive, u32 archiveSize, const std::string& registerFolder,
                     u32 kind, u32 size) {
  if (kind != REGISTERS_RECORD_BANK_INFO && kind != REGISTERS_RECORD_PROGRAM) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Unknown object kind %u in registers archive", kind);
    return ERRVAL_FILESYSTEM;
  }
  // Zeroed so that a bank-info record, which reads only one byte, shows program 0 in RecordTarget
  // and in the log message.
  u8 numbers[2] = {};
  const bool bankInfo = kind == REGISTERS_RECORD_BANK_INFO;
  ERRVAL result = ReadCorvathFile(archive, numbers, bankInfo ? 1 : 2,
                                  bankInfo ? "mRestoreBankInfo" : "mRestoreRegister", nullptr);
  if (result != 0) return result;
  u32 position = 0;
  result = GetCorvathFilePointer(archive, &position);
  if (result != 0) return result;
  const std::string target = RecordTarget(registerFolder, kind, numbers[0], numbers[1]);
  // Compared as a subtraction so that position + size cannot wrap. With archiveSize 1000, position
  // 990 and size 20, 20 > 10 rejects the record before anything is written.
  if (target.empty() || size > archiveSize - position) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Damaged record in registers archive (bank %u, program %u, %u bytes)",
                 numbers[0], numbers[1], size);
    return ERRVAL_FILESYSTEM;
  }
  // The result is not checked; if the folder is still missing, the stored file below fails to
  // begin and that failure is reported.
  OsCreateFolder(BankFolder(registerFolder, numbers[0]));
  // Replaced whole, so a restore cut short leaves each register old or new.
  OsSetFileAttributesNormal(target);
  void* file = OsBeginStoredFile(target);
  if (file == nullptr) return LogFileFailure(ERRVAL_FILE_OPEN, "Creating %s", target.c_str());
  result = AppendFile(file, archive, size);
  if (result != 0) {
    // On failure the partial copy is dropped and the target keeps its previous contents.
    OsAbandonStoredFile(file, target);
    return result;
  }
  return OsCommitStoredFile(file, target) ? 0 : LogFileFailure(ERRVAL_FILESYSTEM, "Writing %s", target.c_str());
}
}  // namespace

ERRVAL WriteRegistersArchive(const std::string& archivePath, const std::string& registerFolder) {
  // Made writable, then replaced whole: a process that dies mid-write leaves the old
  // archive.
  OsSetFileAttributesNormal(archivePath);
  void* archive = OsBeginStoredFile(archivePath);
  if (archive == nullptr) return LogFileFailure(ERRVAL_FILE_OPEN, "Creating %s", archivePath.c_str());
  u8 header[8];
  PutLittleU32(header, REGISTERS_ARCHIVE_MAGIC);
  // Version 0 is the only one ReadRegistersArchive accepts.
  PutLittleU32(header + 4, 0);
  ERRVAL result = WithFileFailureReason(WriteCorvathFile(archive, header, sizeof header, nullptr));
  if (result == 0) result = WriteRecords(archive, registerFolder);
  if (result != 0) {
    OsAbandonStoredFile(archive, archivePath);
    return result;
  }
  if (!OsCommitStoredFile(archive, archivePath))
    return LogFileFailure(ERRVAL_FILESYSTEM, "Writing %s", archivePath.c_str());
  // Set only after a successful commit; the failure paths above return before this line.
  OsSetFileReadOnly(archivePath, true);
  return 0;
}

ERRVAL ReadRegistersArchive(const std::string& archivePath, const std::string& registerFolder) {
  cOpenFile archive;
  ERRVAL result = OpenExistingCorvathFileRead(archivePath.c_str(), archive.Out(), true);
  if (result != 0) return result;
  u32 archiveSize = 0;
  // Returns without logging, unlike the other failures.
  if (!OsGetFileSize(archive.Get(), &archiveSize)) return ERRVAL_FILESYSTEM;
  u8 header[8];
  result = ReadCorvathFile(archive.Get(), header, sizeof header,
                           "RestoreRegisters(reading archive hdr)", nullptr);
  if (result != 0) return result;
  if (GetLittleU32(header) != REGISTERS_ARCHIVE_MAGIC || GetLittleU32(header + 4) != 0) return ERRVAL_VERSION;
  for (;;) {
    u32 position = 0;
    result = GetCorvathFilePointer(archive.Get(), &position);
    // A clean end comes when the pointer reaches the archive's size; a pointer error also leaves
    // here with its code.
    if (result != 0 || position >= archiveSize) return result;
    result = ReadCorvathFile(archive.Get(), header, sizeof header,
                             "RestoreRegisters(reading object hdr)", nullptr);
    if (result == 0) {
      // RestoreRecord reads the bank and program bytes itself, so the pointer then stands at the
      // file data.
      result = RestoreRecord(archive.Get(), archiveSize, registerFolder, GetLittleU32(header),
                             GetLittleU32(header + 4));
    }
    if (result != 0) return result;
  }
}
