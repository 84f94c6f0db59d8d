// Snapshots: a pass at a standstill takes the partition's state at the position and holds
// it to the next program change or to the end of the automation, then is committed. And
// the end of a pass that another machine's snapshot drops.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"

namespace {
bool Passing(u32 state) { return state == PARTITION_WRITE_PASS || state == PARTITION_TOUCH_PASS; }
}  // namespace

ERRVAL cProgramFileMachineManager::Snapshot(s32 position, u32 type) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  if (!mOpened || !mPassRunning || !Passing(record.partitionState)) return 0;
  PARTITION_AUTOMATION_REQUEST& request = record.request;
  const u32 at = static_cast<u32>(position);
  mPassFrame.count = 0;
  bool ownProgram = false;
  if (request.ownProgramChange != 0 && request.programRecordingState != 1) {
    request.ownProgramChange = 0;
    mWriteProgramRecord(RECORD_PROGRAM_CHANGE, at, request.ownBank, request.ownProgram);
    mOwnProgramWritten = ownProgram = true;
    if (request.programRecordingState == 2) {
      request.programRecordingState = 0;
      for (PARAMETER_AUTOMATION_SLOT& slot : record.slots)
        if (slot.globalMark == 0) slot.playbackState = 0;
      mQueueGlobalSlots();
    }
  }
  if (request.ownMuteChange != 0 && request.muteRecordingState != 1) {
    request.ownMuteChange = 0;
    mWriteMuteRecord(RECORD_MUTE_CHANGE, at, request.ownMuteValue);
    request.muteRecordingState = 0;
  }
  u32 inForce = 0;
  while (inForce + 1 < mHeader.programCount && mProgramEvent(inForce + 1).start <= at) ++inForce;
  const u32 endProgram = record.partitionState == PARTITION_WRITE_PASS
                             ? mSnapshotWrite(at, type, ownProgram, inForce + 1)
                             : mSnapshotTouch(at, type, ownProgram, inForce);
  if (endProgram < mHeader.programCount) {
    const AUTOMATION_EVENT end = mProgramEvent(endProgram);
    mWritePunchOut(end.start, end.frameOffset);
  } else {
    mWritePunchOut(AUTOMATION_TIME_OPEN, static_cast<u32>(mFile.size()));
  }
  mClosePassFiles();
  const ERRVAL err = mCommit(false, true);
  mOpen();
  return err;
}

// Every value written at the position; returns the program change the pass ends at (the
// count of them for the end of the automation).
u32 cProgramFileMachineManager::mSnapshotWrite(u32 at, u32 type, bool ownProgram, u32 nextProgram) {
  if (ownProgram) mQueueAllSlots();
  mAddQueuedValues();
  mAppendPassFrame(at);
  return type == SNAPSHOT_TO_NEXT_PROGRAM_CHANGE ? nextProgram : mHeader.programCount;
}

u32 cProgramFileMachineManager::mSnapshotTouch(u32 at, u32 type, bool ownProgram, u32 inForce) {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  const AUTOMATION_EVENT current = mProgramEvent(inForce);
  // A program change starting exactly here lies inside the pass: without being written
  // again it would be lost (at 0 it is the program the automation starts with).
  if (!ownProgram && current.start == at) {
    mWriteProgramRecord(RECORD_PROGRAM_CHANGE, at, current.bank, current.value);
    mOwnProgramWritten = true;
  }
  // An old frame exactly here gives its untouched slots' items, then the queued values.
  PARAMETER_FRAME frame;
  u32 next = 0;
  for (u32 offset = current.frameOffset; offset < mFile.size() &&
                                         GetFrame(mFile, offset, &frame, &next) == 0 &&
                                         frame.time < current.end && frame.time <= at;
       offset = next) {
    if (frame.time != at) continue;
    for (u32 i = 0; i < frame.count; ++i)
      if (record.slots[frame.items[i].slot].playbackState == 2)
        mAddToPassFrame(frame.items[i].slot, frame.items[i].value);
  }
  mAddQueuedValues();
  mAppendPassFrame(at);
  // Up to the next program change the old automation goes on where the user left it.
  const u32 nextProgram = inForce + 1;
  const u32 until = nextProgram < mHeader.programCount ? mProgramEvent(nextProgram).start : AUTOMATION_TIME_OPEN;
  mCopyOldMutes(at, until);
  mCopyOldFrames(inForce, at + 1, until);
  if (type == SNAPSHOT_TO_NEXT_PROGRAM_CHANGE || ownProgram) return nextProgram;
  // To the end: every later program change as it stands, with the global-marked values
  // the user set carried on to each one's first value of them.
  for (u32 j = nextProgram; j < mHeader.programCount; ++j) {
    const AUTOMATION_EVENT event = mProgramEvent(j);
    mWriteProgramRecord(RECORD_PROGRAM_CHANGE, event.start, event.bank, event.value);
    for (PARAMETER_AUTOMATION_SLOT& slot : record.slots) {
      if (slot.globalMark == 0) slot.playbackState = 1;
      else if (slot.playbackState == 0) slot.playbackState = 4;
    }
    mCopyOldMutes(event.start, event.end);
    mCopyOldFrames(j, event.start, event.end);
  }
  return mHeader.programCount;
}

// Old mute changes in [from, to) into the pass while the mute is not the user's.
void cProgramFileMachineManager::mCopyOldMutes(u32 from, u32 to) {
  if (mRecord().request.muteRecordingState == 0) return;
  for (u32 n = 0; n < mHeader.muteCount; ++n) {
    const AUTOMATION_EVENT event = mMuteEvent(n);
    if (event.start >= from && event.start < to) mWriteMuteRecord(RECORD_MUTE_CHANGE, event.start, event.value);
  }
}

// The program change's old frames in [from, to) into the pass, each at its time: items of
// slots the user set (state 0) are left out; a slot in state 4 gets its current value
// instead, once.
void cProgramFileMachineManager::mCopyOldFrames(u32 program, u32 from, u32 to) {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  const AUTOMATION_EVENT event = mProgramEvent(program);
  PARAMETER_FRAME frame;
  u32 next = 0;
  for (u32 offset = event.frameOffset;
       offset < mFile.size() && GetFrame(mFile, offset, &frame, &next) == 0 && frame.time < event.end &&
       frame.time < to;
       offset = next) {
    if (frame.time < from) continue;
    for (u32 i = 0; i < frame.count; ++i) {
      PARAMETER_AUTOMATION_SLOT& slot = record.slots[frame.items[i].slot];
      if (slot.playbackState == 0) continue;
      s16 value = frame.items[i].value;
      if (slot.playbackState == 4) {
        value = slot.recordValue;
        slot.playbackState = 0;
      }
      mAddToPassFrame(frame.items[i].slot, value);
    }
    mAppendPassFrame(frame.time);
  }
}

void cProgramFileMachineManager::EndPass(s32 position) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (!mOpened || !mPassRunning || !Passing(mRecord().partitionState)) return;
  mEndPassStreams(position);
  mClosePassFiles();
  // Dropped unmerged: everything plays again.
  mSetAllStates(1);
  mOpen();
  Locate(position);
  if (mRedoKept) mSetUndoStatus(UNDO_AVAILABLE);
}
