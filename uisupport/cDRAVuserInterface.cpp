// Connection, command sending and meters of the user-interface base.
#include "uisupport/cDRAVuserInterface.h"

#include <vector>

#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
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
      mStateMutex(CreateCorvathMutex()) {}

cDRAVuserInterface::~cDRAVuserInterface() {
  // Waits for a command still in flight (it holds the command mutex), then detaches.
  DisconnectFromCommandProcessor();
  DeleteCorvathMutex(mMetersMutex);
  DeleteCorvathMutex(mCommandMutex);
  DeleteCorvathMutex(mStateMutex);
}

// ---------------------------------------------------------------- connection

ERRVAL cDRAVuserInterface::Startup() {
  cCoreAccess access(this);
  if (!access.Core()) return 22;
  if (!mMetersMutex) mMetersMutex = CreateCorvathMutex();
  if (!mCommandMutex) mCommandMutex = CreateCorvathMutex();
  return mMetersMutex && mCommandMutex ? 0 : 8;
}

bool cDRAVuserInterface::ConnectToCommandProcessor() {
  cMutexHold noCommandInFlight(mCommandMutex);
  iDRAVcommandInterface* core;
  {
    cCoreAccess access(this);
    core = access.Core();
    if (!core || mConnected) return mConnected != 0;
  }
  // AttachUI takes the core's broadcast mutex, which the core holds while it calls into
  // this object: never call it under the state lock.
  bool attached = core->AttachUI(this);
  u32 tag = attached ? core->CreateTag() : 0;
  cCoreAccess access(this);
  mConnected = attached && access.Core() == core;
  if (mConnected) mClientTag = tag;
  return mConnected != 0;
}

bool cDRAVuserInterface::DisconnectFromCommandProcessor() {
  cMutexHold noCommandInFlight(mCommandMutex);
  iDRAVcommandInterface* core;
  {
    cCoreAccess access(this);
    core = mConnected ? access.Core() : nullptr;
    mConnected = 0;
  }
  if (core) core->DetachUI(this);
  cCoreAccess access(this);
  mDatabase = nullptr;
  return true;
}

bool cDRAVuserInterface::GetConnectionStatus() {
  cCoreAccess access(this);
  return mConnected != 0;
}

ERRVAL cDRAVuserInterface::GetRunnableStatus() {
  cCoreAccess access(this);
  return access.Core() ? access.Core()->GetRunnableStatus() : 22;
}

ERRVAL cDRAVuserInterface::DeleteDRAV() {
  iDRAVcommandInterface* core;
  {
    cCoreAccess access(this);
    core = access.Core();
  }
  if (!core) return 22;
  // The core detaches this object (DetachFromDRAV) while it is destroyed.
  core->DeleteDRAV();
  return 0;
}

u32 cDRAVuserInterface::GetClientTag() {
  cCoreAccess access(this);
  return mClientTag;
}

void cDRAVuserInterface::DetachFromDRAV() {
  cCoreAccess access(this);
  mCore = nullptr;
  mConnected = 0;
  mDatabase = nullptr;
}

void cDRAVuserInterface::SetSystemDatabase(iDRAVsystemDatabase* database) {
  cCoreAccess access(this);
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
      if (!access.Core() || !mConnected) {
        result = 22;
      } else if (!command->CompletionEvent()) {
        result = 8;
      } else {
        queued = access.Core()->QueueCommand(record, command->CompletionEvent(), mClientTag);
        result = queued ? 0 : 405;
      }
    }
    if (result == 0) {
      if (WaitForCorvathEvent(command->CompletionEvent(), record->timeout)) {
        result = record->result;
      } else {
        result = 25;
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
    cCoreAccess access(this);
    if (!access.Core()) return false;
  }
  cMutexHold hold(mMetersMutex);
  *meters = mMeters[unit];
  mMetersFetched[unit] = 1;
  return true;
}
