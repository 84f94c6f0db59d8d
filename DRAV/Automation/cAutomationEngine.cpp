/*
 * Runs automation on one frame thread that MIDI threads feed. Start makes the wake and mode-change
 * events and the axis mutex, launches the thread, waits for it to signal, and then starts MIDI
 * with the engine as its sink. MIDI callbacks only store packed times and flags in atomics and set
 * the wake event. In session mode the thread steps the time axis under the axis mutex and
 * publishes its state to atomics that FetchTimecode and the getters read without locking.
 * Command-thread settings take the same mutex, and mode changes are handed to the thread and
 * waited for.
 */
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Automation/cAutomationEngineAxisLock.h"

#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "foundation/CorvathLog.h"

#include "platform/enums/Errval.h"

namespace {
constexpr u32 kTimeBits = 32;

// The rate code goes above bit 32 and the time code in the low 32 bits, so both pass in one atomic
// store.
u64 PackTime(u8 rateCode, TIMECODE_STATUS time) {
  return (static_cast<u64>(rateCode) << kTimeBits) | time;
}
u8 RateOf(u64 packed) { return static_cast<u8>(packed >> kTimeBits); }
TIMECODE_STATUS TimeOf(u64 packed) { return static_cast<TIMECODE_STATUS>(packed); }
}  // namespace

// Until Start and LoadLibrary run, the axis works through a link with no core and with no
// machines.
cAutomationEngine::cAutomationEngine()
    : mMirror(mRecords), mCoreLink(nullptr), mCore(&mCoreLink), mAxis(mCoreLink, mNoMachines) {}

cAutomationEngine::~cAutomationEngine() {
  // The thread is ended before the events and mutex it uses are deleted.
  Stop();
  for (void* handle : {mWakeEvent, mModeChangeDone}) {
    if (handle != nullptr) DeleteCorvathEvent(handle);
  }
  if (mAxisLock != nullptr) DeleteCorvathMutex(mAxisLock);
}

ERRVAL cAutomationEngine::Start(cDRAV* owner, iMIDIparser* midi) {
  // The link is filled before the generic Start, which points mCore, the library link and the axis
  // at it.
  mCoreLink = cAutomationCoreLink(owner);
  mLibraryLink.SetPresetLibrary(owner->GetPresetLibrary());
  return Start(&mCoreLink, midi, owner);
}

ERRVAL cAutomationEngine::Start(iAutomationCore* core, iMIDIparser* midi, cDRAV* owner) {
  mCore = core;
  mLibraryLink.SetCore(core);
  mAxis.SetCore(*core);
  mMidi = midi;
  mMirror.SetParser(midi);
  mWakeEvent = CreateCorvathEvent();
  mModeChangeDone = CreateCorvathEvent();
  mAxisLock = CreateCorvathMutex();
  // The handles must exist before the thread starts, because it waits on the wake event at once;
  // on failure, the ones already made are left for the destructor.
  if (mWakeEvent == nullptr || mModeChangeDone == nullptr || mAxisLock == nullptr)
    return ERRVAL_SYNC_OBJECT;

  void* started = CreateCorvathEvent();
  if (started == nullptr) return ERRVAL_SYNC_OBJECT;
  if (!mFrameBlock.LaunchCorvathThread(&cAutomationEngine::FrameThread, this,
                                       CORVATH_PRIORITY_HIGHEST, started, "Frame Thread")) {
    DeleteCorvathEvent(started);
    ErrorMessage(ERRVAL_TIMED_OUT, "Booting frame thread\n");
    return ERRVAL_TIMED_OUT;
  }
  // A thread that launched but did not signal within 5000 ms still counts as a failure; Stop ends
  // it later, since it is launched.
  const bool up = WaitForCorvathEvent(started, kThreadStartWaitMs);
  DeleteCorvathEvent(started);
  if (!up) {
    ErrorMessage(ERRVAL_TIMED_OUT, "Waiting for frame thread startup\n");
    return ERRVAL_TIMED_OUT;
  }
  if (!mRecords.CreateLocks()) return ERRVAL_SYNC_OBJECT;
  if (midi != nullptr) {
    const ERRVAL result = midi->Start(this, owner);
    if (result != 0) return result;
    mMidiStarted = true;
  }
  // The thread starts with the suspended handler and does nothing until it takes this first mode,
  // which is mode 1 unless the mode has been changed.
  mRequestModeChange();
  return 0;
}

void cAutomationEngine::Stop() {
  // MIDI is stopped first so no callback wakes the thread while it ends; clearing the activation
  // event stops the records from setting the wake event.
  if (mMidiStarted) {
    mMidi->Stop();
    mMidiStarted = false;
  }
  mRecords.SetActivationEvent(nullptr);
  if (mFrameBlock.IsLaunched()) {
    mExit = true;
    SetCorvathEvent(mWakeEvent);
    WaitForCorvathThreadEnd(&mFrameBlock, CORVATH_INFINITE);
  }
}

ERRVAL cAutomationEngine::LoadLibrary(const char* systemDrive, const char* writeableDrive) {
  mLibrary.MakeFolders(systemDrive, writeableDrive);
  // Build's error returns before the axis is given the set.
  const ERRVAL err = mMachineSet.Build({mCore, &mRecords, mLibrary.GetTempFolder()}, mCore->UnitCount());
  if (err != 0) return err;
  {
    // The axis switches to the machines under its lock, because the frame thread may be stepping
    // it.
    cAxisLock lock(mAxisLock);
    mAxis.SetMachines(mMachineSet);
  }
  return mLibrary.LoadBanks();
}

ERRVAL cAutomationEngine::CheckProgramReference(u32 bank, u32 program) {
  // With no session open, nothing refers to session registers, so the answer is 0.
  return mEnabled.load() ? mMachineSet.CheckReferences(bank, program, false) : 0;
}

ERRVAL cAutomationEngine::CheckBankReference(u32 bank) {
  return mEnabled.load() ? mMachineSet.CheckReferences(bank, 0, true) : 0;
}

ERRVAL cAutomationEngine::RewriteProgramReferences(u32 bank, u32 program, u32 unit, u32 partition) {
  return mEnabled.load() ? mMachineSet.RewriteReferences(bank, program, unit, partition) : 0;
}

bool cAutomationEngine::FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) const {
  *rate = static_cast<TIMECODE_RATE>(mRateCode.load());
  if (!mEnabled.load()) {
    *time = 0;
    return false;
  }
  *time = mTimecode.load();
  return mRunning.load();
}

void cAutomationEngine::mPublish() {
  // Atomic copies let readers skip the axis lock.
  mMasterState = mAxis.GetMasterState();
  mTimecode = mAxis.GetTimecode();
  mRateCode = mAxis.GetRateCode();
  mRunning = mAxis.IsRunning();
}

void cAutomationEngine::mWake() {
  // Does nothing before Start has made the event.
  if (mWakeEvent != nullptr) SetCorvathEvent(mWakeEvent);
}

void cAutomationEngine::mRequestModeChange() {
  // Before the thread runs, nothing would set mModeChangeDone, so this returns. Otherwise the
  // caller blocks until the thread takes the mode, so the frame thread itself must never call
  // this.
  if (!mFrameBlock.IsLaunched()) return;
  mModeChange = true;
  SetCorvathEvent(mWakeEvent);
  WaitForCorvathEvent(mModeChangeDone, CORVATH_INFINITE);
}

void cAutomationEngine::FrameThread(void* engine) {
  static_cast<cAutomationEngine*>(engine)->mFrameThread();
}

void cAutomationEngine::mFrameThread() {
  u32 timeout = CORVATH_INFINITE;
  u32 handler = kModeSuspended;
  for (;;) {
    // In session mode, a timeout tells the axis that its wait ran out; in MIDI mode it paces the
    // 30 ms mirror passes.
    bool timedOut = !WaitForCorvathEvent(mWakeEvent, timeout);
    if (mExit.load()) break;
    // exchange clears the request as it is taken, so each request is handled once.
    if (mModeChange.exchange(false)) {
      handler = mMode.load();
      timeout = handler == kModeMidi ? kMidiPassMs : CORVATH_INFINITE;
      // Only the mirror sleeps for want of an active machine; in session mode a wake
      // without a time-code event would restart the axis's silence and settle waits.
      mRecords.SetActivationEvent(handler == kModeMidi ? mWakeEvent : nullptr);
      // A mode change does not count as a timeout for the first step in the new mode.
      timedOut = false;
      SetCorvathEvent(mModeChangeDone);
    }
    // In mode 2 neither branch runs and the timeout stays infinite, so the thread wakes only for a
    // mode change or exit.
    if (handler == kModeSession) {
      cAxisLock lock(mAxisLock);
      const TIMECODE_EVENTS events = mTakeEvents();
      const u32 wait = mAxis.Step(events, timedOut);
      // The axis decides how long the thread sleeps next.
      timeout = wait == cTimecodeAxis::kWaitForever ? CORVATH_INFINITE : wait;
      mPublish();
    } else if (handler == kModeMidi) {
      mMirror.Run();
      // Only an active machine has anything to mirror; with none the thread sleeps until a
      // machine becomes active (the records set the wake event then).
      timeout = mRecords.AnyActive() ? kMidiPassMs : CORVATH_INFINITE;
    }
  }
}

TIMECODE_EVENTS cAutomationEngine::mTakeEvents() {
  TIMECODE_EVENTS events{};
  // Each flag is cleared as it is read. mTakeTime writes the slot before the flag, so a flag seen
  // set comes with its own time or a later one.
  events.fullFrame = mFullFrameFlag.exchange(false);
  const u64 full = mFullFrameTime.load();
  events.fullFrameRate = RateOf(full);
  events.fullFrameTime = TimeOf(full);
  events.quarterFrame = mQuarterFrameFlag.exchange(false);
  const u64 quarter = mQuarterFrameTime.load();
  events.quarterFrameRate = RateOf(quarter);
  events.quarterFrameTime = TimeOf(quarter);
  events.frameTick = mFrameTickFlag.exchange(false);
  events.syncLost = mSyncLostFlag.exchange(false);
  return events;
}

void cAutomationEngine::SetEnabled(bool enabled, u32 originatorTag) {
  {
    cAxisLock lock(mAxisLock);
    // The enabled flag and SessionOpened change under the axis lock, so a frame step never sees
    // them half done.
    mEnabled = enabled;
    if (enabled) mAxis.SessionOpened();
  }
  // The thread takes the new mode before the database, registers, user interfaces and units hear
  // of it.
  mMode = enabled ? kModeSession : kModeMidi;
  mRequestModeChange();
  mCore->Database()->SetTimecodeAutomationEnabled(enabled);
  mCore->UseSessionRegisters(enabled);
  mCore->Notify(RESPONSE_AUTOMATION_RUNNING, enabled ? 1 : 0, originatorTag);
  // Units are marked automated only if the mode is still session at this point.
  mCore->SetUnitsAutomated(mMode.load() == kModeSession);
}

void cAutomationEngine::Suspend() {
  // When already suspended, no second handshake is made.
  if (mMode.load() == kModeSuspended) return;
  mMode = kModeSuspended;
  // Clearing mEnabled makes the MIDI time callbacks drop their input.
  mEnabled = false;
  mRequestModeChange();
}

ERRVAL cAutomationEngine::SetMasterState(u32 state, u32 originatorTag) {
  // Outside a session, the state is refused with ERRVAL_NO_SESSION.
  if (!mEnabled.load()) return ERRVAL_NO_SESSION;
  ERRVAL result = 0;
  {
    cAxisLock lock(mAxisLock);
    result = mAxis.SetMasterState(state, originatorTag);
    mPublish();
  }
  // The wake comes after the lock is released, so the thread can step with the new state without
  // blocking on it.
  mWake();
  return result;
}

ERRVAL cAutomationEngine::SetSessionRate(u32 rate, u32 originatorTag) {
  // Axis settings hold the axis lock, so they never interleave with a frame-thread step.
  cAxisLock lock(mAxisLock);
  return mAxis.SetSessionRate(rate, originatorTag);
}

void cAutomationEngine::SetSessionOffset(TIMECODE_STATUS offset, u32 originatorTag) {
  cAxisLock lock(mAxisLock);
  mAxis.SetSessionOffset(offset, originatorTag);
}

ERRVAL cAutomationEngine::SetDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out,
                                         u32 originatorTag) {
  cAxisLock lock(mAxisLock);
  return mAxis.SetDropInTimes(in, out, originatorTag);
}

ERRVAL cAutomationEngine::SetDropInEnable(bool enable, u32 originatorTag) {
  cAxisLock lock(mAxisLock);
  const ERRVAL result = mAxis.SetDropInEnable(enable, originatorTag);
  // Published as a master state change is, so readers see its effect at once.
  mPublish();
  return result;
}

ERRVAL cAutomationEngine::SetFlywheelCompensation(s32 frames, u32 originatorTag) {
  cAxisLock lock(mAxisLock);
  return mAxis.SetFlywheelCompensation(frames, originatorTag);
}

void cAutomationEngine::SetSafeMode(bool safe, u32 originatorTag) {
  cAxisLock lock(mAxisLock);
  mAxis.SetSafeMode(safe, originatorTag);
}

void cAutomationEngine::TakeStoredSettings(s32 frames, bool safe) {
  cAxisLock lock(mAxisLock);
  mAxis.TakeStoredSettings(frames, safe);
}

void cAutomationEngine::mTakeTime(std::atomic<u64>& slot, std::atomic<bool>& flag, u8 rateCode,
                                  TIMECODE_STATUS time) {
  // With no session open, or a time outside the rate code's ranges, the input is dropped without
  // waking the thread.
  if (!mEnabled.load() || !IsValidMtcTime(time, rateCode)) return;
  slot = PackTime(rateCode, time);
  // A quarter-frame tick still pending is dropped once a new time arrives.
  mFrameTickFlag = false;
  flag = true;
  mWake();
}

void cAutomationEngine::FullFrame(u8 rateCode, TIMECODE_STATUS time) {
  mTakeTime(mFullFrameTime, mFullFrameFlag, rateCode, time);
}

void cAutomationEngine::QuarterFrameTime(u8 rateCode, TIMECODE_STATUS time) {
  mTakeTime(mQuarterFrameTime, mQuarterFrameFlag, rateCode, time);
}

void cAutomationEngine::QuarterFrameTick() {
  // Ticks and sync loss are ignored outside a session.
  if (!mEnabled.load()) return;
  mFrameTickFlag = true;
  mWake();
}

void cAutomationEngine::SyncLost() {
  if (!mEnabled.load()) return;
  mSyncLostFlag = true;
  mWake();
}

void cAutomationEngine::ProgramChange(u32 channel, u32 bank, u32 program) {
  // MIDI program and control changes reach the mirror only in mode 1.
  if (mMode.load() != kModeMidi) return;
  mMirror.ProgramChange(channel, bank, program);
}

void cAutomationEngine::ControlChange(u32 channel, u32 controller, u32 value) {
  if (mMode.load() != kModeMidi) return;
  mMirror.ControlChange(channel, controller, value);
}
