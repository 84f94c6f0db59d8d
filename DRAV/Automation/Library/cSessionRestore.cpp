// The restore half of the session's floppy steps.
#include "DRAV/Automation/Library/FloppyErrors.h"
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "DRAV/Automation/Library/cSessionBackup.h"
#include "DRAV/Files/cOpenFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
// Only a session's own files come back from a disk: the archives and the machines' files.
bool IsSessionFileName(const char* name) {
  if (std::strcmp(name, cSession::kRegistersName) == 0 || std::strcmp(name, cSession::kConfigName) == 0)
    return true;
  for (u32 unit = 0; unit < AUTOMATION_UNITS; ++unit) {
    for (u32 partition = 0; partition < AUTOMATION_PARTITIONS_PER_UNIT; ++partition) {
      char machine[32];
      std::snprintf(machine, sizeof machine, "Prog_%02u_%02u.mvx", unit, partition);
      if (std::strcmp(name, machine) == 0) return true;
    }
  }
  return false;
}

// What a disk whose archive cannot be opened or read tells: no backup data on it when
// there is no archive file (none, a folder or no regular file), else what the drive said.
ERRVAL ArchiveOpenError(u32 systemError) {
  if (systemError == ENOENT || systemError == EISDIR || systemError == OS_ERROR_NOT_A_FILE) return ERRVAL_FILE_FORMAT;
  return FloppyError(systemError, false);
}

// A read of a disk whose archive is open that failed. A disk taken out there has ended the
// restore (its files would have to be read again from the disk's start): that answers a
// failed read, which the user is told with OK alone, not the empty drive that a waiting
// restore answers.
ERRVAL ReadFailure(u32 systemError, const char* what) {
  if (systemError == ENODEV || systemError == ENOMEDIUM) {
    ErrorMessage(ERRVAL_FILE_READ, "The disk was taken out while %s: the restore has ended", what);
    return ERRVAL_FILE_READ;
  }
  const ERRVAL result = FloppyError(systemError, false);
  ErrorMessage(result, "%s", what);
  return result;
}

// The disk's archive has ended with bytes of the session still to come: the next disk goes
// on with them. Whether this disk lost its end since the backup only the archive can tell:
// the next disk's continuation of an interrupted file must carry the bytes this disk left
// of it, and a set short of the session's bytes never completes. The disk's free room tells
// nothing, as other files on the disk and the drive's size may have changed since.
ERRVAL DiskEnded() {
  ErrorMessage(ERRVAL_NEXT_FLOPPY, "Restore needs next floppy");
  return ERRVAL_NEXT_FLOPPY;
}

// The answers after which the user may put another disk in and go on.
bool DiskMayBeChanged(ERRVAL result) {
  return result == ERRVAL_FILE_FORMAT || result == ERRVAL_NO_FLOPPY || result == ERRVAL_WRONG_FLOPPY;
}
}  // namespace

ERRVAL cSessionBackup::StartRestore(u32 bank, u32 session, iFloppyProgress& progress) {
  cStep step(mLibrary);
  if (!step.Held() || mState != STATE_IDLE) return ERRVAL_FILESYSTEM;
  if (mLibrary.FindSession(bank, session) == nullptr) return ERRVAL_NOT_FOUND;
  mBank = bank;
  mSession = session;
  return mBeginRestore(progress);
}

ERRVAL cSessionBackup::mBeginRestore(iFloppyProgress& progress) {
  mDisk = 0;
  cOpenFile archive;
  u32 archiveSize = 0;
  const ERRVAL opened = mOpenRestoreDisk(archive.Out(), &archiveSize, "Opening session file on floppy");
  mStartFailed = DiskMayBeChanged(opened);
  if (opened != 0) return opened;
  // The files go beside the slot, which keeps its session until the restore is whole.
  const ERRVAL begun = mSlot().BeginRestore();
  if (begun != 0) return begun;
  mState = STATE_RESTORING;
  mDone = 0;
  mFilePosition = 0;
  mFileName.clear();
  return mEndRestoreStep(mRestoreFiles(archive.Get(), archiveSize, progress));
}

ERRVAL cSessionBackup::ContinueRestore(bool nextDisk, iFloppyProgress& progress) {
  cStep step(mLibrary);
  if (!step.Held()) return ERRVAL_FILESYSTEM;
  if (!nextDisk) {
    mStartFailed = false;
    if (mState == STATE_RESTORE_WAITING) {
      mState = STATE_IDLE;
      mSlot().AbandonRestore();
      ErrorMessage(ERRVAL_RESTORE_ABORTED, "Aborted session restore from floppy");
    }
    return ERRVAL_RESTORE_ABORTED;
  }
  if (mState == STATE_IDLE && mStartFailed) return mBeginRestore(progress);
  if (mState != STATE_RESTORE_WAITING) return ERRVAL_UNDEFINED;
  cOpenFile archive;
  u32 archiveSize = 0;
  // A disk that may still be changed for the right one leaves the restore waiting; any
  // other failure (a disk whose backup was cut short, a failing drive) ends it.
  const ERRVAL opened =
      mOpenRestoreDisk(archive.Out(), &archiveSize, "Opening next session file on floppy");
  if (DiskMayBeChanged(opened)) return opened;
  if (opened != 0) return mEndRestoreStep(opened);
  mState = STATE_RESTORING;
  return mEndRestoreStep(mRestoreFiles(archive.Get(), archiveSize, progress));
}

ERRVAL cSessionBackup::mOpenRestoreDisk(void** archive, u32* archiveSize, const char* what) {
  OsSetLastError(0);
  *archive = OsOpenFile(BACKUP_ARCHIVE_PATH, OsFileAccess::Read, OsFileShare::Read,
                        OsFileDisposition::OpenExisting);
  if (*archive == nullptr) {
    const ERRVAL result = ArchiveOpenError(OsGetLastError());
    ErrorMessage(result, "%s", what);
    return result;
  }
  BACKUP_ARCHIVE_HEADER header{};
  u32 done = 0;
  OsSetLastError(0);
  if (!OsGetFileSize(*archive, archiveSize) || !OsReadFile(*archive, &header, sizeof header, &done)) {
    const ERRVAL result = ArchiveOpenError(OsGetLastError());
    ErrorMessage(result, "%s", what);
    return result;
  }
  if (header.magic == BACKUP_ARCHIVE_MAGIC && header.zero == BACKUP_DISK_UNFINISHED && done == sizeof header) {
    ErrorMessage(ERRVAL_FILE_TRUNCATED, "The backup on this disk was cut short before the disk was finished");
    return ERRVAL_FILE_TRUNCATED;
  }
  if (done < sizeof header || header.magic != BACKUP_ARCHIVE_MAGIC || header.zero != 0) {
    ErrorMessage(ERRVAL_FILE_FORMAT, "The disk holds no backup data");
    return ERRVAL_FILE_FORMAT;
  }
  // Disks are counted from 1 in what the user and the log are told.
  if (header.disk != mDisk || (mDisk > 0 && header.identifier != mIdentifier)) {
    ErrorMessage(ERRVAL_WRONG_FLOPPY, "Disk %u of backup %08X offered for disk %u", header.disk + 1,
                 header.identifier, mDisk + 1);
    return ERRVAL_WRONG_FLOPPY;
  }
  // Every disk of one backup carries the session's size the first one gave.
  if (mDisk > 0 && header.total != mTotal) {
    ErrorMessage(ERRVAL_FLOPPY_CORRUPTED, "Disk %u of the backup gives the session %u bytes where disk 1 gave %u",
                 mDisk + 1, header.total, mTotal);
    return ERRVAL_FLOPPY_CORRUPTED;
  }
  if (mDisk == 0) {
    mIdentifier = header.identifier;
    mTotal = header.total;
  }
  return 0;
}

ERRVAL cSessionBackup::mRestoreFiles(void* archive, u32 archiveSize, iFloppyProgress& progress) {
  while (mDone < mTotal) {
    const ERRVAL result = mRestoreFile(archive, archiveSize, progress);
    if (result != 0) return result;
  }
  return 0;
}

ERRVAL cSessionBackup::mRestoreFile(void* archive, u32 archiveSize, iFloppyProgress& progress) {
  u32 position = 0;
  if (!OsGetFilePointer(archive, &position)) return ERRVAL_FILESYSTEM;
  // A file header missing or cut short at the end of the disk, with bytes still expected:
  // the disk ended there.
  if (archiveSize - position < sizeof(BACKUP_FILE_HEADER)) return DiskEnded();
  BACKUP_FILE_HEADER header{};
  u32 done = 0;
  OsSetLastError(0);
  if (!OsReadFile(archive, &header, sizeof header, &done) || done < sizeof header)
    return ReadFailure(OsGetLastError(), "Reading file header from floppy");
  const bool terminated = std::memchr(header.name, 0, sizeof header.name) != nullptr;
  if (!terminated || !IsSessionFileName(header.name) || header.bytes > mTotal - mDone) {
    ErrorMessage(ERRVAL_FLOPPY_CORRUPTED, "Refusing a file of the backup");
    return ERRVAL_FLOPPY_CORRUPTED;
  }
  // A disk that ended inside a file: the next disk goes on with that file, with the bytes
  // the disk before left of it. Another file, or other bytes, mean that the disk before lost
  // its end after it was written.
  if (!mFileName.empty() && (mFileName != header.name || header.bytes != mFileLeft)) {
    ErrorMessage(ERRVAL_FLOPPY_CORRUPTED,
                 "Disk %u goes on with %u bytes of %s where %u of %s were left: disk %u was cut short", mDisk + 1,
                 header.bytes, header.name, mFileLeft, mFileName.c_str(), mDisk);
    return ERRVAL_FLOPPY_CORRUPTED;
  }
  mFileName = header.name;
  const std::string path = mSlot().RestoredFilePath(header.name);
  cOpenFile file;
  *file.Out() = OsOpenFile(path, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::OpenAlways);
  if (file.Get() == nullptr || !OsSetFilePointer(file.Get(), mFilePosition)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Creating %s in restore", path.c_str());
    return ERRVAL_FILESYSTEM;
  }
  u8 piece[BACKUP_PIECE];
  for (u32 left = header.bytes; left > 0;) {
    const u32 count = left < BACKUP_PIECE ? left : BACKUP_PIECE;
    OsSetLastError(0);
    if (!OsReadFile(archive, piece, count, &done)) return ReadFailure(OsGetLastError(), "Reading a file from floppy");
    if (done > 0 && !OsWriteFile(file.Get(), piece, done, nullptr)) {
      ErrorMessage(ERRVAL_FILESYSTEM, "Writing %s in restore", path.c_str());
      return ERRVAL_FILESYSTEM;
    }
    mFilePosition += done;
    mDone += done;
    left -= done;
    mReport(progress);
    mFileLeft = left;
    if (done < count) return DiskEnded();
  }
  mFilePosition = 0;
  mFileName.clear();
  return 0;
}

ERRVAL cSessionBackup::mEndRestoreStep(ERRVAL result) {
  cSession& slot = mSlot();
  if (result == ERRVAL_NEXT_FLOPPY) {
    mState = STATE_RESTORE_WAITING;
    ++mDisk;
  } else {
    mState = STATE_IDLE;
    if (result == 0) {
      LogText("Restore is complete\n");
      // The restored session takes the slot's place; the session test decides what the
      // slot holds, and its result is the restore's.
      result = slot.TakeRestored(mTotal);
    } else {
      slot.AbandonRestore();
    }
  }
  // The slot's session bank holds the slot and the folders beside it.
  const std::string& folder = slot.Folder();
  OsFlushFolder(folder.substr(0, folder.rfind('\\')));
  return result;
}
