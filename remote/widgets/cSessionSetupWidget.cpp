/*
 * Sends the session setup object's commands, each through a cache, so an unchanged value sends
 * nothing and returns 0. The two times are packed by RemoteTime before they are compared and sent.
 * The highlighted field and the arrow moves are left to cFieldFormProxy, which is given the move
 * table and the field command. That base calls mFieldChanged, so the help line follows the
 * highlighted field.
 */
#include "remote/widgets/cSessionSetupWidget.h"

#include "remote/widgets/RemoteTime.h"

namespace {

constexpr OBJECT_COMMAND_FORM OFFSET{1025, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM TIMECODE{1026, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM RATE{1027, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM FLYWHEEL{1028, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM DISPLAY{1029, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM NAME{1030, PART_FORM::U32, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM NOTES{1031, PART_FORM::U32, PART_FORM::TEXT};
constexpr u16 FIELD = 1032;
constexpr OBJECT_COMMAND_FORM HELP{1034, PART_FORM::U32, PART_FORM::TEXT};

// One help line per field index 0 to 8; the four offset parts share the same text.
constexpr const char* HELP_TEXTS[FORM_FIELDS] = {
    "Set the Session Offset Time",
    "Set the Session Offset Time",
    "Set the Session Offset Time",
    "Set the Session Offset Time",
    "Selects Session Timecode Frame Rate",
    "Press ENTER to Update Session Name",
    "Set the SMPTE to MIDI Converter Flywheel Offset",
    "Press ENTER to Update Session Notes",
    "Toggles Timecode Display ON and OFF",
};

// The field each arrow key moves to, one row per key (left, right, up, down), indexed by the
// current field. For example, up from any offset part (0 to 3) goes to the display field 8, down
// from 8 goes back to 0, and right from 3 wraps to 0.
constexpr FIELD_ARROW_MAP MOVES = {{
    {3, 0, 1, 2, 5, 4, 7, 6, 7},  // left
    {1, 2, 3, 0, 5, 4, 7, 6, 7},  // right
    {8, 8, 8, 8, 0, 7, 4, 5, 6},  // up
    {4, 4, 4, 4, 6, 7, 8, 5, 0},  // down
}};

}  // namespace

cSessionSetupWidget::cSessionSetupWidget(cLinkSender* sender, u8 id, cRemotePage* owner,
                                         u32 index)
    : cFieldFormProxy(sender, OBJECT_TYPE_SESSION_SETUP, id, owner, index, MOVES, FIELD,
                      BEYOND_MAP::BECOMES_NONE) {}

void cSessionSetupWidget::ResetCaches() {
  cFieldFormProxy::ResetCaches();
  mOffset.Reset();
  mTimecode.Reset();
  mRate.Reset();
  mFlywheel.Reset();
  mDisplay.Reset();
  mName.Reset();
  mNotes.Reset();
  mHelp.Reset();
}

ERRVAL cSessionSetupWidget::SetOffset(u32 draw, TIMECODE_STATUS time) {
  // The cache holds the packed form, so comparison and sending both use it.
  const u32 packed = RemoteTime(time);
  return mOffset.Changes(packed) ? mSend(OFFSET, draw, packed) : 0;
}

ERRVAL cSessionSetupWidget::SetTimecode(u32 draw, TIMECODE_STATUS time) {
  const u32 packed = RemoteTime(time);
  return mTimecode.Changes(packed) ? mSend(TIMECODE, draw, packed) : 0;
}

ERRVAL cSessionSetupWidget::SetFrameRate(u32 draw, u16 rate) {
  return mRate.Changes(rate) ? mSend(RATE, draw, rate) : 0;
}

ERRVAL cSessionSetupWidget::SetFlywheel(u32 draw, u32 value) {
  return mFlywheel.Changes(value) ? mSend(FLYWHEEL, draw, value) : 0;
}

ERRVAL cSessionSetupWidget::SetTimecodeDisplay(u32 draw, bool on) {
  // The cache and the command both use 0 or 1, so every true value counts as the same value.
  return mDisplay.Changes(on ? 1 : 0) ? mSend(DISPLAY, draw, on ? 1 : 0) : 0;
}

ERRVAL cSessionSetupWidget::SetSessionName(u32 draw, const char* text) {
  return mSendText(mName, NAME, draw, text);
}

ERRVAL cSessionSetupWidget::SetSessionNotes(u32 draw, const char* text) {
  return mSendText(mNotes, NOTES, draw, text);
}

ERRVAL cSessionSetupWidget::mFieldChanged(u32 draw, u16 field) {
  // Any field index from 9 up gets an empty help line.
  return mSendText(mHelp, HELP, draw, field < FORM_FIELDS ? HELP_TEXTS[field] : "");
}
