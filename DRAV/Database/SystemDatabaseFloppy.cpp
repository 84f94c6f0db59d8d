// The system database's record of each client's floppy job.
#include "DRAV/Database/SystemDatabaseInternals.h"

// Owner 0 marks a free slot, so it is never looked up; the first record with a matching owner is
// copied out.
bool cDRAVinternalSystemDatabase::GetFloppyJob(u32 owner, FLOPPY_JOB_RECORD* out) {
  cLock lock(mMutex);
  if (owner == 0 || out == nullptr) return false;
  for (const FLOPPY_JOB_RECORD& job : mFloppyJobs) {
    if (job.owner != owner) continue;
    *out = job;
    return true;
  }
  return false;
}

void cDRAVinternalSystemDatabase::SetFloppyJob(const FLOPPY_JOB_RECORD& record) {
  if (record.owner == 0) return;
  cLock lock(mMutex);
  // The client's own slot, else a free one, else the one written longest ago.
  u32 slot = kFloppyJobClients;
  for (u32 i = 0; i < kFloppyJobClients && slot == kFloppyJobClients; ++i) {
    if (mFloppyJobs[i].owner == record.owner) slot = i;
  }
  // A removal clears only a slot the client already holds; a removal for a client with no record
  // changes nothing.
  if (record.state == FLOPPY_JOB_NONE) {
    if (slot < kFloppyJobClients) mFloppyJobs[slot] = FLOPPY_JOB_RECORD{};
    return;
  }
  for (u32 i = 0; i < kFloppyJobClients && slot == kFloppyJobClients; ++i) {
    if (mFloppyJobs[i].owner == 0) slot = i;
  }
  if (slot == kFloppyJobClients) {
    slot = 0;
    for (u32 i = 1; i < kFloppyJobClients; ++i) {
      // The slot with the most writes since its own last write is the one replaced. Unsigned
      // subtraction keeps this right after mFloppyJobWrites wraps, e.g. a write count of 2 and a
      // stamp of 4294967295 give an age of 3.
      if (mFloppyJobWrites - mFloppyJobWritten[i] > mFloppyJobWrites - mFloppyJobWritten[slot]) slot = i;
    }
  }
  mFloppyJobs[slot] = record;
  mFloppyJobWritten[slot] = ++mFloppyJobWrites;
}
