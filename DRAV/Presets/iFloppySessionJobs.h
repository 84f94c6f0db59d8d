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

class iFloppySessionJobs {
 public:
  virtual ~iFloppySessionJobs() = default;
  virtual ERRVAL StartBackup(u32 bank, u32 session, iFloppyProgress& progress) = 0;
  virtual ERRVAL ContinueBackup(bool nextDisk, iFloppyProgress& progress) = 0;
  virtual ERRVAL StartRestore(u32 bank, u32 session, iFloppyProgress& progress) = 0;
  virtual ERRVAL ContinueRestore(bool nextDisk, iFloppyProgress& progress) = 0;
};
