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

  // Only idle (else 11). The session's files one after the other from disk 0 on.
  ERRVAL StartBackup(u32 bank, u32 session, iFloppyProgress& progress) override;
  // The next disk (-1 unless a disk is awaited), or the abort (45 in any case).
  ERRVAL ContinueBackup(bool nextDisk, iFloppyProgress& progress) override;
  // Only idle (else 11). The session is restored beside the slot from disk 0 on and takes
  // the slot's place only when whole; a whole restore answers the session test's result.
  // A disk whose backup was cut short ends the restore with 2; the slot never changes
  // until the restore is whole.
  ERRVAL StartRestore(u32 bank, u32 session, iFloppyProgress& progress) override;
  // The next disk (-1 unless a disk is awaited; in the idle state it retries a start that
  // failed on the first disk), or the abort (45; a waiting restore's files are dropped).
  ERRVAL ContinueRestore(bool nextDisk, iFloppyProgress& progress) override;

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
  ERRVAL mBackupFiles(void* archive, iFloppyProgress& progress);
  ERRVAL mBackupFile(void* archive, const std::string& name, iFloppyProgress& progress);
  ERRVAL mWriteArchiveHeader(void** archive, u32 disk);
  // The step's end: a disk that is whole marked finished, the state for the answer.
  ERRVAL mEndBackupStep(void* archive, ERRVAL result);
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
  // The file under way: its index in the list (backup) or name (restore), and the bytes of
  // it already on the disks.
  std::vector<std::string> mFiles;
  size_t mFileIndex = 0;
  std::string mFileName;
  u32 mFilePosition = 0;
  // A restore start that failed on the first disk may be retried by a continue.
  bool mStartFailed = false;
};
