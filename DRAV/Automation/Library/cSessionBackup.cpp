// The backup half of the session's floppy steps, and what both halves share.
#include "DRAV/Automation/Library/cSessionBackup.h"

#include "DRAV/Automation/Library/FloppyErrors.h"
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "DRAV/Files/cOpenFile.h"
#include "DRAV/interface/TerminatedText.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/Random.h"

cSessionBackup::cStep::cStep(cAutomationLibrary& library) : mLibrary(library), mHeld(library.Grab()) {}

cSessionBackup::cStep::~cStep() {
  if (mHeld) mLibrary.Release();
}

namespace {
// An empty disk of the drive's size holds the archive header, a file header and a byte.
bool EmptyDiskTakesAByte() {
  const u64 capacity = OsGetMediaCapacity('A');
  return capacity >= sizeof(BACKUP_ARCHIVE_HEADER) + sizeof(BACKUP_FILE_HEADER) + 1;
}
}  // namespace

cSession& cSessionBackup::mSlot() const { return *mLibrary.FindSession(mBank, mSession); }

bool cSessionBackup::HoldsSlot(u32 bank, u32 session) const {
  return mState != STATE_IDLE && mBank == bank && mSession == session;
}

FLOPPY_SESSION_WAIT cSessionBackup::Waiting() const {
  if (mState == STATE_BACKUP_WAITING) return SESSION_BACKUP_WAITS;
  if (mState == STATE_RESTORE_WAITING) return SESSION_RESTORE_WAITS;
  if (mState == STATE_IDLE && mStartFailed) return SESSION_RESTORE_START_RETRY;
  return SESSION_WAITS_FOR_NOTHING;
}

bool cSessionBackup::HoldsBank(u32 bank) const { return mState != STATE_IDLE && mBank == bank; }

void cSessionBackup::mReport(iFloppyProgress& progress) const {
  const u64 percent = mTotal == 0 ? 100 : static_cast<u64>(mDone) * 100 / mTotal;
  progress.Progress(static_cast<u32>(percent));
}

void cSessionBackup::mMarkDiskStart() { mDiskStart = {mFileIndex, mFilePosition, mDone}; }

void cSessionBackup::mBackToDiskStart() {
  mFileIndex = mDiskStart.fileIndex;
  mFilePosition = mDiskStart.filePosition;
  mDone = mDiskStart.done;
}

ERRVAL cSessionBackup::StartBackup(u32 bank, u32 session, iFloppyProgress& progress) {
  cStep step(mLibrary);
  if (!step.Held() || mState != STATE_IDLE) return ERRVAL_FILESYSTEM;
  // The restore start that failed before is not retried after another job.
  mStartFailed = false;
  cSession* slot = mLibrary.FindSession(bank, session);
  if (slot == nullptr || !slot->IsValid()) return ERRVAL_NOT_FOUND;
  u32 total = 0;
  ERRVAL result = slot->FilesSize(&total);
  if (result != 0) return result;
  mBank = bank;
  mSession = session;
  mTotal = total;
  mFiles = slot->Files();
  mFileIndex = 0;
  mFilePosition = 0;
  mDone = 0;
  mDisk = 0;
  mIdentifier = OsRandom();
  mState = STATE_BACKING_UP;
  return mBackUpDisk(progress);
}

ERRVAL cSessionBackup::ContinueBackup(bool nextDisk, iFloppyProgress& progress) {
  cStep step(mLibrary);
  if (!step.Held()) return ERRVAL_FILESYSTEM;
  if (!nextDisk) {
    if (mState == STATE_BACKUP_WAITING) {
      mState = STATE_IDLE;
      mFiles.clear();
    }
    return ERRVAL_RESTORE_ABORTED;
  }
  if (mState != STATE_BACKUP_WAITING) return ERRVAL_UNDEFINED;
  // Written over, that disk would leave the set without it: the user is asked for the next
  // disk again, and the disk keeps what it holds.
  if (mHoldsEarlierDisk()) {
    ErrorMessage(ERRVAL_NEXT_FLOPPY, "Disk %u of the backup was offered an earlier disk of the same backup", mDisk + 1);
    return ERRVAL_NEXT_FLOPPY;
  }
  mState = STATE_BACKING_UP;
  return mBackUpDisk(progress);
}

bool cSessionBackup::mHoldsEarlierDisk() const {
  cOpenFile archive;
  *archive.Out() = OsOpenFile(BACKUP_ARCHIVE_PATH, OsFileAccess::Read, OsFileShare::Read,
                              OsFileDisposition::OpenExisting);
  if (archive.Get() == nullptr) return false;
  BACKUP_ARCHIVE_HEADER header{};
  u32 done = 0;
  if (!OsReadFile(archive.Get(), &header, sizeof header, &done) || done < sizeof header) return false;
  return header.magic == BACKUP_ARCHIVE_MAGIC && header.identifier == mIdentifier && header.disk < mDisk;
}

ERRVAL cSessionBackup::mBackUpDisk(iFloppyProgress& progress) {
  mMarkDiskStart();
  {
    cOpenFile archive;
    ERRVAL result = mWriteArchiveHeader(archive.Out(), mDisk);
    if (result == 0) result = mBackupFiles(archive.Get(), progress);
    const bool tookNothing = result == ERRVAL_NEXT_FLOPPY && mFileIndex == mDiskStart.fileIndex &&
                             mFilePosition == mDiskStart.filePosition;
    if (!tookNothing) return mEndBackupStep(archive.Get(), result);
  }
  // The archive is closed, so that a disk that took nothing can lose it again.
  return mRefuseFullDisk();
}

// A disk that filled before it took a byte of the session (or a file of none). Only a disk
// that could not take the archive header, the next file's header and a byte even when
// empty ends the backup (asking for another would go on without end; so does a drive of no
// set size, whose disks cannot be judged). Any other disk is only too full of other files:
// its archive goes again, and another disk is asked for in its place.
ERRVAL cSessionBackup::mRefuseFullDisk() {
  if (!EmptyDiskTakesAByte()) {
    ErrorMessage(ERRVAL_FLOPPY_FULL, "Disk %u has no room for the backup's headers and a byte of the session",
                 mDisk + 1);
    return mEndBackupStep(nullptr, ERRVAL_FLOPPY_FULL);
  }
  ErrorMessage(ERRVAL_NEXT_FLOPPY, "Disk %u of the backup is too full of other files: another disk is asked for",
               mDisk + 1);
  OsDeleteFile(BACKUP_ARCHIVE_PATH);
  OsFlushFolder("A:");
  mBackToDiskStart();
  mState = STATE_BACKUP_WAITING;
  return ERRVAL_NEXT_FLOPPY;
}

ERRVAL cSessionBackup::mEndBackupStep(void* archive, ERRVAL result) {
  // A disk that is whole (the backup's end, or full) is marked finished once its bytes are
  // on it; any other end leaves it unfinished.
  const bool diskWhole = result == 0 || result == ERRVAL_NEXT_FLOPPY;
  if (archive != nullptr && diskWhole) {
    const BACKUP_ARCHIVE_HEADER header{BACKUP_ARCHIVE_MAGIC, 0, mIdentifier, mDisk, mTotal};
    u32 done = 0;
    OsSetLastError(0);
    if (!OsFlushFile(archive) || !OsSetFilePointer(archive, 0) ||
        !OsWriteFile(archive, &header, sizeof header, &done) || done < sizeof header) {
      ErrorMessage(ERRVAL_FILESYSTEM, "Finishing disk %u of the backup", mDisk + 1);
      result = FloppyError(OsGetLastError(), false);
      if (result == 0) result = ERRVAL_FILESYSTEM;
    }
  }
  // The disk is taken out after this answer: what was written must be on it.
  OsFlushFolder("A:");
  if (result == ERRVAL_NEXT_FLOPPY) {
    mState = STATE_BACKUP_WAITING;
    ++mDisk;
  } else if (result == ERRVAL_NO_FLOPPY || result == ERRVAL_FLOPPY_WRITE_PROTECTED) {
    // The user puts a disk in (also one taken out while it was written), or unprotects it:
    // this disk is written again from its start.
    ErrorMessage(result, "Disk %u of the backup waits to be written again", mDisk + 1);
    mBackToDiskStart();
    mState = STATE_BACKUP_WAITING;
  } else {
    mState = STATE_IDLE;
    mFiles.clear();
  }
  return result;
}

ERRVAL cSessionBackup::mWriteArchiveHeader(void** archive, u32 disk) {
  OsSetLastError(0);
  *archive = OsOpenFile(BACKUP_ARCHIVE_PATH, OsFileAccess::Write, OsFileShare::None,
                        OsFileDisposition::CreateAlways);
  if (*archive == nullptr) {
    const ERRVAL result = FloppyError(OsGetLastError(), true);
    if (result == ERRVAL_NO_FLOPPY) ErrorMessage(ERRVAL_NO_FLOPPY, "No disk for disk %u of the backup", disk + 1);
    return result;
  }
  const BACKUP_ARCHIVE_HEADER header{BACKUP_ARCHIVE_MAGIC, BACKUP_DISK_UNFINISHED, mIdentifier, disk, mTotal};
  u32 done = 0;
  if (!OsWriteFile(*archive, &header, sizeof header, &done) || done < sizeof header)
    return FloppyError(OsGetLastError(), true);
  return 0;
}

ERRVAL cSessionBackup::mBackupFiles(void* archive, iFloppyProgress& progress) {
  for (; mFileIndex < mFiles.size(); ++mFileIndex) {
    const ERRVAL result = mBackupFile(archive, mFiles[mFileIndex], progress);
    if (result != 0) return result;
    mFilePosition = 0;
  }
  return 0;
}

ERRVAL cSessionBackup::mBackupFile(void* archive, const std::string& name,
                                   iFloppyProgress& progress) {
  cOpenFile source;
  const std::string path = mSlot().FilePath(name.c_str());
  ERRVAL result = OpenExistingCorvathFileRead(path.c_str(), source.Out(), true);
  if (result != 0) return result;
  u32 size = 0;
  if (!OsGetFileSize(source.Get(), &size) || size < mFilePosition) return ERRVAL_FILESYSTEM;
  result = SetCorvathFilePointer(source.Get(), mFilePosition);
  if (result != 0) return result;
  BACKUP_FILE_HEADER header{};
  CopyTerminated(header.name, sizeof header.name, name.c_str());
  header.bytes = size - mFilePosition;
  u32 done = 0;
  OsSetLastError(0);
  // A disk full at the header ends the disk before the file begins.
  if (!OsWriteFile(archive, &header, sizeof header, &done) || done < sizeof header)
    return FloppyError(OsGetLastError(), true);
  u8 piece[BACKUP_PIECE];
  while (mFilePosition < size) {
    const u32 count = size - mFilePosition < BACKUP_PIECE ? size - mFilePosition : BACKUP_PIECE;
    result = ReadCorvathFile(source.Get(), piece, count, "Reading session file for backup", nullptr);
    if (result != 0) return result;
    OsSetLastError(0);
    const bool written = OsWriteFile(archive, piece, count, &done);
    // What reached the disk counts, also of a piece cut short by a full disk.
    mFilePosition += done;
    mDone += done;
    mReport(progress);
    if (!written || done < count) return FloppyError(OsGetLastError(), true);
  }
  return 0;
}
