/*
 * Drives the V-Page: fader strips and a joystick attached, through the panel model, to the V-Page
 * slots of the current unit and partition. Redraw attaches every slot and paints labels and
 * levels. Fader turns a fader position into a parameter value, either coarse over the full range
 * or fine around a stored base in mFine. Tick scans the slots round-robin from mPosition and shows
 * at most one changed slot per call. mActive gates the notifications that come through Signal,
 * while PageSignal always handles them; mDrawn gates Fader and Tick.
 */
#include "remote/ui/cVPage.h"

#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/FaderFormulas.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cJoystickElement.h"
#include "uisupport/cDRAVuserInterface.h"

namespace {

// A slot is reset to its centre value only when this bit is set in its flags.
constexpr u32 RESET_FLAG = 1u << 4;
constexpr u8 DRAW = 1;

}  // namespace

void cVPage::Create() {
  // Leaves the page undrawn with no machine, so Fader and Tick do nothing until Redraw.
  mActive = false;
  mDrawn = false;
  mMachine = -1;
  mPosition = 0;
  mTicks = 0;
}

void cVPage::Enter(bool fromVPageMode) {
  mActive = true;
  // Coming from another V-Page mode, the strips stay as they are drawn; Exit skips clearing in the
  // same case.
  if (!fromVPageMode) Redraw();
}

void cVPage::Exit(bool toVPageMode) {
  if (toVPageMode) return;
  mActive = false;
  Clear();
  // With -1, the next machine-change notification redraws whichever machine it names.
  mMachine = -1;
}

bool cVPage::mFineOn() {
  const PANEL_MACHINE_RECORD* record = mPanel.CurrentMachineRecord();
  return record != nullptr && record->fineAdjust != 0;
}

void cVPage::mAttachJoystick() {
  mJoystick.Attach(mTitle, &mPanel.Record(VPAGE_SLOT_X), &mPanel.Record(VPAGE_SLOT_Y));
}

void cVPage::Redraw(const char* title) {
  mTitle = title;
  DSP_UNIT_ID unit;
  u32 partition;
  // Slots are attached only when the panel has a current unit and partition; the strips are drawn
  // either way, empty where a slot is not attached.
  if (mPanel.CurrentPair(&unit, &partition)) {
    for (u32 slot = 0; slot < VPAGE_SLOTS; ++slot) {
      mPanel.AttachVPageSlot(false, unit, partition, slot);
    }
  }
  for (u32 fader = 0; fader < VPAGE_FADERS; ++fader) DrawStrip(fader, 0);
  mPanel.FaderStrip().Redraw();
  mAttachJoystick();
  mDrawn = true;
}

void cVPage::Clear() {
  mDrawn = false;
  mPanel.DetachAll(VPAGE_SLOTS);
}

void cVPage::mLevel(u32 fader, u8 flag) {
  const PARAMETER_SNAPSHOT slot = SnapshotAttachment(mPanel.Record(fader));
  cFaderStrip& strip = mPanel.FaderStrip();
  if (!slot.attached) {
    strip.SetLevel(static_cast<u8>(fader), 0, 0, flag);
  } else if (mFineOn()) {
    // In fine mode the bar stands at FADER_CENTRE of FADER_TRAVEL whatever the value is.
    strip.SetLevel(static_cast<u8>(fader), FADER_CENTRE, FADER_TRAVEL, flag);
  } else {
    // Coarse level is the value's offset within its range; for example, value 30 in the range -10
    // to 90 gives level 40 of 100.
    strip.SetLevel(static_cast<u8>(fader), slot.value - slot.minimum, slot.maximum - slot.minimum,
                   flag);
  }
}

void cVPage::DrawStrip(u32 fader, u8 flag) {
  const PARAMETER_SNAPSHOT slot = SnapshotAttachment(mPanel.Record(fader));
  cFaderStrip& strip = mPanel.FaderStrip();
  strip.SetLabel1(static_cast<u8>(fader), slot.attached ? slot.shortName : "");
  strip.SetLabel2(static_cast<u8>(fader), slot.attached ? slot.shortDisplay : "");
  // In fine mode the current value is stored as the base that FineFaderValue works from.
  if (slot.attached && mFineOn()) mFine[fader] = slot.value;
  mLevel(fader, flag);
}

void cVPage::Key(const LINK_RECEIVED_RECORD& record) {
  if (record.data[0] != REMOTE_KEY) return;
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  if (key == KEY_JOYSTICK_LOCK && pressed) mJoystick.ToggleLock();
  // Fine adjust toggles on the release of its key, not on the press.
  if (key == KEY_FINE_ADJUST && !pressed) ToggleFine();
  if (IsFaderTouch(key)) {
    const u32 fader = key - KEY_FADER_TOUCH_FIRST;
    // Releasing a fader touch while fine adjust is held resets that fader.
    if (!pressed && mPanel.HeldKey() == KEY_FINE_ADJUST) ResetFader(fader);
    mPanel.StatusLine().ShowParameter(mPanel.Record(fader));
  }
}

void cVPage::ToggleFine() {
  const bool on = !mFineOn();
  mPanel.SetFineAdjust(on);
  mPanel.SetStatusText(on ? "Fader Fine Adjust Enabled" : "Fader Fine Adjust Disabled");
  for (u32 fader = 0; fader < VPAGE_FADERS; ++fader) DrawStrip(fader, 0);
  mPanel.FaderStrip().Redraw();
}

void cVPage::ResetFader(u32 fader) {
  // Nothing is reset while the algorithm ID is -1, or for a fader index past the strips.
  if (fader >= VPAGE_FADERS || mPanel.CurrentAlgorithmID() == -1) return;
  ParameterAttachmentStructure& record = mPanel.Record(fader);
  const PARAMETER_SNAPSHOT slot = SnapshotAttachment(record);
  if (!slot.attached || (slot.flags & RESET_FLAG) == 0) return;
  mPanel.Core().AdjustLinearParameter(&record, slot.centreValue, true);
}

int cVPage::Fader(const LINK_RECEIVED_RECORD& record) {
  const u32 fader = record.data[1];
  // -1 means the record was not used: the page is not drawn, the record is no fader record, the
  // index is out of range, the slot is empty or the value did not change.
  if (!mDrawn || record.data[0] != REMOTE_FADER || fader >= VPAGE_FADERS) return -1;
  ParameterAttachmentStructure& slotRecord = mPanel.Record(fader);
  const PARAMETER_SNAPSHOT slot = SnapshotAttachment(slotRecord);
  if (!slot.attached) return -1;
  const u32 position = record.data[2];
  const s32 value = mFineOn() ? FineFaderValue(mFine[fader], position, slot.minimum, slot.maximum)
                              : CoarseFaderValue(position, slot.minimum, slot.maximum);
  // An unchanged value sends nothing to the core.
  if (value == slot.value) return -1;
  mPanel.Core().AdjustLinearParameter(&slotRecord, static_cast<s16>(value), false);
  return 0;
}

void cVPage::Signal(const cAsyncMsg& message) {
  if (mActive) mHandle(message, false);
}

void cVPage::PageSignal(const cAsyncMsg& message) { mHandle(message, true); }

void cVPage::mHandle(const cAsyncMsg& message, bool page) {
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
      mMachine = -1;
      mPanel.SetFineAdjust(false);
      Redraw(mTitle);
      break;
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      if (!mPanel.IsCurrentMachine(change.unit, change.partition)) break;
      // Only a notification through Signal turns fine adjust off on a program load; through
      // PageSignal the page is redrawn with fine adjust kept.
      if (!page && change.mode == PROGRAM_CHANGE_LOAD) mPanel.SetFineAdjust(false);
      Redraw(mTitle);
      break;
    }
    case ASYNC_SOFT_ROW_CHANGE: {
      const auto& change = static_cast<const cAsyncMachineMsg&>(message);
      // The slot is attached again first; slots X and Y drive the joystick, other slots below
      // VPAGE_FADERS redraw their strip, and the rest are only attached.
      mPanel.AttachVPageSlot(true, change.unit, change.partition, change.value);
      if (change.value == VPAGE_SLOT_X || change.value == VPAGE_SLOT_Y) {
        mAttachJoystick();
      } else if (change.value < VPAGE_FADERS) {
        DrawStrip(change.value, DRAW);
      }
      break;
    }
    case ASYNC_MACHINE_CHANGE: {
      const s32 machine = static_cast<s32>(static_cast<const cAsyncValueMsg&>(message).value);
      // Signal skips a change to the machine already shown; PageSignal redraws even then.
      if (!page && machine == mMachine) break;
      mMachine = machine;
      Redraw(mTitle);
      break;
    }
    default:
      break;
  }
}

void cVPage::Tick(bool joystickEveryTick) {
  if (!mDrawn) return;
  // Every bar is sent again when something covered the strips.
  if (mPanel.TakeRedrawNeeded()) {
    for (u32 fader = 0; fader < VPAGE_FADERS; ++fader) mLevel(fader, DRAW);
  }
  bool shown = false;
  // At most one changed slot is shown per tick, and mPosition goes on from the slot after it, so
  // every slot gets a turn. For example, with 8 faders and position 6, a tick scans 6, 7, 0 and so
  // on, and stops at the first one that changed.
  for (u32 scanned = 0; scanned < VPAGE_FADERS && !shown; ++scanned) {
    const u32 fader = mPosition;
    mPosition = (mPosition + 1) % VPAGE_FADERS;
    ParameterAttachmentStructure& record = mPanel.Record(fader);
    if (!IsAttachmentHeld(record)) continue;
    // Taken before the record is read, so a write in between is seen at a later tick.
    const ATTACHMENT_CHANGE change = TakeAttachmentChange(record);
    if (!change.changed) continue;
    shown = true;
    const PARAMETER_SNAPSHOT slot = SnapshotAttachment(record);
    mPanel.FaderStrip().SetLabel2(static_cast<u8>(fader), slot.shortDisplay);
    // A change made by this driver leaves the bar alone; in fine mode a change from elsewhere
    // moves the base value instead of the bar.
    if (!change.thisDriver) {
      if (mFineOn()) {
        mFine[fader] = slot.value;
      } else {
        mLevel(fader, DRAW);
      }
    }
    if (mPanel.TouchedFader() == fader) mPanel.StatusLine().ShowParameter(record);
  }
  // Unless joystickEveryTick is set, the joystick is polled on every tick that showed no change,
  // and otherwise only once VPAGE_TICKS_BEFORE_JOYSTICK ticks in a row have shown one.
  if (!joystickEveryTick && shown && ++mTicks < VPAGE_TICKS_BEFORE_JOYSTICK) return;
  mJoystick.Poll();
  mTicks = 0;
}
