/*
 * Routes every incoming record, notification and periodic call to the shared frame parts, the
 * panel model and the current mode. A key goes through a fixed chain: the panel's key preparation,
 * the compare rule, any pending mode switch, the soft-key window, the mode-key logic and then the
 * current mode, with the mute keys acted on at release. Three remote timers gate that chain. A
 * mode switch made while the mode timer runs is parked in mPendingMode, and a later soft key
 * inside the soft-key window is held in mSavedSoftKey. Compare changes are spaced by the compare
 * timer. mModifierUsed carries state from a press to a later release, so a key used as a modifier
 * does not also act on its own.
 */
#include "remote/ui/cScreenRoot.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/link/cLinkMonitor.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/cCompareBanner.h"
#include "uisupport/cDRAVuserInterface.h"

namespace {

// The keys that switch modes (and, held, choose machines with a digit).
bool IsModeKey(u8 key) {
  // KEY_LAST_MODE to KEY_MACHINE is a range, so every key code between those two counts as a mode
  // key.
  return key == KEY_PROGRAM || key == KEY_REGISTER || (key >= KEY_LAST_MODE && key <= KEY_MACHINE);
}

// Copies only the first three bytes (kind, key, state) and sets length 3; a non-zero length is
// what marks a saved record as present.
LINK_RECEIVED_RECORD CopyKey(const LINK_RECEIVED_RECORD& record) {
  LINK_RECEIVED_RECORD copy{};
  for (u32 i = 0; i < 3; ++i) copy.data[i] = record.data[i];
  copy.length = 3;
  return copy;
}

}  // namespace

cScreenRoot::cScreenRoot(cLinkSender* sender, cPanelModel& panel, cLinkMonitor* monitor,
                         iRegisterStore& registers, u32 cardUnitCount)
    : mSender(sender),
      mPanel(panel),
      mMonitor(monitor),
      mModeTimer(sender, TIMER_MODE_SWITCH),
      mSoftKeyTimer(sender, TIMER_SOFT_KEY),
      mCompareTimer(sender, TIMER_COMPARE),
      mStatusBar(sender, panel),
      mJoystick(sender, panel),
      mProgramLine(sender, panel),
      mMuteLamps(sender, panel),
      mMeterPoller(sender, panel),
      mVPage(panel, mJoystick) {
  if (mMonitor != nullptr) mMonitor->SetKeepAliveFlag(false);
  const REMOTE_UI_CONTEXT context{sender, &panel, &mJoystick, &panel, &mVPage, cardUnitCount};
  mModes[MODE_PROGRAM] = std::make_unique<cProgramMode>(context);
  mModes[MODE_REGISTER] = std::make_unique<cRegisterMode>(context, registers);
  mModes[MODE_EDIT] = std::make_unique<cEditMode>(context);
  mModes[MODE_CONTROL] = std::make_unique<cControlMode>(context);
  mModes[MODE_MACHINE] = std::make_unique<cMachineMode>(context);
  // Undone in the destructor before LeaveScreens, so the panel is not left pointing at the root's
  // joystick element.
  mPanel.SetJoystickControl(&mJoystick);
}

cScreenRoot::~cScreenRoot() {
  mPanel.SetJoystickControl(nullptr);
  LeaveScreens();
}

// ---- link ----

void cScreenRoot::ResetLink() {
  // The pointers are dropped without calling Exit on the current mode, unlike LeaveScreens.
  mCurrent = nullptr;
  mPendingMode = nullptr;
  mModifierUsed = false;
  mPendingRecord = LINK_RECEIVED_RECORD{};
  mSavedSoftKey = LINK_RECEIVED_RECORD{};
}

int cScreenRoot::CreateScreens() {
  mModeTimer.Create();
  mSoftKeyTimer.Create();
  mCompareTimer.Create();
  mStatusBar.CreatePart();
  mJoystick.CreatePart();
  mProgramLine.CreatePart();
  mMuteLamps.CreatePart();
  mMeterPoller.CreatePart();
  // Every mode is created before the first switch, which goes through SwitchMode and so also
  // starts the mode timer when it is not already running.
  for (auto& mode : mModes) mode->Create();
  mJoystick.InitJoystickDisplay();
  mPanel.InitStatusLine();
  SwitchMode(mModes[MODE_PROGRAM].get(), nullptr);
  // Set after the switch; KEY_LAST_MODE returns to this mode until Program, Register or Store
  // choose again.
  mLastProgramOrRegister = mModes[MODE_PROGRAM].get();
  return 0;
}

void cScreenRoot::LeaveScreens() {
  // nullptr is passed as the next mode, because no mode follows.
  if (mCurrent != nullptr) mCurrent->Exit(nullptr);
  mCurrent = nullptr;
  mPendingMode = nullptr;
}

// ---- records ----

void cScreenRoot::DispatchRecord(const LINK_RECEIVED_RECORD& record) {
  const u8 kind = record.data[0];
  // A timer's expiry is no user activity: it never wakes the backlight nor is swallowed.
  if (kind != REMOTE_TIMER_EXPIRED && mMonitor != nullptr && mMonitor->NoteUserActivity()) return;
  // An open message box takes records before any mode does; when it uses one, the panel's held key
  // is cleared too.
  if (mPanel.MessageBox().OnKey(record) != 0) {
    mPanel.ClearHeldKey();
    return;
  }
  switch (kind) {
    case REMOTE_KEY:
      mOnKey(record);
      break;
    case REMOTE_FADER:
      if (mCurrent != nullptr) mCurrent->OnFader(record);
      break;
    case REMOTE_JOYSTICK:
      // The joystick goes to the text editor first, and to the mode only when the editor does not
      // use it; while the joystick is locked neither gets it, but the joystick element receives
      // every joystick record.
      if (!mJoystick.IsLocked() && mPanel.TextEditor().OnJoystick(record) == 0 &&
          mCurrent != nullptr) {
        mCurrent->OnJoystick(record);
      }
      mJoystick.OnJoystick(record);
      break;
    case REMOTE_TIMER_EXPIRED:
      mOnTimer(record);
      break;
    case REMOTE_KEYBOARD_KEY:
      if (mCurrent != nullptr) mCurrent->OnKeyboardKey(record, 0);
      break;
    default:
      break;
  }
}

void cScreenRoot::mOnKey(const LINK_RECEIVED_RECORD& record) {
  // A non-zero answer from PrepareKey ends the key here, before compare, mode switches or soft
  // keys.
  if (mPanel.PrepareKey(record) != 0) return;
  if (mCompareRule(record)) return;
  const u8 key = record.data[1];
  // Any non-mode key stops the mode timer early and performs the parked switch first, so the key
  // itself reaches the new mode.
  if (mPendingMode != nullptr && !IsModeKey(key)) {
    mModeTimer.Stop();
    mPerformPendingSwitch();
  }
  if (mSoftKeyWindow(record)) return;
  // handled is set when the mode logic switched the mode or cleared a used modifier, and the
  // current mode receives it as its handled argument.
  u32 handled = 0;
  if (mModeKeys(record, &handled)) return;
  if (mCurrent != nullptr) mCurrent->OnKey(record, handled);
  mAfterMode(record);
}

// Compare follows the compare key at most once a second; while compare is on, other keys are
// consumed unless another key is held.
bool cScreenRoot::mCompareRule(const LINK_RECEIVED_RECORD& record) {
  const u8 key = record.data[1];
  const u8 held = mPanel.HeldKey();
  // While some key other than compare is held, the compare rule does not apply, so keys pass even
  // with compare on.
  if (held != 0 && held != KEY_COMPARE) return false;
  // With compare on, every other key is consumed here.
  if (key != KEY_COMPARE) return mPanel.CurrentPartitionCompareMode();
  // A compare key inside the window only restarts the timer; mOnTimer settles the state at expiry
  // by comparing the held key with the compare mode.
  if (mCompareTimer.IsRunning()) {
    mCompareTimer.Start();
    return true;
  }
  mCompareTimer.Start();
  // A press turns compare on and a release turns it off.
  mSetCompare(record.data[2] == KEY_PRESSED);
  return true;
}

void cScreenRoot::mSetCompare(bool on) { mPanel.CompareBanner().SetCompare(on); }

bool cScreenRoot::mSoftKeyWindow(const LINK_RECEIVED_RECORD& record) {
  const u8 key = record.data[1];
  // Any non-soft key first delivers a soft key still held back, so that key is not lost behind the
  // new one.
  if (key < KEY_SOFT_FIRST || key >= KEY_SOFT_CANCEL) {
    mDeliverSavedSoftKey();
    return false;
  }
  // Soft-key releases are consumed here and never reach a mode.
  if (record.data[2] != KEY_PRESSED) return true;
  // A press with no window open is offered at once and opens the window. For example, press A is
  // offered; press B inside the window is held and the window restarts; press B again inside it is
  // offered at once and the window stops. If the window runs out instead, mOnTimer delivers the
  // held B.
  if (!mSoftKeyTimer.IsRunning()) {
    mSoftKeyTimer.Start();
    mSavedSoftKey = LINK_RECEIVED_RECORD{};
    return mOfferSoftKey(record) != 0;
  }
  if (mSavedSoftKey.length != 0 && mSavedSoftKey.data[1] == key) {
    mSoftKeyTimer.Stop();
    mSavedSoftKey = LINK_RECEIVED_RECORD{};
    return mOfferSoftKey(record) != 0;
  }
  // A different soft key replaces the held one and restarts the window.
  mSavedSoftKey = CopyKey(record);
  mSoftKeyTimer.Start();
  return true;
}

u32 cScreenRoot::mOfferSoftKey(const LINK_RECEIVED_RECORD& record) {
  // The index counts from the first soft key, so KEY_SOFT_FIRST gives index 0.
  return mPanel.OptionRows().OnSoftKey(record.data[2], record.data[1] - KEY_SOFT_FIRST);
}

void cScreenRoot::mDeliverSavedSoftKey() {
  if (mSavedSoftKey.length == 0) return;
  const LINK_RECEIVED_RECORD saved = mSavedSoftKey;
  // The held key is cleared before it is offered, so the offer cannot find it still held.
  mSavedSoftKey = LINK_RECEIVED_RECORD{};
  // A held soft key that the option rows do not take goes to the current mode, with handled 0.
  if (mOfferSoftKey(saved) == 0 && mCurrent != nullptr) mCurrent->OnKey(saved, 0);
}

bool cScreenRoot::mModeKeys(const LINK_RECEIVED_RECORD& record, u32* handled) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  const u8 held = mPanel.HeldKey();
  // A digit pressed while a different key is held selects a machine; KEY_DIGIT_1 gives machine 0.
  if (pressed && IsMachineDigit(key) && held != 0 && held != key) {
    const s32 machine = key - KEY_DIGIT_1;
    if (held == KEY_MACHINE_MUTE) {
      // An out-of-range machine is ignored but still marks the modifier as used, so releasing the
      // mute key then does not toggle the current machine.
      if (static_cast<u32>(machine) < mPanel.MachineCount()) mPanel.ToggleMachineMute(machine);
      mModifierUsed = true;
      return true;
    }
    if (IsModeKey(held)) {
      // mModifierUsed makes the later release of Edit, Control or Machine go no further; a Program
      // or Register release still switches the mode.
      mPanel.SelectMachine(machine, 1, true);
      mModifierUsed = true;
      return true;
    }
  }
  // Presses never switch modes here; mode switches happen on release.
  if (pressed) {
    // The first press after a modifier was used clears the flag and is reported to the mode as
    // handled.
    if (mModifierUsed) {
      mModifierUsed = false;
      *handled = 1;
    }
    // Touching a fader while fine adjust is held marks the modifier, so the release of fine adjust
    // is consumed below.
    if (IsFaderTouch(key) && held == KEY_FINE_ADJUST) mModifierUsed = true;
    return false;
  }
  cModeBase* target = nullptr;
  switch (key) {
    case KEY_PROGRAM:
    case KEY_REGISTER:
      target = mModes[key == KEY_PROGRAM ? MODE_PROGRAM : MODE_REGISTER].get();
      mLastProgramOrRegister = target;
      *handled = SwitchMode(target, &record);
      return false;
    case KEY_LAST_MODE:
      *handled = SwitchMode(mLastProgramOrRegister, &record);
      return false;
    case KEY_STORE:
      // Store does nothing while the current algorithm ID is -1; otherwise it switches to Register
      // mode and drops any modifier state.
      if (mPanel.CurrentAlgorithmID() == -1) return false;
      mLastProgramOrRegister = mModes[MODE_REGISTER].get();
      mModifierUsed = false;
      *handled = SwitchMode(mLastProgramOrRegister, &record);
      return false;
    case KEY_EDIT:
    case KEY_CONTROL:
    case KEY_MACHINE:
      // A mode key that was used as a machine-select modifier is consumed on release instead of
      // switching the mode.
      if (mModifierUsed) {
        mModifierUsed = false;
        return true;
      }
      target = mModes[key == KEY_EDIT ? MODE_EDIT : key == KEY_CONTROL ? MODE_CONTROL : MODE_MACHINE]
                   .get();
      *handled = SwitchMode(target, &record);
      return false;
    case KEY_FINE_ADJUST:
      if (!mModifierUsed) return false;
      mModifierUsed = false;
      return true;
    default:
      return false;
  }
}

void cScreenRoot::mAfterMode(const LINK_RECEIVED_RECORD& record) {
  // Only releases reach these toggles, and only after the mode has seen the key.
  if (record.data[2] != KEY_RELEASED) return;
  if (record.data[1] == KEY_MACHINE_MUTE) {
    // The mute key on its own toggles the current machine; after a digit under it, that machine's
    // mute was toggled already.
    if (!mModifierUsed) mPanel.ToggleCurrentMachineMute();
    mModifierUsed = false;
  } else if (record.data[1] == KEY_ALL_MUTE) {
    mPanel.ToggleSystemMute();
  }
}

// ---- mode switches ----

u32 cScreenRoot::SwitchMode(cRemoteMode* mode, const LINK_RECEIVED_RECORD* record) {
  // Asking for the current mode returns 0 and leaves any pending switch as it was.
  if (mode == nullptr || mode == mCurrent) return 0;
  // While the mode timer runs, the newest request replaces any pending one, and its key record is
  // kept to replay to the new mode.
  if (mModeTimer.IsRunning()) {
    mPendingMode = mode;
    mPendingRecord = record != nullptr ? CopyKey(*record) : LINK_RECEIVED_RECORD{};
    return 1;
  }
  // The timer starts before the switch, so any further switch within its span waits.
  mModeTimer.Start();
  mSwitchNow(mode);
  return 1;
}

void cScreenRoot::mSwitchNow(cRemoteMode* mode) {
  cRemoteMode* previous = mCurrent;
  if (previous != nullptr) previous->Exit(mode);
  mCurrent = mode;
  mode->Enter(previous);
}

void cScreenRoot::mPerformPendingSwitch() {
  if (mPendingMode == nullptr) return;
  cRemoteMode* mode = mPendingMode;
  const LINK_RECEIVED_RECORD record = mPendingRecord;
  mPendingMode = nullptr;
  // switched tells the replayed key's OnKey whether this call changed the mode.
  const u32 switched = mode != mCurrent ? 1 : 0;
  if (switched != 0) mSwitchNow(mode);
  // A pending switch made without a record replays nothing.
  if (record.length != 0) mCurrent->OnKey(record, switched);
}

// ---- timers ----

void cScreenRoot::mOnTimer(const LINK_RECEIVED_RECORD& record) {
  // The panel takes timer records first; only those it does not use reach the root's timers, and
  // then the current mode.
  if (mPanel.OnTimer(record) != 0) return;
  if (mModeTimer.IsExpiry(record)) {
    mModeTimer.Stop();
    mPerformPendingSwitch();
    return;
  }
  if (mSoftKeyTimer.IsExpiry(record)) {
    mSoftKeyTimer.Stop();
    mDeliverSavedSoftKey();
    return;
  }
  if (mCompareTimer.IsExpiry(record)) {
    mCompareTimer.Stop();
    const bool held = mPanel.HeldKey() == KEY_COMPARE;
    const bool on = mPanel.CurrentPartitionCompareMode();
    // Compare is made to follow the compare key at expiry. For example, a press and release within
    // one window leaves compare on with the key up, so it is turned off here and the window starts
    // again.
    if (held != on) {
      mSetCompare(held);
      mCompareTimer.Start();
    }
    return;
  }
  if (mCurrent != nullptr) mCurrent->OnTimer(record);
}

// ---- display and meter threads ----

void cScreenRoot::DispatchSignal(const cAsyncMsg& message) {
  // Every frame part and every mode get each notification, not only the current mode.
  mPanel.OnSignal(message);
  mPanel.CompareBanner().OnSignal(message);
  mMuteLamps.OnFrameSignal(message);
  mProgramLine.OnFrameSignal(message);
  mStatusBar.OnFrameSignal(message);
  mJoystick.OnFrameSignal(message);
  for (auto& mode : mModes) mode->OnSignal(message);
}

void cScreenRoot::Tick() {
  if (mCurrent != nullptr) mCurrent->OnTick();
}

int cScreenRoot::PollMeters() {
  // Answers -1 and polls nothing until the panel model is ready.
  if (!mPanel.IsReady()) return -1;
  mMeterPoller.Poll();
  return 0;
}

int cScreenRoot::ShowTimecode() {
  if (!mPanel.IsReady()) return -1;
  TIMECODE_STATUS time;
  TIMECODE_RATE rate;
  // When FetchTimecode fails, the status line keeps the timecode it showed before.
  if (mPanel.Core().FetchTimecode(&time, &rate)) mPanel.StatusLine().SetTimecode(time);
  return 0;
}
