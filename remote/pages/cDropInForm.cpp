/*
 * Edits the automation drop-in settings: an enable toggle and in and out time codes, one field per
 * time byte. Digits go through a two-digit entry bounded by the panel's refresh timer, and each
 * digit is sent to the core at once, built on the cached times. Steps and enter toggle the enable
 * or change a time from the core's values; the core's signals keep the cached times, the enable
 * and the position current.
 */
#include "remote/pages/cDropInForm.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/FormKeys.h"
#include "remote/pages/TimecodeFields.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
// Each digit restarts the panel's refresh timer with this window; EndDigits stops it.
constexpr u32 DIGIT_WINDOW_MS = 700;

bool IsDropIn(u16 field) {
  return field >= DROP_IN_FIELD_IN_HOURS && field <= DROP_IN_FIELD_IN_FRAMES;
}
bool IsDropOut(u16 field) {
  return field >= DROP_IN_FIELD_OUT_HOURS && field <= DROP_IN_FIELD_OUT_FRAMES;
}
// The time-code byte (0 hours to 3 frames) a time field edits.
u32 TimeByte(u16 field) { return (field - DROP_IN_FIELD_IN_HOURS) % TIMECODE_FIELDS; }

}  // namespace

cDropInForm::cDropInForm(cLinkSender* sender, cPanelModel& panel, iTimerListener* timerListener)
    : cDropInWidget(sender, OBJECT_DROP_IN), mPanel(panel), mTimerListener(timerListener) {}

void cDropInForm::Create() {
  cDropInWidget::Create();
  // A new form starts on the enable field with no digit entry open.
  SetField(DRAW_LATER, DROP_IN_FIELD_ENABLE);
  mDigits.End();
  mShown = false;
}

void cDropInForm::ShowForm() {
  mShowEnable();
  TIMECODE_STATUS in = 0, out = 0;
  mPanel.Core().GetAutomationDropInTimes(&in, &out);
  mShowTimes(in, out);
  // The position is read too, so the form is current before it is shown.
  mFetchTimecode();
  mShown = true;
  Show(true);
}

void cDropInForm::HideForm() {
  Show(false);
  mShown = false;
}

void cDropInForm::EndDigits() {
  mDigits.End();
  mPanel.RefreshTimer().Stop();
}

void cDropInForm::mShowTimes(TIMECODE_STATUS in, TIMECODE_STATUS out) {
  // mIn and mOut are the base that OnDigit builds each sent time on.
  mIn = in;
  mOut = out;
  SetDropIn(DRAW, in);
  SetDropOut(DRAW, out);
}

void cDropInForm::mShowEnable() {
  bool enabled = false;
  mPanel.Core().GetAutomationDropInEnable(&enabled);
  SetEnabled(DRAW, enabled);
}

// The answer of FetchTimecode is the running flag: the time is shown as it comes.
TIMECODE_STATUS cDropInForm::mFetchTimecode() {
  TIMECODE_STATUS time = 0;
  TIMECODE_RATE rate = TIMECODE_RATE_24;
  mPanel.Core().FetchTimecode(&time, &rate);
  mTimecode = time;
  SetPosition(DRAW, time);
  return time;
}

void cDropInForm::mSendField(u16 field, TIMECODE_STATUS edited) {
  TIMECODE_STATUS in = 0, out = 0;
  // The other time is read back from the core so only the edited one changes.
  mPanel.Core().GetAutomationDropInTimes(&in, &out);
  if (IsDropIn(field)) {
    mPanel.Core().SetAutomationDropInTimes(edited, out);
  } else {
    mPanel.Core().SetAutomationDropInTimes(in, edited);
  }
}

void cDropInForm::OnDigit(u8 digit) {
  const u16 field = Field();
  if (!IsDropIn(field) && !IsDropOut(field)) return;
  mPanel.RefreshTimer().Start(mTimerListener, DIGIT_WINDOW_MS);
  const cTwoDigitEntry::DIGIT_RESULT entered = mDigits.Digit(digit);
  // Every digit, first or second, is sent at once from the cached copy rather than the core's
  // latest value.
  const TIMECODE_STATUS copy = IsDropIn(field) ? mIn : mOut;
  mSendField(field, WithTimecodeField(copy, TimeByte(field), entered.value));
  // After the second digit the entry ends and the cursor moves to the next field, except from
  // either frames field.
  if (!entered.second) return;
  EndDigits();
  if (field != DROP_IN_FIELD_IN_FRAMES && field != DROP_IN_FIELD_OUT_FRAMES) {
    SetField(DRAW, static_cast<u16>(field + 1));
  }
}

void cDropInForm::mToggleEnable() {
  bool enabled = false;
  mPanel.Core().GetAutomationDropInEnable(&enabled);
  mPanel.Core().SetAutomationDropInEnable(!enabled);
}

void cDropInForm::OnStep(s32 step) {
  const u16 field = Field();
  if (field == DROP_IN_FIELD_ENABLE) {
    mToggleEnable();
    return;
  }
  if (!IsDropIn(field) && !IsDropOut(field)) return;
  TIMECODE_STATUS in = 0, out = 0;
  mPanel.Core().GetAutomationDropInTimes(&in, &out);
  // Steps change one byte of the core's current time, sent with the other time unchanged.
  TIMECODE_STATUS& time = IsDropIn(field) ? in : out;
  time = WithTimecodeField(time, TimeByte(field),
                           static_cast<u8>(TimecodeField(time, TimeByte(field)) + step));
  mPanel.Core().SetAutomationDropInTimes(in, out);
}

u32 cDropInForm::OnEnter() {
  const u16 field = Field();
  if (field == DROP_IN_FIELD_ENABLE) {
    mToggleEnable();
  } else if (IsDropIn(field) || IsDropOut(field)) {
    // Enter on a time field stores the current time code into it.
    mSendField(field, mFetchTimecode());
  }
  return 1;
}

u32 cDropInForm::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  return DispatchFormKey(record, *this, *this);
}

u32 cDropInForm::OnSignal(const cAsyncMsg& message) {
  switch (message.Type()) {
    case ASYNC_TIMECODE_LOCK:
      // Only a lock value of 0 reads the time code again; the signal is consumed either way.
      if (static_cast<const cAsyncValueMsg&>(message).value == 0) mFetchTimecode();
      return 1;
    case ASYNC_AUTOMATION_DROP_IN_TIMES: {
      const auto& times = static_cast<const cAsyncDropInTimesMsg&>(message);
      // The core's times refresh both the display and the cached base for digits.
      mShowTimes(times.in, times.out);
      return 1;
    }
    case ASYNC_AUTOMATION_DROP_IN_ENABLE:
      mShowEnable();
      return 1;
    default:
      return 0;
  }
}
