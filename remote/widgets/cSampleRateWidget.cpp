/*
 * Sends the sample-rate object's commands. The choice and the description pass through caches, so
 * a repeated value sends nothing and returns 0, while the focus and the external mark go out on
 * every call.
 */
#include "remote/widgets/cSampleRateWidget.h"

namespace {

constexpr OBJECT_COMMAND_FORM CHOICE{1025, PART_FORM::U16, PART_FORM::U16};
constexpr u16 FOCUS = 1026;
constexpr OBJECT_COMMAND_FORM EXTERNAL{1027, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM DESCRIPTION{1028, PART_FORM::U16, PART_FORM::TEXT};

}  // namespace

// After this, the next choice and the next description are sent even if they match what was sent
// before.
void cSampleRateWidget::ResetCaches() {
  mChoice.Reset();
  mDescription.Reset();
}

u32 cSampleRateWidget::SetFocus(u32 visible, u32 focused, u32 /*direction*/) {
  return mSendFocus(FOCUS, visible, focused);
}

ERRVAL cSampleRateWidget::SetChoice(u32 draw, u16 choice) {
  return mChoice.Changes(choice) ? mSend(CHOICE, draw, choice) : 0;
}

ERRVAL cSampleRateWidget::SetExternal(u32 draw, bool external) {
  return mSend(EXTERNAL, draw, external ? 1 : 0);
}

ERRVAL cSampleRateWidget::SetDescription(u32 draw, const char* text) {
  return mSendText(mDescription, DESCRIPTION, draw, text);
}
