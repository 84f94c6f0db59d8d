#pragma once
// The last notice of a client's floppy job, as the system database keeps it for each client
// (by client tag): a user interface that attaches again finds its job as it stands: the job
// under way, a prompt that waits for its answer, or the end it may have missed.
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "platform/os/Types.h"

enum FLOPPY_JOB_STATE : u32 {
  FLOPPY_JOB_NONE = 0,     // nothing of the client's to show
  FLOPPY_JOB_RUNNING = 1,  // the notice is the job's start or its progress
  FLOPPY_JOB_WAITING = 2,  // the notice asks the client for an answer (another disk, a retry)
  FLOPPY_JOB_ENDED = 3,    // the notice is the job's end
};

struct FLOPPY_JOB_RECORD {
  u32 owner = 0;                                         // the requester's client tag
  DATABASE_RESPONSE_TYPE notice = RESPONSE_FLOPPY_FORMAT;  // 16 to 18 or 20 to 22
  u32 value = 0;                                         // the notice's value
  FLOPPY_JOB_STATE state = FLOPPY_JOB_NONE;
};
