#pragma once
// The automation time axis of an open session: follows MIDI time code (flywheel start,
// running, stop, locate, rate match), keeps the master state with its drop-in, and tells
// the machines what to do at each position. Step is the whole time-code handler: it takes
// what arrived since the last call and whether the wait ran out, and returns the next
// wait. Not thread-safe: the engine serialises every call.
#include "DRAV/Automation/TimecodeArithmetic.h"
#include "DRAV/Automation/iAutomationCore.h"
#include "DRAV/Automation/iAutomationMachines.h"
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

// What arrived from MIDI since the last step.
struct TIMECODE_EVENTS {
  bool fullFrame;
  u8 fullFrameRate;
  TIMECODE_STATUS fullFrameTime;
  bool quarterFrame;
  u8 quarterFrameRate;
  TIMECODE_STATUS quarterFrameTime;
  bool frameTick;
  bool syncLost;
};

class cTimecodeAxis {
 public:
  static constexpr u32 kWaitForever = 0xFFFFFFFF;
  static constexpr u32 kFullFrameSettleMs = 200;
  static constexpr u32 kRunningSilenceMs = 400;
  static constexpr u32 kFlywheelCount = 4;
  static constexpr s32 kCompensationLimit = 30;

  cTimecodeAxis(iAutomationCore& core, iAutomationMachines& machines);

  void SetCore(iAutomationCore& core) { mCore = &core; }
  void SetMachines(iAutomationMachines& machines) { mMachines = &machines; }

  // One run of the handler; returns the time-out of the next wait in ms.
  u32 Step(const TIMECODE_EVENTS& events, bool timedOut);

  // A session was opened: the next locate or start re-applies the rate.
  void SessionOpened() { mForceRate = true; }
  // 0 or 6 (no state above drop-in); the caller refuses it outside a session.
  ERRVAL SetMasterState(u32 state, u32 originatorTag);
  // Writing or drop-in becomes read.
  void EndWriting();
  ERRVAL SetSessionRate(u32 rate, u32 originatorTag);
  void SetSessionOffset(TIMECODE_STATUS offset, u32 originatorTag);
  ERRVAL SetDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out, u32 originatorTag);
  ERRVAL SetDropInEnable(bool enable, u32 originatorTag);
  ERRVAL SetFlywheelCompensation(s32 frames, u32 originatorTag);
  void SetSafeMode(bool safe, u32 originatorTag);
  // The stored settings at power-up (no notification, nothing saved).
  void TakeStoredSettings(s32 frames, bool safe);

  u32 GetMasterState() const { return mMasterState; }
  bool IsRunning() const { return mRunning; }
  bool IsRateMatched() const { return mRateMatch; }
  TIMECODE_STATUS GetTimecode() const { return mTimecode; }
  u8 GetRateCode() const { return mRateCode; }
  s32 GetPosition() const { return mPosition; }
  s32 GetFrame() const { return mFrame; }
  s32 GetDayEndTicks() const { return mDayEndTicks; }
  TIMECODE_CONVERSION GetMtcConversion() const { return mMtc; }
  TIMECODE_CONVERSION GetSessionConversion() const { return mSession; }
  TIMECODE_STATUS GetSessionOffset() const { return mOffset; }
  u32 GetSessionRate() const { return mSessionRate; }
  // The session offset in frames of the session's rate.
  s32 GetOffsetFrames() const { return mOffsetFrames; }
  // A time code a user entered as a position: normalised through the session rate, then
  // counted with the received rate from the offset (a time before it in the next day).
  // False at or past the day's last minute.
  bool UserTimeToTicks(TIMECODE_STATUS time, s32* ticks) const;

 private:
  enum FLYWHEEL_PHASE : u32 { kPhaseStill = 0, kPhaseBack = 1, kPhaseForward = 2 };

  // The flywheel start check for a new time while not running; true when time code starts.
  bool mStartCheck();
  void mStart(s32 frames);
  void mResetFlywheel();
  void mLocate(TIMECODE_STATUS time);
  void mStop(s32 frame);
  void mApplyRate();
  void mChangeMasterState(u32 state);
  void mSetPositionFrame(s32 frame);
  s32 mTicks(s32 frame) const;
  s32 mFromOffset(s32 frame) const;
  void mNotifyDropInTimes(u32 originatorTag);

  iAutomationCore* mCore;
  iAutomationMachines* mMachines;

  TIMECODE_CONVERSION mMtc;
  TIMECODE_CONVERSION mSession;
  u32 mMasterState = AUTOMATION_STOP;
  u8 mSafeMode = 0;
  s32 mCompensation = 0;

  TIMECODE_STATUS mTimecode = 0;  // current
  s32 mFrame = 0;
  TIMECODE_STATUS mFullFrameTime = 0;
  TIMECODE_STATUS mTimeInWork = 0;
  u8 mReceivedCode = MTC_RATE_CODE_NONE;
  u8 mRateCode = MTC_RATE_CODE_NONE;  // the code the MTC pair is set for
  u32 mSessionRate = TIMECODE_RATE_30;
  u8 mExpectedCode = 3;

  // Flywheel.
  s32 mLastFlywheelFrame = 0;
  u32 mPhase = kPhaseStill;
  u32 mStalls = 0;
  u32 mAdvances = 0;

  TIMECODE_STATUS mOffset = 0;
  s32 mOffsetFrames = 0;
  s32 mPosition = 0;
  s32 mLastPosition = 0;
  s32 mDayLength;
  s32 mDayMinusMinute;
  s32 mDayEndTicks;

  TIMECODE_STATUS mDropIn = 0;
  TIMECODE_STATUS mDropOut = 0;
  s32 mDropInFrame = 0;
  s32 mDropOutFrame = 0;
  bool mDropInEnable = false;

  bool mRunning = false;
  bool mStartRequested = false;
  bool mRateMatch = false;
  bool mFirstFrameDone = false;
  bool mForceRate = false;
  bool mFullFramePending = false;
  bool mStateChanged = false;
};
