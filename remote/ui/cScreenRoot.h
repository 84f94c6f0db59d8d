#pragma once
// The top of the remote's screen: the five modes and the frame every mode shares. It receives
// every record from the remote that is not a system message, every queued notification and
// the display and meter threads' periodic calls; it decides in which order a record goes to
// the link monitor, the message box, the panel model and the current mode, rate-limits mode
// switches (timer 3, 500 ms) and soft keys (timer 4, 200 ms), and runs the compare key
// (timer 5, 1000 ms).
#include "remote/ui/RemoteModes.h"
#include "remote/ui/cPanelModel.h"
#include "remote/ui/cVPage.h"
#include "remote/widgets/cJoystickElement.h"
#include "remote/widgets/cMeterPoller.h"
#include "remote/widgets/cMuteLamps.h"
#include "remote/widgets/cProgramLine.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cStatusBar.h"

#include <array>
#include <memory>

class cLinkMonitor;

class cScreenRoot {
 public:
  // cardUnitCount: the unit count of the bridge's DSP-card configuration (0 without one).
  cScreenRoot(cLinkSender* sender, cPanelModel& panel, cLinkMonitor* monitor,
              iRegisterStore& registers, u32 cardUnitCount = 0);
  ~cScreenRoot();
  cScreenRoot(const cScreenRoot&) = delete;
  cScreenRoot& operator=(const cScreenRoot&) = delete;

  // Link-up: no mode, nothing pending (before the panel's objects are made).
  void ResetLink();
  // Link-up: the root's objects and the modes, the joystick initialisation, Program mode.
  int CreateScreens();
  // Link-down: the current mode is left; no mode.
  void LeaveScreens();

  // A record from the remote other than a system message (the panel model is ready).
  void DispatchRecord(const LINK_RECEIVED_RECORD& record);
  void DispatchSignal(const cAsyncMsg& message);
  void Tick();
  int PollMeters();
  int ShowTimecode();

  // 0 when the mode is current; 1 when it became current or waits for timer 3.
  u32 SwitchMode(cRemoteMode* mode, const LINK_RECEIVED_RECORD* record);
  cRemoteMode* CurrentMode() const { return mCurrent; }
  cModeBase& Mode(REMOTE_MODE_ID id) { return *mModes[id]; }
  cJoystickDisplay& JoystickDisplay() { return mJoystick; }
  cVPage& VPage() { return mVPage; }

 private:
  void mOnKey(const LINK_RECEIVED_RECORD& record);
  bool mCompareRule(const LINK_RECEIVED_RECORD& record);
  bool mSoftKeyWindow(const LINK_RECEIVED_RECORD& record);
  void mDeliverSavedSoftKey();
  u32 mOfferSoftKey(const LINK_RECEIVED_RECORD& record);
  // Step 5 of the key handling; true when the key goes no further.
  bool mModeKeys(const LINK_RECEIVED_RECORD& record, u32* handled);
  void mAfterMode(const LINK_RECEIVED_RECORD& record);
  void mOnTimer(const LINK_RECEIVED_RECORD& record);
  void mPerformPendingSwitch();
  void mSwitchNow(cRemoteMode* mode);
  void mSetCompare(bool on);

  cLinkSender* mSender;
  cPanelModel& mPanel;
  cLinkMonitor* mMonitor;
  cRemoteTimer mModeTimer;
  cRemoteTimer mSoftKeyTimer;
  cRemoteTimer mCompareTimer;
  cRemoteMode* mPendingMode = nullptr;
  LINK_RECEIVED_RECORD mPendingRecord{};
  LINK_RECEIVED_RECORD mSavedSoftKey{};  // length 0: none
  bool mModifierUsed = false;
  cRemoteMode* mCurrent = nullptr;
  cRemoteMode* mLastProgramOrRegister = nullptr;
  cStatusBar mStatusBar;
  cJoystickDisplay mJoystick;
  cProgramLine mProgramLine;
  cMuteLamps mMuteLamps;
  cMeterPoller mMeterPoller;
  cVPage mVPage;
  std::array<std::unique_ptr<cModeBase>, MODE_COUNT> mModes;
};
