/*
 * Edits the working session's setup through the core and redraws the form's fields from it.
 * ShowForm reads the offset, time-code rate, flywheel, time code, name and notes from the core and
 * draws them. Digits, steps and Enter send edits to the core, except the time-code display toggle,
 * which stays local. The drawn fields and the cached mOffset and mFlywheel change when OnSignal
 * gets the core's notifications. Digit pairs are kept by mDigits and the panel's refresh timer,
 * which EndDigits stops. mSetDisplay also switches the panel's status line between automation
 * values and a machine label.
 */
#include "remote/pages/cSessionSetupForm.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/FormKeys.h"
#include "remote/pages/TimecodeFields.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

// Passed as the first argument of every widget setter here: Create uses DRAW_LATER, and every
// later update uses DRAW.
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
// OnDigit restarts the refresh timer with this time on every digit.
constexpr u32 DIGIT_WINDOW_MS = 700;
// Highest rate value; OnStep wraps rate steps over 0 to LAST_RATE.
constexpr u32 LAST_RATE = TIMECODE_RATE_30_DROP;

}  // namespace

cSessionSetupForm::cSessionSetupForm(cLinkSender* sender, cPanelModel& panel,
                                     iTimerListener* timerListener)
    : cSessionSetupWidget(sender, OBJECT_SESSION_SETUP), mPanel(panel),
      mTimerListener(timerListener) {}

void cSessionSetupForm::Create() {
  cSessionSetupWidget::Create();
  // The cursor starts on the offset hours field without drawing, and any pending first digit is
  // dropped.
  SetField(DRAW_LATER, SETUP_FIELD_OFFSET_HOURS);
  mDigits.End();
  mShown = false;
  mDisplay = false;
  // With automation enabled the status line starts in automation mode; otherwise the status line
  // is left untouched and mDisplay stays false.
  if (mPanel.Core().TimecodeAutomationEnabled()) mSetDisplay(true);
}

void cSessionSetupForm::ShowForm() {
  cDRAVuserInterface& core = mPanel.Core();
  TIMECODE_STATUS offset = 0;
  core.GetCurrentSessionOffset(&offset);
  mShowOffset(offset);
  TIMECODE_RATE rate = TIMECODE_RATE_24;
  core.GetCurrentSessionTimecodeRate(&rate);
  SetFrameRate(DRAW, static_cast<u16>(rate));
  int flywheel = 0;
  core.GetFlywheelCompensation(&flywheel);
  // Cached so that OnStep steps from the last value read or notified.
  mFlywheel = flywheel;
  SetFlywheel(DRAW, static_cast<u32>(mFlywheel));
  mShowTimecode();
  mFetchName();
  mFetchNotes();
  SetTimecodeDisplay(DRAW, mDisplay);
  // Drops any pending first digit, so the next digit starts a new entry.
  mDigits.End();
  mShown = true;
  Show(true);
}

void cSessionSetupForm::HideForm() {
  Show(false);
  mShown = false;
}

void cSessionSetupForm::EndDigits() {
  mDigits.End();
  mPanel.RefreshTimer().Stop();
}

void cSessionSetupForm::mShowOffset(TIMECODE_STATUS offset) {
  // OnDigit builds each new offset from this cached value instead of reading the core again.
  mOffset = offset;
  SetOffset(DRAW, offset);
}

// The answer of FetchTimecode is the running flag: the time is shown as it comes.
void cSessionSetupForm::mShowTimecode() {
  TIMECODE_STATUS time = 0;
  TIMECODE_RATE rate = TIMECODE_RATE_24;
  mPanel.Core().FetchTimecode(&time, &rate);
  SetTimecode(DRAW, time);
}

void cSessionSetupForm::mFetchName() {
  char name[SESSION_NAME_SIZE] = {};
  // On a nonzero return the previous name and its field are kept.
  if (mPanel.Core().GetWorkingSessionName(name, sizeof name) != 0) return;
  // snprintf cuts the text to fit mName and always terminates it.
  std::snprintf(mName, sizeof mName, "%s", name);
  SetSessionName(DRAW, mName);
}

void cSessionSetupForm::mFetchNotes() {
  char notes[SESSION_NOTES_SIZE] = {};
  // On a nonzero return the previous notes and their field are kept.
  if (mPanel.Core().GetWorkingSessionNotes(notes, sizeof notes) != 0) return;
  std::snprintf(mNotes, sizeof mNotes, "%s", notes);
  SetSessionNotes(DRAW, mNotes);
}

void cSessionSetupForm::mSetDisplay(bool on) {
  mDisplay = on;
  SetTimecodeDisplay(DRAW, on);
  cStatusLine& line = mPanel.StatusLine();
  cDRAVuserInterface& core = mPanel.Core();
  if (on) {
    // Automation mode shows the master state, the drop-in and drop-out times and a lamp for
    // drop-in enable. The core's return codes are ignored, so a failed read shows the initial
    // values.
    line.SetMode(STATUS_LINE_AUTOMATION);
    AUTOMATION_MASTER_STATE state = AUTOMATION_STOP;
    core.GetAutomationMasterState(&state);
    line.SetAutomationValue(static_cast<u16>(state));
    TIMECODE_STATUS in = 0, out = 0;
    core.GetAutomationDropInTimes(&in, &out);
    line.SetDropIn(in);
    line.SetDropOut(out);
    bool enabled = false;
    core.GetAutomationDropInEnable(&enabled);
    line.SetLampColour(enabled);
    return;
  }
  line.SetMode(STATUS_LINE_TEXT);
  // Text mode: the machine index is 0-based, so index 0 reads "Machine 1".
  char text[24];
  std::snprintf(text, sizeof text, "Machine %d", mPanel.CurrentMachineIndex() + 1);
  line.SetText(text);
}

void cSessionSetupForm::OnDigit(u8 digit) {
  const u16 field = Field();
  // Offset fields run up to the frames field; only those fields and flywheel take digits.
  const bool offsetField = field <= SETUP_FIELD_OFFSET_FRAMES;
  if (!offsetField && field != SETUP_FIELD_FLYWHEEL) return;
  // The timer is restarted on every accepted digit; EndDigits stops it.
  mPanel.RefreshTimer().Start(mTimerListener, DIGIT_WINDOW_MS);
  const cTwoDigitEntry::DIGIT_RESULT entered = mDigits.Digit(digit);
  if (offsetField) {
    // Each digit is sent at once: in the minutes field, 2 then 5 sends 2 and then 25, each built
    // on mOffset, the last offset shown.
    mPanel.Core().SetCurrentSessionOffset(WithTimecodeField(mOffset, field, entered.value));
  } else {
    // Flywheel digits are sent negated: 1 then 2 sends -1 and then -12.
    mPanel.Core().SetFlywheelCompensation(-static_cast<int>(entered.value));
  }
  if (!entered.second) return;
  EndDigits();
  // After a completed pair the cursor moves to the next offset field; the frames field keeps the
  // cursor.
  if (field < SETUP_FIELD_OFFSET_FRAMES) SetField(DRAW, static_cast<u16>(field + 1));
}

void cSessionSetupForm::OnStep(s32 step) {
  cDRAVuserInterface& core = mPanel.Core();
  const u16 field = Field();
  if (field <= SETUP_FIELD_OFFSET_FRAMES) {
    TIMECODE_STATUS offset = 0;
    core.GetCurrentSessionOffset(&offset);
    // The field value plus step is cut to a byte, so 0 stepped by -1 gives 255.
    const u8 value = static_cast<u8>(TimecodeField(offset, field) + step);
    core.SetCurrentSessionOffset(WithTimecodeField(offset, field, value));
  } else if (field == SETUP_FIELD_FRAME_RATE) {
    TIMECODE_RATE rate = TIMECODE_RATE_24;
    core.GetCurrentSessionTimecodeRate(&rate);
    // Wraps over the LAST_RATE + 1 rates: from rate 0, step -1 gives (0 + LAST_RATE + 1 - 1) %
    // (LAST_RATE + 1) = LAST_RATE.
    const u32 next = (rate + LAST_RATE + 1 + step) % (LAST_RATE + 1);
    core.SetCurrentSessionTimecodeRate(static_cast<TIMECODE_RATE>(next));
  } else if (field == SETUP_FIELD_FLYWHEEL) {
    // mFlywheel is not changed here; it follows the core's ASYNC_AUTOMATION_FLYWHEEL notification.
    core.SetFlywheelCompensation(mFlywheel + step);
  } else if (field == SETUP_FIELD_TIMECODE_DISPLAY) {
    // Toggled locally; nothing is sent to the core.
    mSetDisplay(!mDisplay);
  }
}

u32 cSessionSetupForm::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  return DispatchFormKey(record, *this, *this);
}

u32 cSessionSetupForm::OnEnter() {
  // Returns 1 when Enter toggled the display, and 0 to leave the key to the caller.
  if (Field() != SETUP_FIELD_TIMECODE_DISPLAY) return 0;
  mSetDisplay(!mDisplay);
  return 1;
}

u32 cSessionSetupForm::OnSignal(const cAsyncMsg& message) {
  // Each case casts the message to the subclass that its type carries; 1 marks the message
  // handled, and the default 0 marks it unhandled.
  switch (message.Type()) {
    case ASYNC_TIMECODE_LOCK:
      // Only a value of 0 refreshes the time code.
      if (static_cast<const cAsyncValueMsg&>(message).value == 0) mShowTimecode();
      return 1;
    case ASYNC_AUTOMATION_RUNNING:
      mSetDisplay(static_cast<const cAsyncValueFlagMsg&>(message).value != 0);
      return 1;
    case ASYNC_SESSION_OFFSET:
      mShowOffset(static_cast<const cAsyncValueMsg&>(message).value);
      return 1;
    case ASYNC_SESSION_TIMECODE_RATE:
      SetFrameRate(DRAW, static_cast<u16>(static_cast<const cAsyncValueMsg&>(message).value));
      return 1;
    case ASYNC_AUTOMATION_FLYWHEEL:
      mFlywheel = static_cast<s32>(static_cast<const cAsyncValueMsg&>(message).value);
      SetFlywheel(DRAW, static_cast<u32>(mFlywheel));
      return 1;
    case ASYNC_AUTOMATION_SESSION_NAME:
      mFetchName();
      return 1;
    case ASYNC_AUTOMATION_SESSION_NOTES:
      mFetchNotes();
      return 1;
    default:
      return 0;
  }
}
