/*
 * Mirrors the clock-source object. The highlighted choice and the description text are each kept
 * in a cache, and a setter sends its command only when the cache reports a change. Focus goes
 * straight through to the focus command.
 */
#include "remote/widgets/cClockSourceWidget.h"

namespace {

constexpr OBJECT_COMMAND_FORM CHOICE{1025, PART_FORM::U16, PART_FORM::U16};
constexpr u16 FOCUS = 1026;
constexpr OBJECT_COMMAND_FORM DESCRIPTION{1027, PART_FORM::U16, PART_FORM::TEXT};

}  // namespace

void cClockSourceWidget::ResetCaches() {
  mChoice.Reset();
  mDescription.Reset();
}

u32 cClockSourceWidget::SetFocus(u32 visible, u32 focused, u32 /*direction*/) {
  return mSendFocus(FOCUS, visible, focused);
}

ERRVAL cClockSourceWidget::SetChoice(u32 draw, u16 choice) {
  // A repeated choice returns 0 and sends nothing.
  return mChoice.Changes(choice) ? mSend(CHOICE, draw, choice) : 0;
}

ERRVAL cClockSourceWidget::SetDescription(u32 draw, const char* text) {
  // mSendText compares the text with the description cache before sending.
  return mSendText(mDescription, DESCRIPTION, draw, text);
}
