#pragma once
// The session backup and restore steps that the floppy thread runs for the automation
// library (messages 3 to 6). Each step reports progress in percent through the callback and
// answers 0 (complete), 46 (the next disk is needed), 45 (aborted) or an error.
#include "platform/os/Types.h"

class iFloppyProgress {
 public:
  virtual ~iFloppyProgress() = default;
  virtual void Progress(u32 percent) = 0;
};

// What the session steps wait for once a step has ended: a backup or a restore waits for
// its requester to say whether the next disk (or the same one again) is in the drive; a
// restore whose first disk could not be read may be tried again by its requester, which no
// other job has to wait for (any other backup or restore start ends that).
enum FLOPPY_SESSION_WAIT : u32 {
  SESSION_WAITS_FOR_NOTHING = 0,
  SESSION_BACKUP_WAITS = 1,
  SESSION_RESTORE_WAITS = 2,
  SESSION_RESTORE_START_RETRY = 3,
};

class iFloppySessionJobs {
 public:
  virtual ~iFloppySessionJobs() = default;
  // Read by the floppy thread between steps.
  virtual FLOPPY_SESSION_WAIT Waiting() const = 0;
  virtual ERRVAL StartBackup(u32 bank, u32 session, iFloppyProgress& progress) = 0;
  virtual ERRVAL ContinueBackup(bool nextDisk, iFloppyProgress& progress) = 0;
  virtual ERRVAL StartRestore(u32 bank, u32 session, iFloppyProgress& progress) = 0;
  virtual ERRVAL ContinueRestore(bool nextDisk, iFloppyProgress& progress) = 0;
};
