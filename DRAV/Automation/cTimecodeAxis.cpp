/*
 * Drives the session's automation position from MIDI time code. A full frame waits for silence and
 * then locates. While stopped, quarter-frame times pass a flywheel check before mStart. While
 * running, each new time or frame tick moves the position, runs drop-in and drop-out, and calls
 * the machines' Frame. A position is held as frames, time code and ticks from the offset. A new
 * rate takes effect only through mApplyRate, at a start check or a locate.
 */
#include "DRAV/Automation/cTimecodeAxis.h"

#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "platform/enums/Errval.h"

namespace {
constexpr u32 kHoursPerDay = 24;
// A quarter-frame time is two frames old when its last piece arrives.
constexpr s32 kQuarterFrameLag = 2;
constexpr u32 kLastSessionRate = TIMECODE_RATE_30_DROP;

// Keeps every bit above the lowest byte and replaces that byte with the hours wrapped to a day, so
// hours 25 become 1.
TIMECODE_STATUS HoursModuloDay(TIMECODE_STATUS time) {
  return (time & 0xFFFFFF00u) | (HoursOf(time) % kHoursPerDay);
}
}  // namespace

// Starts with the same MTC code as mExpectedCode's initial value, so day lengths are valid before
// any code is received.
cTimecodeAxis::cTimecodeAxis(iAutomationCore& core, iAutomationMachines& machines)
    : mCore(&core),
      mMachines(&machines),
      mMtc(MtcConversion(3, TIMECODE_RATE_30)),
      mSession(SessionConversion(TIMECODE_RATE_30)),
      mDayLength(DayLength(ARITHMETIC_30)),
      mDayMinusMinute(DayMinusOneMinute(ARITHMETIC_30)),
      mDayEndTicks(AutomationDayEndTicks(mMtc)) {}

// Frames since the session offset, wrapped into one day: with mOffsetFrames 100 and frame 40 the
// result is mDayLength - 60.
s32 cTimecodeAxis::mFromOffset(s32 frame) const {
  s32 frames = frame - mOffsetFrames;
  if (frames < 0) frames += mDayLength;
  return frames;
}

bool cTimecodeAxis::UserTimeToTicks(TIMECODE_STATUS time, s32* ticks) const {
  const TIMECODE_STATUS normal = NormaliseTimecode(time, mSession.arithmetic);
  const s32 frame = TimecodeToFrames(normal, mMtc.arithmetic);
  if (mFromOffset(frame) >= mDayMinusMinute) return false;
  *ticks = mTicks(frame);
  return true;
}

s32 cTimecodeAxis::mTicks(s32 frame) const {
  return FramesToTicks(frame, mOffsetFrames, mDayLength, mMtc.ticksPerFrame);
}

// Keeps frame, time code and ticks in step; nothing else writes them.
void cTimecodeAxis::mSetPositionFrame(s32 frame) {
  mFrame = frame;
  mTimecode = FramesToTimecode(frame, mMtc.arithmetic);
  mPosition = mTicks(frame);
}

u32 cTimecodeAxis::Step(const TIMECODE_EVENTS& events, bool timedOut) {
  // A lost sync cancels a start request but leaves a running axis to the silence time-out.
  if (events.syncLost) mStartRequested = false;
  bool newTime = false;
  if (events.quarterFrame) {
    mTimeInWork = HoursModuloDay(events.quarterFrameTime);
    mReceivedCode = events.quarterFrameRate;
    newTime = true;
  }
  const bool tick = events.frameTick;

  // A full frame ends the step at once. Nothing runs or starts until kFullFrameSettleMs of silence
  // or new time code follows.
  if (events.fullFrame) {
    mFullFrameTime = HoursModuloDay(events.fullFrameTime);
    mReceivedCode = events.fullFrameRate;
    mFullFramePending = true;
    return kFullFrameSettleMs;
  }
  // Only time code ends the silence after a full frame: a wake-up for anything else (a
  // command, a wake whose event an earlier step already took) keeps waiting for the locate.
  const bool timecodeArrived = events.quarterFrame || events.frameTick || events.syncLost;
  bool settling = false;
  if (mFullFramePending) {
    // The silence after a full frame ran out, so the axis locates to the full-frame time and waits
    // with no time-out.
    if (timedOut) {
      mFullFramePending = false;
      mLocate(mFullFrameTime);
      return kWaitForever;
    }
    if (timecodeArrived) mFullFramePending = false;
    else settling = true;
  }

  bool started = false;
  if (!mRunning) {
    if ((mStartRequested || newTime) && mStartCheck()) {
      mStart(TimecodeToFrames(mTimeInWork, mMtc.arithmetic));
      started = true;
    }
  } else if (timedOut) {
    mStop(mFrame + mCompensation);
  } else if (newTime) {
    const s32 frame = TimecodeToFrames(mTimeInWork, mMtc.arithmetic) + kQuarterFrameLag;
    const s32 position = mTicks(frame);
    // A time repeated kFlywheelCount times, or one going backwards, stops the axis. mStalls grows
    // only on a repeat, since the test short-circuits.
    const bool stalled = position == mLastPosition && ++mStalls >= kFlywheelCount;
    if (stalled || position < mLastPosition) {
      // For example, frame 1002 with compensation 3 stops at 1003.
      mStop(mFrame + mCompensation - kQuarterFrameLag);
    } else if (position > mLastPosition) {
      mStalls = 0;
      mSetPositionFrame(frame);
      mLastPosition = position;
    }
  }

  // A state set by SetMasterState reaches the machines here, on the next step, at the position
  // before this step's movement.
  if (mStateChanged) {
    mStateChanged = false;
    mMachines->MasterStateChanged(mPosition, mMasterState);
  }

  if (mRunning && (newTime || tick || started)) {
    if (tick && !newTime) mSetPositionFrame(mFrame + 1);
    // Nothing moves the machines while the received rate differs from the expected one.
    if (mRateMatch) {
      if (mPosition < mDayEndTicks) {
        if (mMasterState == AUTOMATION_DROP_IN && mFrame >= mDropInFrame) {
          mChangeMasterState(AUTOMATION_WRITE);
        } else if (mMasterState == AUTOMATION_WRITE && mDropInEnable && mFrame >= mDropOutFrame) {
          mChangeMasterState(AUTOMATION_READ);
        }
      } else {
        EndWriting();
      }
      mMachines->Frame(mPosition, mFirstFrameDone);
      mFirstFrameDone = true;
    }
  }
  if (settling) return kFullFrameSettleMs;
  return mRunning ? kRunningSilenceMs : kWaitForever;
}

// In the still phase the time is compared with the current frame, afterwards with the last checked
// time. The first larger time only enters the forward phase; four more increases in a row reach
// kFlywheelCount and pass. Four equal times in the back or forward phase instead locate there and
// refuse the start.
bool cTimecodeAxis::mStartCheck() {
  mApplyRate();
  const s32 frames = TimecodeToFrames(mTimeInWork, mMtc.arithmetic);
  bool stall = false;
  bool advance = false;
  switch (mPhase) {
    case kPhaseStill:
      if (frames < mFrame) mPhase = kPhaseBack;
      else if (frames > mFrame) mPhase = kPhaseForward;
      break;
    case kPhaseBack:
      if (frames > mLastFlywheelFrame) mPhase = kPhaseForward;
      else stall = frames == mLastFlywheelFrame;
      break;
    default:
      if (frames < mLastFlywheelFrame) mPhase = kPhaseBack;
      else if (frames == mLastFlywheelFrame) stall = true;
      else advance = true;
      break;
  }
  mLastFlywheelFrame = frames;
  mStalls = stall ? mStalls + 1 : 0;
  mAdvances = advance ? mAdvances + 1 : 0;
  if (mStalls >= kFlywheelCount) {
    mLocate(mTimeInWork);
    return false;
  }
  return mAdvances >= kFlywheelCount;
}

void cTimecodeAxis::mResetFlywheel() {
  mPhase = kPhaseStill;
  mStalls = 0;
  mAdvances = 0;
}

void cTimecodeAxis::mStart(s32 frames) {
  // Starting behind the current frame locates there first.
  if (frames < mFrame) mLocate(mTimeInWork);
  mResetFlywheel();
  mRunning = true;
  mStartRequested = true;
  mFirstFrameDone = false;
  mSetPositionFrame(frames + kQuarterFrameLag);
  mLastPosition = mPosition;
  mCore->Notify(RESPONSE_TIMECODE_LOCK, 1, 0);
}

void cTimecodeAxis::mLocate(TIMECODE_STATUS time) {
  mResetFlywheel();
  mApplyRate();
  const s32 frame = TimecodeToFrames(time, mMtc.arithmetic);
  const s32 position = mTicks(frame);
  bool restartRecording = false;
  if (position != mLastPosition) {
    // In safe mode or while running, moving elsewhere stops first, which also ends writing.
    // Otherwise writing ends at the old position and restarts at the new one.
    if (mSafeMode != 0 || mRunning) {
      mStop(mFrame);
    } else if (mMasterState == AUTOMATION_WRITE) {
      mMachines->EndRecording(mPosition);
      restartRecording = true;
    }
  }
  mSetPositionFrame(frame);
  mCore->Notify(RESPONSE_TIMECODE_LOCATE, mTimecode, 0);
  if (mRateMatch) {
    mMachines->Locate(mPosition);
    if (restartRecording) mMachines->StartRecording(mPosition);
  }
  mLastPosition = mPosition;
}

void cTimecodeAxis::mStop(s32 frame) {
  // Compensation and lag can push the frame below zero: frame 10 with compensation -30 gives -20,
  // stored as 0.
  mSetPositionFrame(frame < 0 ? 0 : frame);
  mRunning = false;
  mStartRequested = false;
  mFirstFrameDone = false;
  mResetFlywheel();
  mCore->Notify(RESPONSE_TIMECODE_LOCK, 0, 0);
  EndWriting();
  mMachines->StopAndCommit(mPosition);
  if (mRateMatch) mMachines->Locate(mPosition);
  mLastPosition = mPosition;
}

void cTimecodeAxis::mApplyRate() {
  // Nothing changes before a code is received. A repeat of the current code is ignored unless
  // SetSessionRate or SessionOpened forced it.
  if (mReceivedCode == MTC_RATE_CODE_NONE) return;
  if (mReceivedCode == mRateCode && !mForceRate) return;
  if (mReceivedCode == mExpectedCode) {
    // A match is announced only on entering it or when forced; a mismatch is announced on every
    // code change.
    if (!mRateMatch || mForceRate) {
      mRateMatch = true;
      mCore->Notify(RESPONSE_TIMECODE_MATCH, 1, 0);
    }
  } else {
    mRateMatch = false;
    mCore->Notify(RESPONSE_TIMECODE_MATCH, 0, 0);
  }
  mForceRate = false;
  mRateCode = mReceivedCode;
  mMtc = MtcConversion(mRateCode, static_cast<TIMECODE_RATE>(mSessionRate));
  mDayLength = DayLength(mMtc.arithmetic);
  mDayMinusMinute = DayMinusOneMinute(mMtc.arithmetic);
  mDayEndTicks = AutomationDayEndTicks(mMtc);
  mCore->Notify(RESPONSE_TIMECODE_RATE, mRateCode, 0);
}

// Unlike SetMasterState, tells the machines at once and notifies with no originator.
void cTimecodeAxis::mChangeMasterState(u32 state) {
  mMasterState = state;
  mCore->Database()->SetMasterState(static_cast<AUTOMATION_MASTER_STATE>(state));
  mCore->Notify(RESPONSE_AUTOMATION_MASTER_STATE, state, 0);
  mMachines->MasterStateChanged(mPosition, mMasterState);
}

void cTimecodeAxis::EndWriting() {
  if (mMasterState == AUTOMATION_WRITE || mMasterState == AUTOMATION_DROP_IN)
    mChangeMasterState(AUTOMATION_READ);
}

ERRVAL cTimecodeAxis::SetMasterState(u32 state, u32 originatorTag) {
  // A repeat of the current state, or a write in the day's last minute, returns 0 with nothing
  // changed.
  if (state > AUTOMATION_DROP_IN) return ERRVAL_OUT_OF_RANGE;
  if (state == mMasterState) return 0;
  // Writing cannot start in the day's last minute.
  if (state == AUTOMATION_WRITE && mPosition >= mDayEndTicks) return 0;
  if (state == AUTOMATION_WRITE && mDropInEnable) state = AUTOMATION_DROP_IN;
  mMasterState = state;
  mStateChanged = true;
  mCore->Database()->SetMasterState(static_cast<AUTOMATION_MASTER_STATE>(state));
  mCore->Notify(RESPONSE_AUTOMATION_MASTER_STATE, state, originatorTag);
  return 0;
}

ERRVAL cTimecodeAxis::SetSessionRate(u32 rate, u32 originatorTag) {
  if (rate > kLastSessionRate) return ERRVAL_OUT_OF_RANGE;
  mSessionRate = rate;
  mExpectedCode = ExpectedMtcCode(static_cast<TIMECODE_RATE>(rate));
  mSession = SessionConversion(static_cast<TIMECODE_RATE>(rate));
  // The MTC conversion is not rebuilt here; the forced flag makes the next mApplyRate rebuild it
  // even for an unchanged code.
  mForceRate = true;
  mCore->Database()->SetSessionRate(static_cast<TIMECODE_RATE>(rate));
  mCore->Database()->SetCurrentSessionDirty(true);
  mCore->Notify(RESPONSE_SESSION_TIMECODE_RATE, rate, originatorTag);
  return 0;
}

void cTimecodeAxis::SetSessionOffset(TIMECODE_STATUS offset, u32 originatorTag) {
  mOffset = NormaliseTimecode(offset, mSession.arithmetic);
  // Drop-in and drop-out frames move by the same change: moving the offset from 0 to 100 frames
  // takes a drop-in at 500 to 600.
  const s32 change = TimecodeToFrames(mOffset, mSession.arithmetic) - mOffsetFrames;
  mOffsetFrames += change;
  mCore->Database()->SetSessionOffset(mOffset);
  mCore->Notify(RESPONSE_SESSION_OFFSET, mOffset, originatorTag);
  mDropInFrame += change;
  mDropOutFrame += change;
  mDropIn = FramesToTimecode(mDropInFrame, mMtc.arithmetic);
  mDropOut = FramesToTimecode(mDropOutFrame, mMtc.arithmetic);
  mCore->Database()->SetCurrentSessionDirty(true);
  mNotifyDropInTimes(originatorTag);
  // A changed offset always switches drop-in off.
  if (mDropInEnable) {
    mDropInEnable = false;
    mCore->Database()->SetAutomationDropInEnable(false);
    mCore->Notify(RESPONSE_DROP_IN_ENABLE, 0, 0);
  }
}

void cTimecodeAxis::mNotifyDropInTimes(u32 originatorTag) {
  mCore->Database()->SetAutomationDropInTimes(mDropIn, mDropOut);
  mCore->Notify(RESPONSE_DROP_IN_TIMES, mDropIn, originatorTag, mDropOut);
}

ERRVAL cTimecodeAxis::SetDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out, u32 originatorTag) {
  const TIMECODE_STATUS inTime = NormaliseTimecode(in, mSession.arithmetic);
  const TIMECODE_STATUS outTime = NormaliseTimecode(out, mSession.arithmetic);
  const s32 inFrame = TimecodeToFrames(inTime, mMtc.arithmetic);
  s32 outFrame = TimecodeToFrames(outTime, mMtc.arithmetic);
  // An out at or before the in becomes in + 1, and mDropOut is rebuilt from that frame.
  if (outFrame <= inFrame) outFrame = inFrame + 1;
  if (mFromOffset(inFrame) >= mDayMinusMinute || mFromOffset(outFrame) >= mDayMinusMinute)
    return ERRVAL_DROP_IN_TIMES;
  mDropIn = inTime;
  mDropInFrame = inFrame;
  mDropOutFrame = outFrame;
  mDropOut = FramesToTimecode(outFrame, mMtc.arithmetic);
  mNotifyDropInTimes(originatorTag);
  return 0;
}

ERRVAL cTimecodeAxis::SetDropInEnable(bool enable, u32 originatorTag) {
  // Switching drop-in off is always possible; on needs an in before the out.
  if (enable && mDropInFrame >= mDropOutFrame) return ERRVAL_DROP_IN_TIMES;
  // Writing or drop-in becomes read first, whether enabling or disabling.
  EndWriting();
  mDropInEnable = enable;
  mCore->Database()->SetAutomationDropInEnable(enable);
  mCore->Notify(RESPONSE_DROP_IN_ENABLE, enable ? 1 : 0, originatorTag);
  return 0;
}

ERRVAL cTimecodeAxis::SetFlywheelCompensation(s32 frames, u32 originatorTag) {
  if (frames < -kCompensationLimit || frames > kCompensationLimit) return ERRVAL_OUT_OF_RANGE;
  mCompensation = frames;
  mCore->Database()->SetAutomationFlywheelCompensation(frames);
  // A negative value goes out as its two's-complement u32: -2 is sent as 0xFFFFFFFE.
  mCore->Notify(RESPONSE_FLYWHEEL_COMPENSATION, static_cast<u32>(frames), originatorTag);
  mCore->StoreFlywheelCompensation(frames);
  return 0;
}

void cTimecodeAxis::SetSafeMode(bool safe, u32 originatorTag) {
  mSafeMode = safe ? 1 : 0;
  mCore->Database()->SetAutomationSafeMode(safe);
  mCore->Notify(RESPONSE_AUTOMATION_SAFE_MODE, mSafeMode, originatorTag);
  mCore->StoreSafeMode(safe);
}

void cTimecodeAxis::TakeStoredSettings(s32 frames, bool safe) {
  // An out-of-range stored compensation is ignored and the current one kept.
  if (frames >= -kCompensationLimit && frames <= kCompensationLimit) mCompensation = frames;
  mSafeMode = safe ? 1 : 0;
}
