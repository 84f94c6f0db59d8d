/*
 * Runs the unit's command side. CreateUnitThreads makes the events, the mutex and both threads.
 * The unit thread initialises the card, signals readiness and then dispatches its message ring.
 * While the background thread partitions and restores the card, mRestoring makes partition
 * commands wait in mHeldCommands. They are routed in arrival order once it clears. On exit,
 * mDrainRing completes whatever is still queued or held. The destructor stops the unit thread
 * before the background thread, then deletes the partitions and the sync objects.
 */
#include "DRAV/Unit/cDSPunit.h"

#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/interface/cCommand.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

namespace {
constexpr u32 kThreadStartWaitMs = 4000;
constexpr u32 kUnitReadyWaitMs = 45000;
// Only bits 0 to 2 are kept, so a value of 0x0D is stored and sent as 5.
constexpr u8 kLedBits = 7;
}  // namespace

cDSPunit::cDSPunit(cDRAV* drav, u32 index, const FENN_UNIT_ENTRY* unitEntry,
                   iFennocStandard* card, u32 baseAddressNormal, u32 baseAddressDouble,
                   iAlgorithmAutomation* automation)
    : mDRAV(drav),
      mIndex(index),
      mUnitEntry(unitEntry),
      mCard(card),
      mAutomation(automation),
      mBaseAddress{baseAddressNormal, baseAddressDouble} {
  // The mixer is attached at construction, so it is ready before either thread starts and before
  // mInitialiseCard calls its Init.
  mMixer.Attach(index, card, drav->GetCMIXdatabase(), drav->GetRelinkFlag());
}

cDSPunit::~cDSPunit() {
  if (mUnitThreadBlock.IsLaunched()) {
    // With a full ring the exit flag ends the thread once it has worked through it.
    if (!mUnitThreadBlock.PostCorvathThreadMessage(kMsgExit, 0)) {
      ErrorMessage(ERRVAL_UNIT_QUEUE_FULL, "Shutdown");
      mUnitThreadBlock.SetCorvathThreadFlags(kFlagExit);
    }
    // The unit thread routes commands into the partitions, so it must have ended before
    // mDeletePartitions runs below.
    WaitForCorvathThreadEnd(&mUnitThreadBlock, CORVATH_INFINITE);
  }
  if (mBackgroundThreadBlock.IsLaunched()) {
    // The background thread reads mExit only between jobs, so a partitioning or save in progress
    // finishes before the thread ends.
    mExit = 1;
    SetCorvathEvent(mBackgroundWakeEvent);
    WaitForCorvathThreadEnd(&mBackgroundThreadBlock, CORVATH_INFINITE);
  }
  // Both threads have ended at this point, so nothing else can reach the partitions while they are
  // deleted.
  mDeletePartitions();
  for (void* event : {mInitDoneEvent, mPartitionStartedEvent, mLoadDoneEvent,
                      mBackgroundWakeEvent, mRestoreDoneEvent, mCommandDoneEvent})
    if (event != nullptr) DeleteCorvathEvent(event);
  if (mUnitMutex != nullptr) DeleteCorvathMutex(mUnitMutex);
}

ERRVAL cDSPunit::CreateUnitThreads() {
  // Only missing objects are created, so a second call after a partial failure reuses what the
  // first one made.
  for (void** event : {&mInitDoneEvent, &mPartitionStartedEvent, &mLoadDoneEvent,
                       &mBackgroundWakeEvent, &mRestoreDoneEvent, &mCommandDoneEvent})
    if (*event == nullptr) *event = CreateCorvathEvent();
  if (mUnitMutex == nullptr) mUnitMutex = CreateCorvathMutex();
  // Because of short-circuit evaluation, mPartitions.Init runs only when every event and the mutex
  // exist.
  const bool made = mInitDoneEvent != nullptr && mPartitionStartedEvent != nullptr &&
                    mLoadDoneEvent != nullptr && mBackgroundWakeEvent != nullptr &&
                    mRestoreDoneEvent != nullptr && mCommandDoneEvent != nullptr &&
                    mUnitMutex != nullptr && mPartitions.Init();
  if (!made) {
    ErrorMessage(ERRVAL_SYNC_OBJECT, "Creating Corvath Event");
    return ERRVAL_SYNC_OBJECT;
  }
  // One temporary event serves as the startup signal of both threads, which are launched and
  // waited for one after the other.
  void* started = CreateCorvathEvent();
  if (started == nullptr) {
    ErrorMessage(ERRVAL_SYNC_OBJECT, "Creating Corvath Event");
    return ERRVAL_SYNC_OBJECT;
  }
  ERRVAL result = 0;
  if (!mUnitThreadBlock.LaunchCorvathThread(&cDSPunit::UnitThread, this,
                                            CORVATH_PRIORITY_ABOVE_NORMAL, started,
                                            "Unit Thread")) {
    ErrorMessage(ERRVAL_TIMED_OUT, "Booting thread");
    result = ERRVAL_TIMED_OUT;
  } else if (!WaitForCorvathEvent(started, kThreadStartWaitMs)) {
    ErrorMessage(ERRVAL_TIMED_OUT, "Waiting for thread startup");
    result = ERRVAL_TIMED_OUT;
  }
  // The background thread is launched only when the unit thread started within 4000 ms; a thread
  // already launched is stopped by the destructor.
  if (result != 0) {
    ErrorMessage(result, "Creating Corvath Event");
  } else if (!mBackgroundThreadBlock.LaunchCorvathThread(&cDSPunit::BackgroundThread, this,
                                                         CORVATH_PRIORITY_NORMAL, started,
                                                         "Unit Background Thread")) {
    ErrorMessage(ERRVAL_TIMED_OUT, "Booting background thread");
    result = ERRVAL_TIMED_OUT;
  } else if (!WaitForCorvathEvent(started, kThreadStartWaitMs)) {
    ErrorMessage(ERRVAL_TIMED_OUT, "Waiting for background thread startup");
    result = ERRVAL_TIMED_OUT;
  }
  DeleteCorvathEvent(started);
  return result;
}

ERRVAL cDSPunit::WaitForUnitReady() {
  // A missing event or a wait longer than 45000 ms overwrites the status with a timeout; otherwise
  // the status is the one the unit thread stored before signalling.
  if (mInitDoneEvent == nullptr || !WaitForCorvathEvent(mInitDoneEvent, kUnitReadyWaitMs))
    mCardStatus = ERRVAL_TIMED_OUT;
  return mCardStatus;
}

bool cDSPunit::PostUnitCommand(cCommand* command) {
  // TARGET_UNIT goes to mRunUnitCommand; every other target is treated as a partition command.
  const u16 id = command->target == TARGET_UNIT ? kMsgUnitCommand : kMsgPartitionCommand;
  // The command pointer travels as the message value and is cast back in mUnitThread.
  return mUnitThreadBlock.PostCorvathThreadMessage(id, reinterpret_cast<std::uintptr_t>(command));
}

bool cDSPunit::PostToPartitionAt(u32 position, cCommand* command) {
  return mPartitions.PostAt(position, command);
}

void cDSPunit::SignalSampleRateChange() {
  if (!mUnitThreadBlock.PostCorvathThreadMessage(kMsgRateChange, 0))
    ErrorMessage(ERRVAL_UNIT_QUEUE_FULL, "SignalSampleRateChange");
}

void cDSPunit::RequestMute(u32 reasons, bool set) {
  mMixer.RequestMute(reasons, kAllMixerChannels, set);
}

void cDSPunit::SetLedValue(u8 value) {
  mLedValue = value & kLedBits;
  mSendLed();
}

void cDSPunit::mSendLed() { mDRAV->GetCMIXdatabase()->SetLED(mIndex, mLedValue.load()); }

void cDSPunit::UnitThread(void* unit) {
  // Static entry point for the thread library: it forwards to the member loop and then ends the
  // thread.
  static_cast<cDSPunit*>(unit)->mUnitThread();
  cCorvathThreadBlock::ExitCorvathThread();
}

// The card initialisation: the first error is logged and becomes the card status.
ERRVAL cDSPunit::mInitialiseCard() {
  // Steps run in a fixed order (mixer, boot diagnostics, audio kernel) and stop at the first
  // failure, whose code is returned.
  ERRVAL result = mMixer.Init();
  if (result != 0) {
    ErrorMessage(result, "Mixer Init");
    return result;
  }
  result = mCard->RunBootDiagnostics(mIndex);
  if (result != 0) {
    ErrorMessage(result, "Failed boot diags");
    return result;
  }
  result = mCard->InitAudioKernel(mIndex);
  if (result != 0) ErrorMessage(result, "Audio Kernel Init");
  return result;
}

void cDSPunit::mUnitThread() {
  // The status is stored before mInitDoneEvent is set, so WaitForUnitReady never reads it early.
  mCardStatus = mInitialiseCard();
  // The unit runs at the speed of the card's mixer until a restore sets it.
  mDoubleSpeed = mCard->GetDoublespeedMixer() ? 1 : 0;
  SetCorvathEvent(mInitDoneEvent);
  for (;;) {
    u16 id = 0;
    std::uintptr_t value = 0;
    u32 flags = 0;
    const bool message =
        mUnitThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags, CORVATH_INFINITE);
    // A failed wait dispatches nothing, but the exit flag below is still checked.
    if (!message) id = kMsgNone;
    cCommand* command = reinterpret_cast<cCommand*>(value);
    switch (id) {
      case kMsgUnitCommand:
        mRunUnitCommand(command);
        break;
      case kMsgPartitionCommand:
        mRunPartitionCommand(command);
        break;
      case kMsgRateChange:
        mPartitions.ForEach([](iUnitPartition& partition, u32) { partition.SignalRateChange(); });
        break;
      case kMsgExit:
        // An exit message ends the loop only after queued and held commands have been completed.
        mDrainRing();
        return;
      default:
        break;
    }
    // kFlagExit is set by the destructor when the exit message could not be queued, and it is
    // checked after every message.
    if ((flags & kFlagExit) != 0) {
      mDrainRing();
      return;
    }
    // Held commands are released after each pass once no restore runs; mPartition sets
    // kFlagReleaseHeld after clearing mRestoring, so they go on without waiting for another
    // command.
    if (!mRestoring.load()) mReleaseHeldCommands();
  }
}

void cDSPunit::mRunPartitionCommand(cCommand* command) {
  // Behind held commands a command waits too, so they all go on in arrival order.
  if (mRestoring.load() || !mHeldCommands.empty()) {
    mHeldCommands.push_back(command);
    return;
  }
  // The command is completed here only when routing yields a result.
  if (auto result = mPartitions.RouteByTag(command)) CompleteCommand(command, *result);
}

void cDSPunit::mReleaseHeldCommands() {
  // Swapping first leaves mHeldCommands empty, so later commands are routed directly instead of
  // being held behind an already released list.
  std::vector<cCommand*> held;
  held.swap(mHeldCommands);
  for (cCommand* command : held)
    if (auto result = mPartitions.RouteByTag(command)) CompleteCommand(command, *result);
}

// Completes the commands still queued or held when the thread ends.
void cDSPunit::mDrainRing() {
  // Held commands go first, so they keep their place ahead of the ones still in the ring.
  mReleaseHeldCommands();
  u16 id = 0;
  std::uintptr_t value = 0;
  u32 flags = 0;
  // A timeout of 0 takes only what is already queued and never blocks.
  while (mUnitThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags, 0)) {
    cCommand* command = reinterpret_cast<cCommand*>(value);
    // Unit commands are no longer run during shutdown; each is completed with
    // ERRVAL_UNKNOWN_TARGET.
    if (id == kMsgUnitCommand) CompleteCommand(command, ERRVAL_UNKNOWN_TARGET);
    // Partition commands are still routed; one held here because a restore runs is released on the
    // next line, since mReleaseHeldCommands does not check mRestoring.
    if (id == kMsgPartitionCommand) mRunPartitionCommand(command);
    mReleaseHeldCommands();
  }
}
