// Playback of the program file and the recording of a pass, frame by frame.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"

#include "DRAV/Files/LittleEndian.h"

namespace {
// ORed into offsets taken from the parameter pass file's size, as mStartPass also does with the
// same bit.
constexpr u32 kPassFileOffset = 0x80000000u;

// True for slots in [first, first + min(count, limit)); with first 10, count 5, limit 3 only 10,
// 11 and 12 pass. The subtraction runs only after slot >= first, so it cannot wrap.
bool InList(u32 slot, u32 first, u32 count, u32 limit) {
  return slot >= first && slot - first < count && slot - first < limit;
}
}  // namespace

// Program events are fixed-size records right after the header; n is not checked here, so callers
// keep it below programCount.
AUTOMATION_EVENT cProgramFileMachineManager::mProgramEvent(u32 n) const {
  return GetEvent(&mFile[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * n]);
}

AUTOMATION_EVENT cProgramFileMachineManager::mMuteEvent(u32 n) const {
  return GetEvent(&mFile[mHeader.muteOffset + AUTOMATION_EVENT_SIZE * n]);
}

// With mProgramEnd at 0 no parameter frame can play (frame.time < 0 never holds) until a program
// event sets its end.
void cProgramFileMachineManager::mRestartStreams() {
  mNextProgram = 0;
  mNextMute = 0;
  mNextFrame = mHeader.frameOffset;
  mProgramEnd = 0;
}

// Always returns true, so callers can fold it into their changed or played result.
bool cProgramFileMachineManager::mPlayProgram(const AUTOMATION_EVENT& event) {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  record.request.bank = event.bank;
  record.request.program = event.value;
  record.request.programRequest = 1;
  // Values played for the old program would land in the new one.
  for (PARAMETER_AUTOMATION_SLOT& slot : record.slots)
    if (slot.globalMark == 0) slot.newValueWaiting = 0;
  return true;
}

bool cProgramFileMachineManager::mPlayMute(const AUTOMATION_EVENT& event) {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  record.request.muteRequest = 1;
  // Any nonzero stored value plays as mute 1.
  record.request.muteValue = event.value != 0 ? 1 : 0;
  return true;
}

void cProgramFileMachineManager::Locate(s32 position) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  // Cleared even when nothing is open, so the next pass start may enable snapshots again.
  mFramesSinceLocate = false;
  mSetSnapshotEnable(false);
  if (!mOpened) return;
  mRestartStreams();
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  const u32 t = static_cast<u32>(position);
  bool changed = false;
  // Walks every program event starting at or before the position and plays only the last; with
  // starts 0, 100 and 200 and position 150, events 0 and 100 are taken, only 100 plays, and
  // mNextProgram ends at 2.
  while (mNextProgram < mHeader.programCount && mProgramEvent(mNextProgram).start <= t) {
    const AUTOMATION_EVENT event = mProgramEvent(mNextProgram++);
    // The parameter stream is moved to the frames of each program passed, ending at the last
    // one's.
    mNextFrame = event.frameOffset;
    mProgramEnd = event.end;
    if (mNextProgram == mHeader.programCount || mProgramEvent(mNextProgram).start > t) {
      if (record.request.programRecordingState != 0) changed = mPlayProgram(event);
    }
  }
  while (mNextMute < mHeader.muteCount && mMuteEvent(mNextMute).start <= t) {
    const AUTOMATION_EVENT event = mMuteEvent(mNextMute++);
    if (mNextMute == mHeader.muteCount || mMuteEvent(mNextMute).start > t) {
      // ORed so a played program is not lost.
      if (record.request.muteRecordingState != 0) changed = mPlayMute(event) || changed;
    }
  }
  PARAMETER_FRAME frame;
  u32 next = 0;
  // Frames are read until the file ends, a frame fails to decode, a frame lies after the position,
  // or it reaches the current program's end.
  while (mNextFrame < mFile.size() && GetFrame(mFile, mNextFrame, &frame, &next) == 0 &&
         frame.time <= t && frame.time < mProgramEnd) {
    for (u32 i = 0; i < frame.count; ++i) {
      PARAMETER_AUTOMATION_SLOT& slot = record.slots[frame.items[i].slot];
      // Slots in state 0 or 3 take no played value.
      if (slot.playbackState == 0 || slot.playbackState == 3) continue;
      slot.deliveredValue = frame.items[i].value;
      slot.newValueWaiting = 1;
      record.request.parametersPlayed = 1;
      changed = true;
    }
    mNextFrame = next;
  }
  if (changed) mWake();
}

void cProgramFileMachineManager::ProcessFrame(s32 position, bool) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (!mOpened || mRecord().partitionState == PARTITION_NOT_AUTOMATED) return;
  mFramesSinceLocate = true;
  s32 t = position;
  const bool firstWithPass = mPassRunning && !mFramesSincePassStart;
  if (firstWithPass) {
    mSetSnapshotEnable(false);
    // On a pass's first frame any position before mPassStart + kPassStartSlack is pulled back to
    // the pass start, so the first recorded values land at the punch-in.
    if (t < mPassStart + kPassStartSlack) t = mPassStart;
    mFramesSincePassStart = true;
  }
  mPassFrame.count = 0;
  // Program runs first because it can move the parameter stream and change slot states before
  // mFrameParameters reads them.
  bool played = mFrameProgram(t, firstWithPass);
  played = mFrameMute(t) || played;
  played = mFrameParameters(t) || played;
  // The frame is stamped with t, the pulled-back time on a pass's first frame.
  if (mPassRunning) mAppendPassFrame(static_cast<u32>(t));
  if (played) mWake();
}

void cProgramFileMachineManager::mAppendPassFrame(u32 time) {
  // Frames with nothing recorded are not written.
  if (mPassFrame.count == 0) return;
  mPassFrame.time = time;
  std::vector<u8> bytes;
  AppendFrame(bytes, mPassFrame);
  mPassWritten(mParameterPass.Append(bytes.data(), static_cast<u32>(bytes.size())));
  mPassFrame.count = 0;
}

void cProgramFileMachineManager::mWriteProgramRecord(u32 kind, u32 time, u32 bank, u32 program) {
  u8 record[AUTOMATION_EVENT_SIZE] = {};
  // The record carries the parameter pass's current size, marked with kPassFileOffset; program is
  // cut to 8 bits and bank to 16.
  PutEvent(record, {kind, time, 0, static_cast<u8>(program), static_cast<u16>(bank),
                    mParameterPass.Size() | kPassFileOffset});
  mPassWritten(mProgramPass.Append(record, sizeof record));
}

void cProgramFileMachineManager::mWriteMuteRecord(u32 kind, u32 time, u8 mute) {
  u8 record[AUTOMATION_EVENT_SIZE] = {};
  PutEvent(record, {kind, time, 0, mute, 0, 0});
  mPassWritten(mMutePass.Append(record, sizeof record));
}

// Global-marked slots in state 0 or 2 have their current value written (2 becomes 3).
void cProgramFileMachineManager::mQueueGlobalSlots() {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  for (u32 i = 0; i < AUTOMATION_SLOT_COUNT; ++i) {
    PARAMETER_AUTOMATION_SLOT& slot = record.slots[i];
    if (slot.globalMark == 0 || (slot.playbackState != 0 && slot.playbackState != 2)) continue;
    if (slot.playbackState == 2) slot.playbackState = 3;
    slot.changed = 1;
    // Marks the list holding the slot dirty so mAddQueuedValues visits it.
    if (i < AUTOMATION_LIST_A_FIRST) record.mainDirty = 1;
    else if (i < AUTOMATION_LIST_B_FIRST) record.listADirty = 1;
    else record.listBDirty = 1;
  }
}

bool cProgramFileMachineManager::mFrameProgram(s32 t, bool firstWithPass) {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  PARTITION_AUTOMATION_REQUEST& request = record.request;
  const u32 at = static_cast<u32>(t);
  bool ownTaken = false;
  // A program change of the partition's own is taken unless the program plays (state 1).
  if (request.ownProgramChange != 0 && request.programRecordingState != 1) {
    request.ownProgramChange = 0;
    ownTaken = true;
    if (mPassRunning) {
      mWriteProgramRecord(RECORD_PROGRAM_CHANGE, at, request.ownBank, request.ownProgram);
      // Read by mWritePunchOut into the punch-out record's byte 14.
      mOwnProgramWritten = true;
    }
    // In state 2 the own change ends copying: the program state and every non-global slot drop to
    // 0, so old values are no longer copied.
    if (request.programRecordingState == 2) {
      request.programRecordingState = 0;
      for (PARAMETER_AUTOMATION_SLOT& slot : record.slots)
        if (slot.globalMark == 0) slot.playbackState = 0;
    }
    mQueueGlobalSlots();
  }
  // Copies an old change into the pass only while a pass runs in state 2 and only if it starts at
  // or after the pass start; the non-global slots go to state 2 so the new program's old values
  // are copied as well.
  auto copy = [&](const AUTOMATION_EVENT& event) {
    if (!mPassRunning || request.programRecordingState != 2 ||
        static_cast<s32>(event.start) < mPassStart)
      return;
    mWriteProgramRecord(RECORD_PROGRAM_CHANGE, event.start, event.bank, event.value);
    for (PARAMETER_AUTOMATION_SLOT& slot : record.slots)
      if (slot.globalMark == 0) slot.playbackState = 2;
    mQueueGlobalSlots();
  };
  // A pass's first frame reads the old changes up to here again, copying without playing.
  if (firstWithPass && !ownTaken) {
    // Events before mPassStart are skipped by copy, so only changes between the pass start and the
    // position are written.
    for (u32 n = 0; n < mNextProgram; ++n) copy(mProgramEvent(n));
  }
  bool played = false;
  bool passed = false;
  AUTOMATION_EVENT event{};
  // As in Locate, the stream catches up over all events reached and only the last one plays.
  while (mNextProgram < mHeader.programCount && mProgramEvent(mNextProgram).start <= at) {
    event = mProgramEvent(mNextProgram++);
    passed = true;
  }
  if (passed) {
    mNextFrame = event.frameOffset;
    mProgramEnd = event.end;
    if (request.programRecordingState != 0) played = mPlayProgram(event);
    copy(event);
  }
  return played;
}

bool cProgramFileMachineManager::mFrameMute(s32 t) {
  PARTITION_AUTOMATION_REQUEST& request = mRecord().request;
  const u32 at = static_cast<u32>(t);
  // The own mute is taken unless the mute plays; the mute state then drops to 0, so old mutes are
  // neither played nor copied after it.
  if (request.ownMuteChange != 0 && request.muteRecordingState != 1) {
    request.ownMuteChange = 0;
    if (mPassRunning) mWriteMuteRecord(RECORD_MUTE_CHANGE, at, request.ownMuteValue);
    request.muteRecordingState = 0;
  }
  bool played = false;
  bool passed = false;
  AUTOMATION_EVENT event{};
  while (mNextMute < mHeader.muteCount && mMuteEvent(mNextMute).start <= at) {
    event = mMuteEvent(mNextMute++);
    passed = true;
  }
  if (passed) {
    if (request.muteRecordingState != 0) played = mPlayMute(event);
    // In state 2 old mute changes at or after the pass start are copied into the pass.
    if (mPassRunning && request.muteRecordingState == 2 && static_cast<s32>(event.start) >= mPassStart)
      mWriteMuteRecord(RECORD_MUTE_CHANGE, event.start, event.value);
  }
  return played;
}

bool cProgramFileMachineManager::mFrameParameters(s32 t) {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  const u32 at = static_cast<u32>(t);
  bool played = false;
  PARAMETER_FRAME frame;
  u32 next = 0;
  while (mNextFrame < mFile.size() && GetFrame(mFile, mNextFrame, &frame, &next) == 0 &&
         frame.time <= at && frame.time < mProgramEnd) {
    for (u32 i = 0; i < frame.count; ++i) {
      const FRAME_ITEM& item = frame.items[i];
      PARAMETER_AUTOMATION_SLOT& slot = record.slots[item.slot];
      // Only slots in state 1 or 2 play.
      if (slot.playbackState != 0 && slot.playbackState != 3) {
        slot.deliveredValue = item.value;
        slot.newValueWaiting = 1;
        // The partition's next time-code tick runs the parameters that wait.
        record.request.parametersPlayed = 1;
        played = true;
      }
      // State 2 copies old values into the pass, but only from frames at or after the pass start.
      if (mPassRunning && slot.playbackState == 2 && static_cast<s32>(frame.time) >= mPassStart)
        mAddToPassFrame(item.slot, item.value);
    }
    mNextFrame = next;
  }
  // Queued values are added after the copied ones, so a slot's current value replaces an old value
  // copied in the same frame.
  if (mPassRunning) mAddQueuedValues();
  return played;
}

void cProgramFileMachineManager::mAddToPassFrame(u8 slot, s16 value) {
  // Each slot appears once per frame; a later value replaces the earlier one.
  for (u32 i = 0; i < mPassFrame.count; ++i) {
    if (mPassFrame.items[i].slot == slot) {
      mPassFrame.items[i].value = value;
      return;
    }
  }
  // Slots are below 176, each at most once, so the frame never overflows.
  mPassFrame.items[mPassFrame.count++] = {slot, value};
}

// Every changed slot of a dirty list is written, unless it plays (state 1): state 2
// becomes 0 and state 3 becomes 2.
void cProgramFileMachineManager::mAddQueuedValues() {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  auto take = [&](u8& dirty, u32 first, u32 count, u32 limit) {
    // The flag is cleared before the walk, so the list is walked once until something marks it
    // dirty again.
    if (dirty == 0) return;
    dirty = 0;
    for (u32 slot = first; InList(slot, first, count, limit); ++slot) {
      PARAMETER_AUTOMATION_SLOT& s = record.slots[slot];
      if (s.changed == 0 || s.playbackState == 1) continue;
      s.changed = 0;
      mAddToPassFrame(static_cast<u8>(slot), s.recordValue);
      if (s.playbackState == 2) s.playbackState = 0;
      else if (s.playbackState == 3) s.playbackState = 2;
    }
  };
  take(record.mainDirty, 0, record.mainCount, AUTOMATION_MAIN_LIST_SLOTS);
  take(record.listADirty, AUTOMATION_LIST_A_FIRST, record.listACount, AUTOMATION_LIST_A_SLOTS);
  take(record.listBDirty, AUTOMATION_LIST_B_FIRST, record.listBCount, AUTOMATION_LIST_B_SLOTS);
}
