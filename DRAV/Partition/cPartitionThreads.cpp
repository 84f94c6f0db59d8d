// The partition's two threads, their messages and flag bits, and their end.
#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/Command/CommandRouting.h"
#include "DRAV/IO/cIOShell.h"
#include "DRAV/Mixer/cCardMixer.h"
#include "DRAV/Partition/cPartition.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

namespace {
// Flag bit that ends a thread whose ring was too full to take its exit message.
constexpr u32 FLAG_EXIT = 0x80000000;
// Background thread: the partition runs now, so rounds start.
constexpr u32 FLAG_ROUNDS = 0x40000000;
// How long the destructor waits for a thread that could be told to end by neither
// message nor flag.
constexpr u32 UNSIGNALLED_END_WAIT_MS = 5000;
}  // namespace

void cPartition::PartitionThread(void* partition) {
  static_cast<cPartition*>(partition)->mPartitionThread();
}

void cPartition::BackgroundThread(void* partition) {
  static_cast<cPartition*>(partition)->mBackgroundThread();
}

void cPartition::mPartitionThread() {
  for (;;) {
    u16 id = 0;
    std::uintptr_t value = 0;
    u32 flags = 0;
    const bool message = mThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags,
                                                                  CORVATH_INFINITE);
    if (message) {
      switch (id) {
        case MSG_COMMAND: {
          cCommand* command = reinterpret_cast<cCommand*>(value);
          CompleteCommand(command, ExecuteOnPartition(*this, command));
          break;
        }
        case MSG_RESET_GLOBALS:
          if (cAlgorithm* algorithm = GetRunningAlgorithm()) algorithm->ResetGlobalParams(false);
          if (mInputShell.GetShell() != nullptr) mInputShell.GetShell()->ResetGlobalParams(false);
          if (mOutputShell.GetShell() != nullptr) mOutputShell.GetShell()->ResetGlobalParams(false);
          break;
        case MSG_EXIT_MUTE:
          mExitMute();
          break;
        case MSG_SESSION_OPEN:
          mLoader->SessionOpened(*this);
          break;
        case MSG_SESSION_CLOSE:
          mLoader->SessionClosed(*this);
          break;
        case MSG_EXIT:
          mCompletePending();
          return;
        default:
          break;
      }
    }
    if ((flags & FLAG_EXIT) != 0) {
      mCompletePending();
      return;
    }
    mHandleFlags(flags);
  }
}

// One wait hands out every flag bit that was set; each is handled, in priority order.
void cPartition::mHandleFlags(u32 flags) {
  if ((flags & FLAG_STATE_CHANGE) != 0) mLoader->HandleAutomation(*this, FLAG_STATE_CHANGE);
  if ((flags & FLAG_TIMECODE_TICK) != 0 && IsAutomationRecordSet())
    mLoader->HandleAutomation(*this, FLAG_TIMECODE_TICK);
  if ((flags & FLAG_MIDI_AUTOMATION) != 0) mLoader->HandleAutomation(*this, FLAG_MIDI_AUTOMATION);
}

void cPartition::SignalAutomation(u32 flags) {
  mThreadBlock.SetCorvathThreadFlags(flags & (FLAG_TIMECODE_TICK | FLAG_MIDI_AUTOMATION |
                                              FLAG_STATE_CHANGE));
}

void cPartition::mExitMute() {
  mInputShell.Mute(MUTE_SHELL_BUS, mDescriptor[MD_INPUT_MUTE_MASK]);
  mOutputShell.Mute(MUTE_SHELL_BUS, mDescriptor[MD_OUTPUT_MUTE_MASK]);
}

// The partition goes away: every command still queued is answered at once.
void cPartition::mCompletePending() {
  u16 id = 0;
  std::uintptr_t value = 0;
  u32 flags = 0;
  while (mThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags, 0)) {
    if (id == MSG_COMMAND) CompleteCommand(reinterpret_cast<cCommand*>(value), ERRVAL_NO_PARTITION);
  }
}

void cPartition::mBackgroundThread() {
  for (;;) {
    mRounds.fetch_add(1);
    u16 id = 0;
    std::uintptr_t value = 0;
    u32 flags = 0;
    // A round of a partition that does not run does nothing, so it waits for a message (a
    // load) instead of waking every round. A running partition's rounds follow each other
    // every 20 ms, so that a change reaches the card within one round.
    const u32 wait = IsRunning() ? BACKGROUND_ROUND_MS : CORVATH_INFINITE;
    if (mBackgroundBlock.WaitForCorvathRound(&id, &value, &flags, wait)) {
      switch (id) {
        case BG_PROGRAM_LOAD:
        case BG_ALGORITHM_LOAD:
          mLoadResult.store(mLoader->RunLoad(*this, static_cast<PARTITION_LOAD_JOB>(id)));
          SetCorvathEvent(mLoadDoneEvent);
          break;
        case BG_INPUT_ASSIGNMENT:
          mApplyBusses(true);
          break;
        case BG_OUTPUT_ASSIGNMENT:
          mApplyBusses(false);
          break;
        case BG_EXIT:
          flags |= FLAG_EXIT;
          break;
        default:
          break;
      }
    }
    if ((flags & FLAG_EXIT) != 0) break;
    if (IsRunning()) mLoader->RunRound(*this);
  }
  // A load still queued is not carried out; whoever waits for it is released.
  u16 id = 0;
  std::uintptr_t value = 0;
  u32 flags = 0;
  while (mBackgroundBlock.WaitForCorvathThreadMessage(&id, &value, &flags, 0)) {
    if (id == BG_PROGRAM_LOAD || id == BG_ALGORITHM_LOAD) {
      mLoadResult.store(ERRVAL_NO_PARTITION);
      SetCorvathEvent(mLoadDoneEvent);
    }
  }
}

void cPartition::SetRunning(bool running) {
  mRunningFlag.store(running ? 1 : 0);
  if (running) mBackgroundBlock.SetCorvathThreadFlags(FLAG_ROUNDS);
}

bool cPartition::mPost(u16 message, std::uintptr_t value, const char* text) {
  if (mThreadBlock.PostCorvathThreadMessage(message, value)) return true;
  ErrorMessage(ERRVAL_PARTITION_QUEUE_FULL, "%s", text);
  return false;
}

bool cPartition::PostPartitionCommand(cCommand* command) {
  // Closing is read and the command posted as one step, so that no command lands in the
  // ring after the thread has answered what was left in it.
  WaitForCorvathMutex(mPostGate, CORVATH_INFINITE);
  const bool closing = mClosing.load() != 0;
  const bool posted = closing || mThreadBlock.PostCorvathThreadMessage(
                                     MSG_COMMAND, reinterpret_cast<std::uintptr_t>(command));
  ReleaseCorvathMutex(mPostGate);
  if (closing) CompleteCommand(command, ERRVAL_NO_PARTITION);
  return posted;
}

bool cPartition::PostResetGlobals() { return mPost(MSG_RESET_GLOBALS, 0, "ResetGlobalParams"); }
bool cPartition::PostExitMute() { return mPost(MSG_EXIT_MUTE, 0, "PartitionRequestExitMute"); }
bool cPartition::PostSessionOpen() { return mPost(MSG_SESSION_OPEN, 0, "SignalOpenSession"); }
bool cPartition::PostSessionClose() { return mPost(MSG_SESSION_CLOSE, 0, "SignalCloseSession"); }

void cPartition::SignalInputBusses(const u32 busses[UNIT_BUS_COUNT]) { mSignalBusses(true, busses); }

void cPartition::SignalOutputBusses(const u32 busses[UNIT_BUS_COUNT]) {
  mSignalBusses(false, busses);
}

// Takes the unit's bus of each of the machine's unit inputs (or outputs); the background
// thread applies them to the shell.
void cPartition::mSignalBusses(bool input, const u32 busses[UNIT_BUS_COUNT]) {
  WaitForCorvathMutex(mAssignmentLock, CORVATH_INFINITE);
  const u32 first = mDescriptor[input ? MD_FIRST_UNIT_INPUT : MD_FIRST_UNIT_OUTPUT];
  const u32 count = mDescriptor[input ? MD_UNIT_INPUT_COUNT : MD_UNIT_OUTPUT_COUNT];
  u32* assigned = input ? mInputBusses : mOutputBusses;
  for (u32 row = 0; row < count && row < SHELL_MAX_BUSSES; ++row) {
    const u32 bus = first + row < UNIT_BUS_COUNT ? busses[first + row] : UNIT_BUS_NONE;
    if (bus < SHELL_MAX_BUSSES) assigned[row] = bus;
  }
  ReleaseCorvathMutex(mAssignmentLock);
  const BACKGROUND_MESSAGE message = input ? BG_INPUT_ASSIGNMENT : BG_OUTPUT_ASSIGNMENT;
  if (!mBackgroundBlock.PostCorvathThreadMessage(message, 0))
    ErrorMessage(ERRVAL_BACKGROUND_QUEUE_FULL, input ? "SignalInputBusses" : "SignalOutputBusses");
}

// Tells a thread to end: its exit message, or, when its ring is full, the exit flag. Only
// a thread that was told is waited for without limit.
bool cPartition::mPostExit(cCorvathThreadBlock& block, u16 message, ERRVAL fullError,
                           const char* text) {
  if (!block.IsLaunched()) return false;
  bool told = block.PostCorvathThreadMessage(message, 0);
  if (!told) {
    ErrorMessage(fullError, "%s", text);
    told = block.SetCorvathThreadFlags(FLAG_EXIT);
  }
  WaitForCorvathThreadEnd(&block, told ? CORVATH_INFINITE : UNSIGNALLED_END_WAIT_MS);
  return told;
}

// The partition thread ends first: a load it is waiting for still runs on the background
// thread, so no wait of the partition thread can outlive the background thread.
void cPartition::mEndThreads() {
  if (mPostGate != nullptr) {
    WaitForCorvathMutex(mPostGate, CORVATH_INFINITE);
    mClosing.store(1);
    ReleaseCorvathMutex(mPostGate);
  }
  mPostExit(mThreadBlock, MSG_EXIT, ERRVAL_PARTITION_QUEUE_FULL, "Shutdown");
  mPostExit(mBackgroundBlock, BG_EXIT, ERRVAL_BACKGROUND_QUEUE_FULL, "Shutdown");
}
