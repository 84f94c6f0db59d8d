#pragma once
// The user interface of one hardware remote (link 0 on COM1, link 1 on COM2). It owns the
// serial link, the link monitor, the link sender and the screens (panel model and screen
// root), and runs three threads: the command thread hands the remote's records to the
// screens, the display thread handles the queued core notifications one per 20 ms tick and
// refreshes the screen, the meter thread polls meters and the running timecode. Every
// Signal* call of the core only queues a copy of the notification.
#include "foundation/CorvathThread.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/bridge/cFirmwareCheck.h"
#include "remote/bridge/cSignalList.h"
#include "remote/bridge/iRemoteScreens.h"
#include "remote/link/PelloranId.h"
#include "remote/link/cLinkMonitor.h"
#include "remote/link/cLinkSender.h"
#include "remote/link/cSerialLink.h"
#include "remote/link/cSystemMessageHandler.h"
#include "remote/link/iLinkHost.h"
#include "remote/ui/iPanelPoster.h"
#include "uisupport/cDRAVuserInterface.h"

#include <atomic>
#include <memory>
#include <string>

struct _fennconfig_;

constexpr u32 REMOTE_DISPLAY_TICK_MS = 20;
constexpr u32 REMOTE_METER_TICK_MS = 80;
// While timecode is locked the screen is refreshed every 5th display tick.
constexpr u32 REMOTE_LOCKED_REFRESH_TICKS = 5;
// The keep-alive goes out every 12th display tick (240 ms).
constexpr u32 REMOTE_KEEP_ALIVE_TICKS = 12;
constexpr u32 REMOTE_KEEP_ALIVE_MS = REMOTE_KEEP_ALIVE_TICKS * REMOTE_DISPLAY_TICK_MS;
// After this many display ticks in which nothing happened (no notification, no record from
// the remote, no attachment write, nothing sent by the refresh) the display thread sleeps
// until one of those wakes it, or the keep-alive is due.
constexpr u32 REMOTE_QUIET_TICKS_BEFORE_IDLE = 12;

constexpr const char* REMOTE_NOTICE_HARDWARE = "ERROR - Hardware Initialization Failure!";
constexpr const char* REMOTE_NOTICE_NO_CORE = "ERROR - Control System Startup Failure!";
constexpr const char* REMOTE_NOTICE_FIRMWARE =
    "Vexil2 firmware needs updating! Please power cycle the Orvex to perform update.";

// What a test or a later user interface may choose; the defaults are the real ones.
struct REMOTE_BRIDGE_OPTIONS {
  REMOTE_SCREENS_FACTORY screens;  // empty: MakeRemoteScreens
  u32 watchdogPeriodMs = LINK_WATCHDOG_PERIOD_MS;
  u32 firmwareWaitMs = REMOTE_FIRMWARE_WAIT_MS;
};

class cRemoteBridge : public cDRAVuserInterface, public iLinkHost, public iPanelPoster {
 public:
  // startupError: the ERRVAL with which the core's Startup ended; hardwareOk: 0 when the
  // host found the hardware faulty. *result (when given) receives the screens' build result
  // (0). Nothing is sent and no thread runs until Start.
  cRemoteBridge(PELLORANID link, iDRAVcommandInterface* core, const _fennconfig_* cardConfiguration,
                ERRVAL startupError, ERRVAL* result, int hardwareOk,
                const REMOTE_BRIDGE_OPTIONS& options = {});
  // Stops, disconnects from the core and frees every queued notification.
  ~cRemoteBridge() override;

  // Attaches to the core (the link-up does it too when it is not attached); the connected flag.
  bool ConnectToDRAV();
  // Starts the command, display and meter threads, the serial link and the link monitor;
  // -1 at the first that fails (what started keeps running until Stop).
  ERRVAL Start();
  // Why Start could not open the serial port ("cannot open DEVICE: REASON"); empty when
  // it opened or was not tried.
  const std::string& LinkOpenProblem() const { return mSerialLink.OpenProblem(); }
  // Ends every thread and releases every poster still waiting; 0. Returns promptly also
  // while a link-up waits for the remote's firmware version.
  ERRVAL Stop();
  // The remote left the line (the host saw the far end of its line closed): the link goes
  // down at once, so whatever comes onto the line next links as at first contact. Any thread.
  void LineDropped() { mLinkMonitor.NoteLineDropped(); }

  // The core's console text is not shown on the remote.
  ERRVAL Stdout(const char* text) override;
  int LocalPrintf(const char* format, ...) override;

  // ---- notifications from the core: each queues one message ----
  void SignalConfigurationChange(DSP_UNIT_ID unit) override;
  void SignalUnitMultipleInputChange(DSP_UNIT_ID unit, const UNIT_INPUT_REQUEST* request) override;
  void SignalUnitMultipleOutputChange(DSP_UNIT_ID unit, const UNIT_OUTPUT_REQUEST* request) override;
  void SignalProgramChange(DSP_UNIT_ID unit, u32 partition, PROGRAM_CHANGE_MODE mode, bool own,
                           bool core, u8 flag, bool failed) override;
  void SignalPartitionMute(DSP_UNIT_ID unit, u32 partition, u8 mute) override;
  void SignalSystemMute(u8 mute) override;
  void SignalTextMessage(const char* text) override;
  void SignalWordclockSource(WORD_CLOCK_SOURCE source, u8 flag) override;
  void SignalLock(u8 locked) override;
  void SignalSampleRate(SAMPLE_RATE rate) override;
  void SignalBankChange(u32 bank) override;
  void SignalAutomationBankChange(u32 bank) override;
  void SignalSoftRowChange(DSP_UNIT_ID unit, u32 partition, u32 slot) override;
  void SignalRestore(u8 started) override;
  // A floppy job's notices are queued only for the job this remote asked for: another user
  // interface's job is not this remote's to show (its refusal or its own box stays).
  void SignalFloppyFormat(u32 result, bool own) override;
  void SignalFloppyFlush(u32 result, bool own) override;
  void SignalFloppyLoad(u32 result, bool own) override;
  void SignalGlobalMix(DSP_UNIT_ID unit, u32 partition, u8 on) override;
  void SignalGlobalIO(DSP_UNIT_ID unit, u32 partition, u8 on) override;
  void SignalAutomationPending() override;
  void SignalAutomationComplete(u32 result) override;
  // With running false also restores the 20 ms refresh at once.
  void SignalAutomationRunning(u8 running, bool own) override;
  // Also stores the timecode-lock flag at once.
  void SignalTimecodeLock(u8 locked) override;
  void SignalTimecodeLocate(TIMECODE_STATUS time) override;
  void SignalSessionOffset(TIMECODE_STATUS offset) override;
  void SignalSessionTimecodeRate(TIMECODE_RATE rate) override;
  void SignalAutomationTimecodeMatch(u8 match) override;
  void SignalAutomationMasterState(AUTOMATION_MASTER_STATE state) override;
  void SignalAutomationPartitionState(DSP_UNIT_ID unit, u32 partition,
                                      PARTITION_AUTOMATION_STATE state) override;
  void SignalAutomationUndoStatus(DSP_UNIT_ID unit, u32 partition, UNDO_STATUS status) override;
  void SignalAutomationFlywheelCompensation(s32 frames) override;
  void SignalAutomationBackup(u32 result, bool own) override;
  void SignalAutomationRestore(u32 result, bool own) override;
  void SignalAutomationFloppyProgress(u32 percent, bool own) override;
  void SignalAutomationWorkingSessionName(bool own) override;
  void SignalAutomationWorkingSessionNotes(bool own) override;
  void SignalAutomationDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out, bool own) override;
  void SignalAutomationDropInEnable(u8 enable, bool own) override;
  void SignalAutomationEventLocate(DSP_UNIT_ID unit, u32 partition, u32 event, bool own) override;
  void SignalAutomationSnapshotEnable(DSP_UNIT_ID unit, u32 partition, u8 enable) override;
  // The bridge's own notification; nothing in the system calls it.
  virtual void SignalDoubleSpeed(bool doubleSpeed);

  // ---- posts of the panel model, the automation controller and the link monitor ----
  // With wait, these two return once the display thread has handled the message, except on
  // the display thread itself and while the bridge does not run. 0 when queued, else the
  // list's refusal (nothing was queued and nothing waited).
  ERRVAL mSignalMachineChange(u32 machine, u32 wait);
  ERRVAL mSignalInitializePelloran(u32 state, u32 wait);
  ERRVAL mSignalStoreModeChange(u32 on);
  ERRVAL mSignalAutomationStoreModeChange(u32 on);
  // A floppy notice of this remote's job told again (the panel model's recall at link-up).
  ERRVAL mSignalFloppyNotice(ASYNC_MSG_TYPE type, u32 value);

  // ---- iPanelPoster: the panel model's posts ----
  ERRVAL PostMachineChange(u32 machine, u32 wait) override {
    return mSignalMachineChange(machine, wait);
  }
  ERRVAL PostStoreModeChange(u32 on) override { return mSignalStoreModeChange(on); }
  ERRVAL PostAutomationStoreModeChange(u32 on) override {
    return mSignalAutomationStoreModeChange(on);
  }
  ERRVAL PostFloppyNotice(ASYNC_MSG_TYPE type, u32 value) override { return mSignalFloppyNotice(type, value); }

  // ---- iLinkHost ----
  void SetLinkState(u32 up) override;
  bool IsPanelReady() const override;
  void StoreFirmwareVersion(u8 major, u8 minor, u8 letter) override;

  PELLORANID LinkNumber() const { return mLink; }
  bool IsRunning() const { return mRunning.load() != 0; }
  bool IsTimecodeLocked() const { return mTimecodeLocked.load() != 0; }
  // Notifications queued and not yet handled (the one being handled included).
  u32 QueuedNotifications() { return mSignals.Count(); }
  // The display thread sleeps until something happens (no refresh ticks).
  bool IsDisplayIdle() const { return mDisplayIdle.load() != 0; }
  cLinkSender& LinkSender() { return mLinkSender; }
  cLinkMonitor& LinkMonitor() { return mLinkMonitor; }
  iRemoteScreens& Screens() { return *mScreens; }

 private:
  static void mCommandThreadBody(void* bridge);
  static void mDisplayThreadBody(void* bridge);
  static void mMeterThreadBody(void* bridge);
  bool mLaunch(cCorvathThreadBlock* block, void (*body)(void*), const char* name);
  void mCommandLoop();
  void mDisplayLoop();
  void mMeterLoop();

  ERRVAL mPost(cAsyncMsg* message, bool wait);
  void mHandleAsyncMessage(cAsyncMsg* message);
  int mLinkUp();
  void mLinkDown();
  void mRestartStalledLink();
  bool mWaitForDisplayWork(u32 keepAliveDue, u32 quietTicks);
  bool mDisplayTick(u32* refreshTicks);
  void mNoteDisplayActivity();
  static void mAttachmentWritten(void* bridge);
  std::string mStartupNotice();

  PELLORANID mLink;
  const _fennconfig_* mCardConfiguration;
  ERRVAL mStartupError;
  int mHardwareOk;
  std::atomic<u32> mRunning{0};  // written under the signal list's lock
  cSignalList mSignals;
  cCorvathThreadBlock mCommandThread;
  cCorvathThreadBlock mDisplayThread;
  cCorvathThreadBlock mMeterThread;
  void* mRecordsArrived;  // set by the receive queue
  void* mDisplayWake;     // set by Stop, and by any activity while the display thread idles
  std::atomic<u32> mDisplayIdle{0};      // the display thread sleeps until something happens
  std::atomic<u32> mDisplayActivity{0};  // a remote record or attachment write since the last tick
  void* mMeterWake;       // set by Stop
  cSerialLink mSerialLink;
  cLinkSender mLinkSender;
  cLinkMonitor mLinkMonitor;
  cSystemMessageHandler mSystemMessages;
  cFirmwareCheck mFirmware;
  std::unique_ptr<iRemoteScreens> mScreens;
  std::atomic<u32> mTimecodeLocked{0};
};
