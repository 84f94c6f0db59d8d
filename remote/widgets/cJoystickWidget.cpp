/*
 * Maps each joystick setter onto its command (1025 to 1034). Texts go through mSendText with their
 * text caches, values through value caches, so a setter sends only when its value differs from the
 * cached one. The redraw (1031) goes out on every call.
 */
#include "remote/widgets/cJoystickWidget.h"

namespace {

constexpr OBJECT_COMMAND_FORM TITLE{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM X_NAME{1026, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM Y_NAME{1027, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM AXIS_STATE{1028, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM X_VALUE{1029, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM Y_VALUE{1030, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM REDRAW{1031, PART_FORM::NONE, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM VALUES{1032, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM STICK{1033, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM LOCKED{1034, PART_FORM::U16, PART_FORM::U16};

// Packs x into the low byte and y into the high byte, so one u16 cache and one part carry both; x
// 10 and y 37 give 0x250A.
constexpr u16 Pair(u8 x, u8 y) { return static_cast<u16>((y << 8) | x); }

}  // namespace

void cJoystickWidget::ResetCaches() {
  // Two loops are needed because a braced list holds one pointer type, and text and value caches
  // differ. After the reset each setter's next call sends.
  for (auto* cache : {&mTitle, &mXName, &mYName, &mXValue, &mYValue}) cache->Reset();
  for (auto* cache : {&mAxisState, &mValues, &mStick, &mLocked}) cache->Reset();
}

ERRVAL cJoystickWidget::SetTitle(u32 draw, const char* text) {
  return mSendText(mTitle, TITLE, draw, text);
}
ERRVAL cJoystickWidget::SetXName(u32 draw, const char* text) {
  return mSendText(mXName, X_NAME, draw, text);
}
ERRVAL cJoystickWidget::SetYName(u32 draw, const char* text) {
  return mSendText(mYName, Y_NAME, draw, text);
}
ERRVAL cJoystickWidget::SetXValueText(u32 draw, const char* text) {
  return mSendText(mXValue, X_VALUE, draw, text);
}
ERRVAL cJoystickWidget::SetYValueText(u32 draw, const char* text) {
  return mSendText(mYValue, Y_VALUE, draw, text);
}
ERRVAL cJoystickWidget::SetAxisState(u32 draw, u16 state) {
  return mAxisState.Changes(state) ? mSend(AXIS_STATE, draw, state) : 0;
}
ERRVAL cJoystickWidget::Redraw() { return mSend(REDRAW); }
ERRVAL cJoystickWidget::SetValues(u32 draw, u8 x, u8 y) {
  return mValues.Changes(Pair(x, y)) ? mSend(VALUES, draw, Pair(x, y)) : 0;
}
ERRVAL cJoystickWidget::SetStick(u32 draw, u8 x, u8 y) {
  return mStick.Changes(Pair(x, y)) ? mSend(STICK, draw, Pair(x, y)) : 0;
}
ERRVAL cJoystickWidget::SetLocked(u32 draw, bool locked) {
  // The lock mark goes out as 1 or 0 through its own cache.
  const u16 value = locked ? 1 : 0;
  return mLocked.Changes(value) ? mSend(LOCKED, draw, value) : 0;
}
