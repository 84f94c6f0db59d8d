#include "remote/bridge/cRemoteBridge.h"

#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

cRemoteBridge::cRemoteBridge(PELLORANID link, iDRAVcommandInterface* core,
                             const _fennconfig_* cardConfiguration, ERRVAL startupError,
                             ERRVAL* result, int hardwareOk, const REMOTE_BRIDGE_OPTIONS& options)
    : cDRAVuserInterface(core),
      mLink(link),
      mCardConfiguration(cardConfiguration),
      mStartupError(startupError),
      mHardwareOk(hardwareOk),
      mRecordsArrived(CreateCorvathEvent()),
      mDisplayWake(CreateCorvathEvent()),
      mMeterWake(CreateCorvathEvent()),
      mSerialLink(link, mRecordsArrived),
      mLinkSender(&mSerialLink),
      mLinkMonitor(link, &mLinkSender, this, options.watchdogPeriodMs),
      mSystemMessages(&mLinkMonitor, this),
      mFirmware(options.firmwareWaitMs) {
  const REMOTE_SCREENS_CONTEXT context{this,         &mLinkSender, &mLinkMonitor, cardConfiguration,
                                       startupError, hardwareOk};
  ERRVAL built = ERRVAL_OK;
  if (options.screens) mScreens = options.screens(context);
  if (mScreens == nullptr) {
    if (options.screens) built = ERRVAL_NO_MEMORY;
    mScreens = MakeRemoteScreens(context);
  }
  if (result != nullptr) *result = built;
}

// The screens go before the list: leaving its mode, a screen may still post (without
// waiting), and the list frees what is left.
cRemoteBridge::~cRemoteBridge() {
  Stop();
  // The core keeps a detached user interface's attachments: the screens give back every
  // record they hold before the core is left.
  if (mScreens->IsReady()) {
    mScreens->SetReady(false);
    mScreens->LeaveScreens();
  }
  if (GetConnectionStatus()) DisconnectFromCommandProcessor();
  mScreens.reset();
  DeleteCorvathEvent(mMeterWake);
  DeleteCorvathEvent(mDisplayWake);
  DeleteCorvathEvent(mRecordsArrived);
}

bool cRemoteBridge::ConnectToDRAV() {
  const bool connected = ConnectToCommandProcessor();
  Startup();
  return connected;
}

ERRVAL cRemoteBridge::Stdout(const char*) { return 0; }

int cRemoteBridge::LocalPrintf(const char*, ...) { return 0; }

bool cRemoteBridge::mLaunch(cCorvathThreadBlock* block, void (*body)(void*), const char* name) {
  void* started = CreateCorvathEvent();
  const bool launched =
      block->LaunchCorvathThread(body, this, CORVATH_PRIORITY_ABOVE_NORMAL, started, name);
  if (launched) WaitForCorvathEvent(started, 10000);
  DeleteCorvathEvent(started);
  if (!launched) ErrorMessage(ERRVAL_NO_RESOURCE, "Remote %u cannot start %s", mLink, name);
  return launched;
}

ERRVAL cRemoteBridge::Start() {
  if (IsRunning()) return ERRVAL_UNDEFINED;
  mFirmware.Allow();
  mSignals.Locked([this] { mRunning = 1; });
  WatchAttachmentWrites(mAttachmentWritten, this);
  if (!mLaunch(&mCommandThread, mCommandThreadBody, "Remote Command Thread") ||
      !mLaunch(&mDisplayThread, mDisplayThreadBody, "Remote Display Thread") ||
      !mLaunch(&mMeterThread, mMeterThreadBody, "Remote Meter Thread")) {
    return ERRVAL_UNDEFINED;
  }
  if (mSerialLink.Start(&mLinkMonitor) != 0) return ERRVAL_UNDEFINED;
  if (mLinkMonitor.Start() != 0) return ERRVAL_UNDEFINED;
  return 0;
}

// Once running is 0 no post waits any more. The display thread goes first, so that a
// link-up it runs (and the watchdog waiting for it) ends; then every poster still waiting
// for a message that will not be handled is released, and only then are the threads that
// may be such posters joined.
ERRVAL cRemoteBridge::Stop() {
  mSignals.Locked([this] { mRunning = 0; });
  UnwatchAttachmentWrites(this);
  mFirmware.Abort();
  SetCorvathEvent(mDisplayWake);
  SetCorvathEvent(mMeterWake);
  SetCorvathEvent(mRecordsArrived);
  WaitForCorvathThreadEnd(&mDisplayThread, CORVATH_INFINITE);
  mSignals.ReleaseWaiters();
  WaitForCorvathThreadEnd(&mCommandThread, CORVATH_INFINITE);
  WaitForCorvathThreadEnd(&mMeterThread, CORVATH_INFINITE);
  mLinkMonitor.Stop();
  mSerialLink.Stop();
  return 0;
}

void cRemoteBridge::mCommandThreadBody(void* bridge) {
  static_cast<cRemoteBridge*>(bridge)->mCommandLoop();
}
void cRemoteBridge::mDisplayThreadBody(void* bridge) {
  static_cast<cRemoteBridge*>(bridge)->mDisplayLoop();
}
void cRemoteBridge::mMeterThreadBody(void* bridge) {
  static_cast<cRemoteBridge*>(bridge)->mMeterLoop();
}

// Records are handled one at a time in arrival order: system messages by the handshake
// rules, whatever the screens' state; everything else by the screens.
void cRemoteBridge::mCommandLoop() {
  cReceiveQueue& received = mSerialLink.ReceiveQueue();
  while (IsRunning()) {
    if (!WaitForCorvathEvent(mRecordsArrived, CORVATH_INFINITE)) break;
    while (IsRunning() && !received.IsEmpty()) {
      const LINK_RECEIVED_RECORD record = received.Front();
      received.Pop();
      if (record.data[0] == REMOTE_SYSTEM_MESSAGE) {
        mSystemMessages.Handle(record);
      } else {
        mScreens->DispatchRecord(record);
        mNoteDisplayActivity();
      }
    }
  }
}

void cRemoteBridge::mMeterLoop() {
  u32 ticks = 0;
  while (IsRunning()) {
    WaitForCorvathEvent(mMeterWake, REMOTE_METER_TICK_MS);
    if (!IsRunning()) break;
    if (ticks == 1) {
      ticks = 0;
      mScreens->ShowTimecode();
    } else {
      ++ticks;
    }
    mScreens->PollMeters();
  }
}
