// The command thread: takes queued commands, routes them, saves the system state and
// runs the power-up restore.
#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/Command/iCommandPartition.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/cCommand.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

// The event and tag are set before posting, since the command thread may run the command at once.
// The destructor clears mAcceptingCommands under the same gate, so nothing is posted after the
// exit message. Returns false when the gate wait fails, commands are refused or the ring is full.
bool cDRAV::QueueCommand(cCommand* command, void* event, u32 tag) {
  command->completionEvent = event;
  command->originatorTag = tag;
  if (!WaitForCorvathMutex(mQueueGate, CORVATH_INFINITE)) return false;
  const bool queued =
      mAcceptingCommands &&
      mCommandThreadBlock.PostCorvathThreadMessage(kMsgCommand,
                                                   reinterpret_cast<std::uintptr_t>(command));
  ReleaseCorvathMutex(mQueueGate);
  return queued;
}

// Goes past the gate and the command thread; returns false when no unit has this ID or the unit
// refuses the post.
bool cDRAV::QueuePartitionCommand(cCommand* command, u32 unit, u32 partition, void* event) {
  command->completionEvent = event;
  command->originatorTag = CORE_ORIGINATOR_TAG;
  // The unit looks the partition up and posts under its partition lock.
  cDSPunit* target = FindUnit(unit);
  return target != nullptr && target->PostToPartitionAt(partition, command);
}

// The save runs later on the command thread; a full ring only logs the error, and nothing is
// saved.
void cDRAV::mRequestStateSave() {
  if (!mCommandThreadBlock.PostCorvathThreadMessage(kMsgStateSave, 0))
    ErrorMessage(ERRVAL_COMMAND_QUEUE_FULL, "mRequestStateSave");
}

ERRVAL cDRAV::RestorePowerupState() {
  // A nonzero status is returned as it stands, without posting a restore.
  if (mRunnableStatus.load() != 0) return mRunnableStatus.load();
  void* done = CreateCorvathEvent();
  if (done == nullptr) return ERRVAL_NOT_CONNECTED;
  if (mCommandThreadBlock.PostCorvathThreadMessage(kMsgPowerupRestore,
                                                   reinterpret_cast<std::uintptr_t>(done))) {
    // Blocks until the event passed with the message is set, either by the restore or by the drain
    // at exit.
    WaitForCorvathEvent(done, CORVATH_INFINITE);
  } else {
    mRunnableStatus = ERRVAL_NOT_CONNECTED;
    ErrorMessage(ERRVAL_NOT_CONNECTED, "RestorePowerupState");
  }
  DeleteCorvathEvent(done);
  return mRunnableStatus.load();
}

void cDRAV::CommandThread(void* drav) {
  static_cast<cDRAV*>(drav)->mCommandThread();
  cCorvathThreadBlock::ExitCorvathThread();
}

void cDRAV::mCommandThread() {
  for (;;) {
    u16 id = 0;
    std::uintptr_t value = 0;
    u32 flags = 0;
    const bool message =
        mCommandThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags, CORVATH_INFINITE);
    if (message) {
      switch (id) {
        case kMsgCommand:
          mExecuteCommand(reinterpret_cast<cCommand*>(value));
          break;
        case kMsgStateSave:
          mSaveSystemState();
          break;
        case kMsgPowerupRestore:
          mPowerupRestore(reinterpret_cast<void*>(value), true);
          // Set once the restore has returned, whatever its outcome.
          mSystemStateReady = 1;
          break;
        case kMsgExit:
          mDrainCommandRing();
          return;
        default:
          break;
      }
    }
    // Checked after every wait, with or without a message, so the exit flag stops the loop even
    // when the exit message could not be posted.
    if ((flags & kFlagExit) != 0) {
      mDrainCommandRing();
      return;
    }
  }
}

void cDRAV::mExecuteCommand(cCommand* command) {
  // A command whose routing gives no result is not completed here.
  if (auto result = RouteCommand(*this, command)) CompleteCommand(command, *result);
}

void cDRAV::mDrainCommandRing() {
  // Nothing more is queued once the gate is closed; answer what is left rather than
  // leaving it to its sender's time-out.
  u16 id = 0;
  std::uintptr_t value = 0;
  u32 flags = 0;
  // A zero time-out returns false as soon as the ring is empty.
  while (mCommandThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags, 0)) {
    if (id == kMsgCommand) CompleteCommand(reinterpret_cast<cCommand*>(value), ERRVAL_DRAV_UNAVAILABLE);
    // Releases a waiting RestorePowerupState, which then returns the current status.
    if (id == kMsgPowerupRestore && value != 0) SetCorvathEvent(reinterpret_cast<void*>(value));
    // A change stored just before the end is still saved.
    if (id == kMsgStateSave) mSaveSystemState();
  }
}
