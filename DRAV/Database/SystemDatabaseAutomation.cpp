// The system database's automation and session state.
#include "DRAV/Database/SystemDatabaseInternals.h"

// ---------------------------------------------------------------- automation

bool cDRAVinternalSystemDatabase::TimecodeAutomationEnabled() { return mRead(mTimecodeAutomationEnabled) != 0; }

// Copies one partition's undo status under the mutex. When mAutomation finds no record or out is
// null, it returns ERRVAL_UNDEFINED without writing anything.
ERRVAL cDRAVinternalSystemDatabase::GetAutomationUndoStatus(u32 unit, u32 partition,
                                                            UNDO_STATUS* out) {
  cLock lock(mMutex);
  const AutomationPartition* a = mAutomation(unit, partition);
  if (!a || !out) return ERRVAL_UNDEFINED;
  *out = a->undoStatus;
  return 0;
}

// Single values go through mRead; records, strings and paired values take the mutex directly here.
s32 cDRAVinternalSystemDatabase::GetAutomationFlywheelCompensation() {
  return mRead(mFlywheelCompensation);
}

bool cDRAVinternalSystemDatabase::GetAutomationSafeMode() { return mRead(mSafeMode) != 0; }

TIMECODE_STATUS cDRAVinternalSystemDatabase::GetSessionOffset() { return mRead(mSessionOffset); }

TIMECODE_RATE cDRAVinternalSystemDatabase::GetSessionRate() { return mRead(mSessionRate); }

AUTOMATION_MASTER_STATE cDRAVinternalSystemDatabase::GetMasterState() {
  return mRead(mMasterState);
}

// Follows the same lookup and failure rule as GetAutomationUndoStatus, for the partition's
// automation state.
ERRVAL cDRAVinternalSystemDatabase::GetAutomationPartitionState(u32 unit, u32 partition,
                                                                PARTITION_AUTOMATION_STATE* out) {
  cLock lock(mMutex);
  const AutomationPartition* a = mAutomation(unit, partition);
  if (!a || !out) return ERRVAL_UNDEFINED;
  *out = a->state;
  return 0;
}

s32 cDRAVinternalSystemDatabase::CurrentSessionBank() { return mRead(mSessionBank); }

s32 cDRAVinternalSystemDatabase::CurrentSession() { return mRead(mSession); }

// A null or zero-size buffer is refused, since a terminated copy needs room for at least the
// terminator. Otherwise CopyTerminated copies the stored name, bounded by both the caller's size
// and the field's size.
ERRVAL cDRAVinternalSystemDatabase::GetCurrentSessionName(char* text, u32 size) {
  cLock lock(mMutex);
  if (!text || size == 0) return ERRVAL_UNDEFINED;
  CopyTerminated(text, size, mSessionName, sizeof mSessionName);
  return 0;
}

// Follows the same rule as the session name: a null buffer or zero size fails, otherwise a bounded
// copy of the notes is made.
ERRVAL cDRAVinternalSystemDatabase::GetCurrentSessionNotes(char* text, u32 size) {
  cLock lock(mMutex);
  if (!text || size == 0) return ERRVAL_UNDEFINED;
  CopyTerminated(text, size, mSessionNotes, sizeof mSessionNotes);
  return 0;
}

// Either pointer may be null and is then skipped, so this always returns 0. Both times are read
// under one lock, so they come from the same SetAutomationDropInTimes call.
ERRVAL cDRAVinternalSystemDatabase::GetAutomationDropInTimes(TIMECODE_STATUS* in,
                                                             TIMECODE_STATUS* out) {
  cLock lock(mMutex);
  if (in) *in = mDropIn;
  if (out) *out = mDropOut;
  return 0;
}

ERRVAL cDRAVinternalSystemDatabase::GetAutomationDropInEnable(bool* enabled) {
  cLock lock(mMutex);
  if (!enabled) return ERRVAL_UNDEFINED;
  *enabled = mDropInEnable != 0;
  return 0;
}

// An unknown unit or partition reads as zero events rather than as an error.
u32 cDRAVinternalSystemDatabase::GetAutomationPartitionEventCount(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const AutomationPartition* a = mAutomation(unit, partition);
  return a ? a->eventCount : 0;
}

bool cDRAVinternalSystemDatabase::CurrentSessionDirty() { return mRead(mSessionDirty) != 0; }

// An unknown record reads as snap disabled.
bool cDRAVinternalSystemDatabase::GetAutomationPartitionSnapEnable(u32 unit, u32 partition) {
  cLock lock(mMutex);
  const AutomationPartition* a = mAutomation(unit, partition);
  return a && a->snapEnable;
}

// ---------------------------------------------------------------- automation setters

template <class T, class V>
void cDRAVinternalSystemDatabase::mWriteAutomation(u32 unit, u32 partition,
                                                   T AutomationPartition::*field, V value) {
  // Every per-partition setter goes through here, writing one member of the record through a
  // member pointer under the mutex.
  cLock lock(mMutex);
  // Out-of-range writes are dropped without error, so setters never fail; for example, a partition
  // equal to kPartitionsPerUnit changes nothing.
  if (unit < kUnits && partition < kPartitionsPerUnit)
    mAutomationPartitions[unit][partition].*field = value;
}

void cDRAVinternalSystemDatabase::SetTimecodeAutomationEnabled(bool enabled) {
  // Booleans are stored as 1 or 0, and the getters read them back by comparing with zero.
  mWrite(mTimecodeAutomationEnabled, enabled ? 1 : 0);
}

void cDRAVinternalSystemDatabase::SetAutomationUndoStatus(u32 unit, u32 partition,
                                                          UNDO_STATUS status) {
  mWriteAutomation(unit, partition, &AutomationPartition::undoStatus, status);
}

void cDRAVinternalSystemDatabase::SetAutomationPartitionState(u32 unit, u32 partition,
                                                              PARTITION_AUTOMATION_STATE state) {
  mWriteAutomation(unit, partition, &AutomationPartition::state, state);
}

void cDRAVinternalSystemDatabase::SetAutomationPartitionEventCount(u32 unit, u32 partition,
                                                                   u32 count) {
  mWriteAutomation(unit, partition, &AutomationPartition::eventCount, count);
}

void cDRAVinternalSystemDatabase::SetAutomationPartitionSnapEnable(u32 unit, u32 partition,
                                                                   bool enabled) {
  mWriteAutomation(unit, partition, &AutomationPartition::snapEnable, enabled ? 1 : 0);
}

void cDRAVinternalSystemDatabase::SetAutomationFlywheelCompensation(s32 frames) {
  mWrite(mFlywheelCompensation, frames);
}

void cDRAVinternalSystemDatabase::SetAutomationSafeMode(bool safe) {
  mWrite(mSafeMode, safe ? 1 : 0);
}

void cDRAVinternalSystemDatabase::SetSessionOffset(TIMECODE_STATUS offset) {
  mWrite(mSessionOffset, offset);
}

void cDRAVinternalSystemDatabase::SetSessionRate(TIMECODE_RATE rate) { mWrite(mSessionRate, rate); }

void cDRAVinternalSystemDatabase::SetMasterState(AUTOMATION_MASTER_STATE state) {
  mWrite(mMasterState, state);
}

// Bank and session are written under one lock, so a reader holding the mutex sees both change or
// neither.
void cDRAVinternalSystemDatabase::SetCurrentSession(s32 bank, s32 session) {
  cLock lock(mMutex);
  mSessionBank = bank;
  mSession = session;
}

void cDRAVinternalSystemDatabase::SetCurrentSessionName(const char* name) {
  cLock lock(mMutex);
  // A null name is stored as an empty string rather than refused.
  CopyTerminated(mSessionName, sizeof mSessionName, name ? name : "");
}

void cDRAVinternalSystemDatabase::SetCurrentSessionNotes(const char* notes) {
  cLock lock(mMutex);
  // A null note is stored as an empty string, as the name is.
  CopyTerminated(mSessionNotes, sizeof mSessionNotes, notes ? notes : "");
}

void cDRAVinternalSystemDatabase::SetAutomationDropInTimes(TIMECODE_STATUS in,
                                                           TIMECODE_STATUS out) {
  // Both times change under one lock, which matches the getter's paired read.
  cLock lock(mMutex);
  mDropIn = in;
  mDropOut = out;
}

void cDRAVinternalSystemDatabase::SetAutomationDropInEnable(bool enabled) {
  mWrite(mDropInEnable, enabled ? 1 : 0);
}

void cDRAVinternalSystemDatabase::SetCurrentSessionDirty(bool dirty) {
  mWrite(mSessionDirty, dirty ? 1 : 0);
}
