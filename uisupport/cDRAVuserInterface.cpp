// Connection, command sending and meters of the user-interface base.
#include "uisupport/cDRAVuserInterface.h"

#include <vector>

#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "uisupport/cCoreAccess.h"
#include "uisupport/cSharedCommand.h"

namespace {

// Commands whose sender stopped waiting before the core completed them. Each stays alive
// here until the core has signalled its completion event, whoever sends next (or even
// after its sender is gone): the core may still write into it until then.
class cAbandonedCommands {
 public:
  cAbandonedCommands() : mMutex(CreateCorvathMutex()) {}
  void Keep(std::shared_ptr<cSharedCommand> command) {
    if (!WaitForCorvathMutex(mMutex, CORVATH_INFINITE)) {
      // Without the list the record can never be freed safely: leave it to the core.
      new std::shared_ptr<cSharedCommand>(std::move(command));
      return;
    }
    mCommands.push_back(std::move(command));
    ReleaseCorvathMutex(mMutex);
  }
  void ReleaseCompleted() {
    if (!WaitForCorvathMutex(mMutex, CORVATH_INFINITE)) return;
    std::erase_if(mCommands, [](const std::shared_ptr<cSharedCommand>& command) {
      return WaitForCorvathEvent(command->CompletionEvent(), 0);
    });
    ReleaseCorvathMutex(mMutex);
  }

 private:
  void* mMutex;
  std::vector<std::shared_ptr<cSharedCommand>> mCommands;
};

cAbandonedCommands& AbandonedCommands() {
  static cAbandonedCommands commands;
  return commands;
}

// Holds a mutex for one scope; a null mutex is never held.
class cMutexHold {
 public:
  explicit cMutexHold(void* mutex)
      : mMutex(mutex), mHeld(WaitForCorvathMutex(mutex, CORVATH_INFINITE)) {}
  ~cMutexHold() {
    if (mHeld) ReleaseCorvathMutex(mMutex);
  }
  cMutexHold(const cMutexHold&) = delete;
  cMutexHold& operator=(const cMutexHold&) = delete;

 private:
  void* mMutex;
  bool mHeld;
};

}  // namespace

cDRAVuserInterface::cDRAVuserInterface(iDRAVcommandInterface* core)
    : mMeters{},
      mMetersFetched{1, 1, 1},
      mDatabase(nullptr),
      mConnected(0),
      mCore(core),
      mClientTag(0),
      mMetersMutex(CreateCorvathMutex()),
      mCommandMutex(CreateCorvathMutex()),
      mStateMutex(CreateCorvathMutex()),
      mCallsInFlight(0),
      mCoreDetach(eCoreDetach::kNone),
      mCoreDetachEnded(CreateCorvathEvent()) {}

cDRAVuserInterface::~cDRAVuserInterface() {
  // Waits for a command still in flight (it holds the command mutex), then detaches, or
  // waits for the core's own detach of this object to end.
  DisconnectFromCommandProcessor();
  DeleteCorvathMutex(mMetersMutex);
  DeleteCorvathMutex(mCommandMutex);
  DeleteCorvathMutex(mStateMutex);
  DeleteCorvathEvent(mCoreDetachEnded);
}

// ---------------------------------------------------------------- connection

ERRVAL cDRAVuserInterface::Startup() {
  cCoreAccess access(this);
  if (!access.Core()) return ERRVAL_DRAV_UNAVAILABLE;
  if (!mMetersMutex) mMetersMutex = CreateCorvathMutex();
  if (!mCommandMutex) mCommandMutex = CreateCorvathMutex();
  return mMetersMutex && mCommandMutex ? 0 : ERRVAL_SYNC_OBJECT;
}

bool cDRAVuserInterface::ConnectToCommandProcessor() {
  cMutexHold noCommandInFlight(mCommandMutex);
  bool attached;
  u32 tag;
  {
    // In flight until the tag is taken: once attached, a core going away waits in
    // DetachFromDRAV for these calls instead of being freed under them.
    cCoreAccess access(this);
    if (!access.Core() || access.Connected()) return access.Connected();
    attached = access.Core()->AttachUI(this);
    // The first connection's tag stays this user interface's own: the core names the owner
    // of a floppy job by it, and the job stays its own across a disconnection.
    tag = !attached ? 0 : access.ClientTag() != 0 ? access.ClientTag() : access.Core()->CreateTag();
  }
  cStateLock lock(this);
  // A core that detached itself meanwhile has cleared the pointer: stay unconnected.
  mConnected = attached && mCore != nullptr;
  if (mConnected) mClientTag = tag;
  return mConnected != 0;
}

bool cDRAVuserInterface::DisconnectFromCommandProcessor() {
  cMutexHold noCommandInFlight(mCommandMutex);
  bool detachRefused = false;
  {
    // In flight until DetachUI returns: a core going away waits for it in DetachFromDRAV
    // instead of being freed under it.
    cCoreAccess access(this);
    if (access.Connected()) {
      {
        cStateLock lock(this);
        mConnected = 0;
      }
      detachRefused = !access.Core()->DetachUI(this);
    }
  }
  mAwaitCoreDetach(detachRefused);
  cStateLock lock(this);
  mDatabase = nullptr;
  return true;
}

// The caller may free this object next, so a DetachFromDRAV of the core that is running,
// or about to run, must end first. It is about to run when the core refused DetachUI while
// this object still holds the database pointer: only DetachUI and DetachFromDRAV clear
// it, so the core, on its way out, has taken this object off its list already.
void cDRAVuserInterface::mAwaitCoreDetach(bool detachRefused) {
  for (;;) {
    {
      cStateLock lock(this);
      const bool pending =
          mCoreDetach == eCoreDetach::kRunning ||
          (detachRefused && mCoreDetach == eCoreDetach::kNone && mDatabase != nullptr);
      if (!pending) return;
    }
    WaitForCorvathEvent(mCoreDetachEnded, CORVATH_INFINITE);
  }
}

bool cDRAVuserInterface::GetConnectionStatus() {
  cStateLock lock(this);
  return mConnected != 0;
}

ERRVAL cDRAVuserInterface::GetRunnableStatus() {
  cCoreAccess access(this);
  return access.Core() ? access.Core()->GetRunnableStatus() : ERRVAL_DRAV_UNAVAILABLE;
}

ERRVAL cDRAVuserInterface::DeleteDRAV() {
  iDRAVcommandInterface* core;
  {
    cStateLock lock(this);
    core = mCore;
  }
  if (!core) return ERRVAL_DRAV_UNAVAILABLE;
  // Not counted as in flight: the core detaches this object (DetachFromDRAV, which waits
  // for the calls in flight) while it is destroyed.
  core->DeleteDRAV();
  return 0;
}

u32 cDRAVuserInterface::GetClientTag() {
  cStateLock lock(this);
  return mClientTag;
}

void cDRAVuserInterface::DetachFromDRAV() {
  void* ended = mCoreDetachEnded;
  {
    cStateLock lock(this);
    mCore = nullptr;
    mConnected = 0;
    mDatabase = nullptr;
    mCoreDetach = eCoreDetach::kRunning;
  }
  // No call into the core starts from now on; the core goes away once those still in
  // flight have returned.
  for (u32 calls = mCallsInFlight.load(); calls != 0; calls = mCallsInFlight.load())
    mCallsInFlight.wait(calls);
  {
    cStateLock lock(this);
    mCoreDetach = eCoreDetach::kEnded;
  }
  // A disconnecting thread may free this object from here on: only the handle, copied
  // before, is used (a handle that has been closed is simply not found).
  SetCorvathEvent(ended);
}

void cDRAVuserInterface::mEndCoreCall() {
  if (mCallsInFlight.fetch_sub(1) == 1) mCallsInFlight.notify_all();
}

void cDRAVuserInterface::SetSystemDatabase(iDRAVsystemDatabase* database) {
  cStateLock lock(this);
  mDatabase = database;
}

// ---------------------------------------------------------------- commands

ERRVAL cDRAVuserInterface::SendCommand(const std::shared_ptr<cSharedCommand>& command, bool) {
  cCommand* record = command->Record();
  ERRVAL result;
  {
    cMutexHold oneAtATime(mCommandMutex);
    AbandonedCommands().ReleaseCompleted();
    bool queued;
    {
      cCoreAccess access(this);
      if (!access.Core() || !access.Connected()) {
        result = ERRVAL_DRAV_UNAVAILABLE;
      } else if (!command->CompletionEvent()) {
        result = ERRVAL_SYNC_OBJECT;
      } else {
        queued =
            access.Core()->QueueCommand(record, command->CompletionEvent(), access.ClientTag());
        result = queued ? 0 : ERRVAL_COMMAND_QUEUE_FULL;
      }
    }
    if (result == 0) {
      if (WaitForCorvathEvent(command->CompletionEvent(), record->timeout)) {
        result = record->result;
      } else {
        result = ERRVAL_TIMED_OUT;
        AbandonedCommands().Keep(command);
      }
    }
  }
  if (result != 0) mLogFailure(result, record->code);
  return result;
}

void cDRAVuserInterface::mLogFailure(ERRVAL result, COMMAND code) {
  cCoreAccess access(this);
  ErrorMessage(result, "%s", access.Core() ? access.Core()->GetCommandString(code) : "");
}

void cDRAVuserInterface::BroadcastText(const char* text) {
  cCoreAccess access(this);
  if (access.Core() && text) access.Core()->BroadcastText(text);
}

bool cDRAVuserInterface::FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) {
  cCoreAccess access(this);
  return access.Core() ? access.Core()->FetchTimecode(time, rate) : false;
}

// ---------------------------------------------------------------- meters

void cDRAVuserInterface::GrabMeters() { WaitForCorvathMutex(mMetersMutex, CORVATH_INFINITE); }

void cDRAVuserInterface::FreeMeters() { ReleaseCorvathMutex(mMetersMutex); }

METER_BUFFER* cDRAVuserInterface::MeterRecord(DSP_UNIT_ID unit) {
  return unit < kMeterUnits ? &mMeters[unit] : nullptr;
}

u8* cDRAVuserInterface::MeterFetchedMark(DSP_UNIT_ID unit) {
  return unit < kMeterUnits ? &mMetersFetched[unit] : nullptr;
}

bool cDRAVuserInterface::FetchMeters(DSP_UNIT_ID unit, METER_BUFFER* meters) {
  if (unit >= kMeterUnits || !meters) return false;
  {
    cStateLock lock(this);
    if (!mCore) return false;
  }
  cMutexHold hold(mMetersMutex);
  *meters = mMeters[unit];
  mMetersFetched[unit] = 1;
  return true;
}
