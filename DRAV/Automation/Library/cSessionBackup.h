#pragma once
// Backing a session up to floppies and restoring it from them through "A:\Back.arx", one
// step per floppy job, each under the library lock. Between disks the state waits for the
// user's answer, and the slot it works on refuses saves, deletes and bank clears.
#include "DRAV/Automation/Library/BackupArchive.h"
#include "DRAV/Presets/iFloppySessionJobs.h"
#include "platform/os/Types.h"

#include <string>
#include <vector>

class cAutomationLibrary;
class cSession;

class cSessionBackup final : public iFloppySessionJobs {
 public:
  enum STATE : u32 {
    STATE_IDLE = 0,
    STATE_BACKING_UP = 1,
    STATE_BACKUP_WAITING = 2,
    STATE_RESTORING = 3,
    STATE_RESTORE_WAITING = 4,
  };

  explicit cSessionBackup(cAutomationLibrary& library) : mLibrary(library) {}

  // Only idle (else 11). The session's files one after the other from disk 0 on. A step
  // answers 46 for a full disk (the backup waits for the next; also for a disk too full of
  // other files to take anything, which is asked for again), 26 or 27 for a disk that is
  // missing (also the drive's folder gone, or the disk taken out while it is written) or
  // write-protected (the backup waits to write that disk again from its start), 48 for a disk that could not take the headers and a
  // byte of the session even when empty (the backup ends); anything else ends it.
  ERRVAL StartBackup(u32 bank, u32 session, iFloppyProgress& progress) override;
  // The disk awaited (-1 unless one is), or the abort (45 in any case). A disk that holds
  // an earlier disk of this backup is refused: 46 again, the same disk still awaited.
  ERRVAL ContinueBackup(bool nextDisk, iFloppyProgress& progress) override;
  // Only idle (else 11). The session is restored beside the slot from disk 0 on and takes
  // the slot's place only when whole; a whole restore answers the session test's result.
  // The disk in the drive may be changed when a step answers 3 (no backup data on it), 26
  // (no disk) or 47 (another disk than the one awaited), and 46 asks for the next: every
  // disk whose archive ends before the session does, whatever room is left on it. The
  // restore waits for a continue then. Any other answer has ended it (a disk whose backup
  // was cut short 2; damage the archive proves, 28: a file entry that cannot be right, a
  // later disk giving another session size, or a next disk that does not go on with the
  // interrupted file and the bytes left of it, told at that next disk; a drive failure 11),
  // and the slot never changes until the restore is whole. A set short of the session's
  // bytes asks for disks until the restore is cancelled. Log lines count disks from 1.
  ERRVAL StartRestore(u32 bank, u32 session, iFloppyProgress& progress) override;
  // The disk awaited (-1 unless one is; in the idle state it retries a start whose first
  // disk may be changed), or the abort (45; a waiting restore's files are dropped).
  ERRVAL ContinueRestore(bool nextDisk, iFloppyProgress& progress) override;

  FLOPPY_SESSION_WAIT Waiting() const override;
  STATE GetState() const { return mState; }
  // The slot of a backup or restore that waits for a disk (false when none waits).
  bool HoldsSlot(u32 bank, u32 session) const;
  bool HoldsBank(u32 bank) const;

 private:
  // The library lock for one step (given back by the step's end).
  class cStep {
   public:
    explicit cStep(cAutomationLibrary& library);
    ~cStep();
    cStep(const cStep&) = delete;
    cStep& operator=(const cStep&) = delete;
    bool Held() const { return mHeld; }

   private:
    cAutomationLibrary& mLibrary;
    bool mHeld;
  };
  // Where the backup's disk under way began: what the disk took shows against it, and a
  // disk written again starts from it.
  struct DISK_START {
    size_t fileIndex = 0;
    u32 filePosition = 0;
    u32 done = 0;
  };
  // The disk in the drive is one this backup wrote before the disk it awaits.
  bool mHoldsEarlierDisk() const;
  void mMarkDiskStart();
  void mBackToDiskStart();
  // One disk of the backup (disk mDisk) from where the one before ended.
  ERRVAL mBackUpDisk(iFloppyProgress& progress);
  ERRVAL mBackupFiles(void* archive, iFloppyProgress& progress);
  ERRVAL mBackupFile(void* archive, const std::string& name, iFloppyProgress& progress);
  ERRVAL mWriteArchiveHeader(void** archive, u32 disk);
  // The step's end: a disk that is whole marked finished, the state for the answer.
  ERRVAL mEndBackupStep(void* archive, ERRVAL result);
  // A disk that took nothing of the session: the backup ends (48) or asks for another (46).
  ERRVAL mRefuseFullDisk();
  ERRVAL mBeginRestore(iFloppyProgress& progress);
  ERRVAL mOpenRestoreDisk(void** archive, u32* archiveSize, const char* what);
  ERRVAL mRestoreFiles(void* archive, u32 archiveSize, iFloppyProgress& progress);
  ERRVAL mRestoreFile(void* archive, u32 archiveSize, iFloppyProgress& progress);
  ERRVAL mEndRestoreStep(ERRVAL result);
  void mReport(iFloppyProgress& progress) const;
  cSession& mSlot() const;

  cAutomationLibrary& mLibrary;
  STATE mState = STATE_IDLE;
  u32 mBank = 0;
  u32 mSession = 0;
  u32 mIdentifier = 0;
  u32 mDisk = 0;
  u32 mTotal = 0;
  u32 mDone = 0;
  // The file under way: its index in the list (backup) or name (restore), the bytes of it
  // already on the disks, and (restore) the bytes of it still to come.
  std::vector<std::string> mFiles;
  size_t mFileIndex = 0;
  std::string mFileName;
  u32 mFilePosition = 0;
  u32 mFileLeft = 0;
  DISK_START mDiskStart;
  // A restore start whose first disk may be changed is retried by a continue.
  bool mStartFailed = false;
};
