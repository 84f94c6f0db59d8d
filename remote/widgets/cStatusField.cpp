/*
 * Sends the status field's commands at once, with no cache except for the caption, which sends
 * nothing and returns 0 when unchanged. The per-cell colour commands fold the cell into the draw
 * argument with DrawRow. The mute marks and the field setting carry fixed first parts in place of
 * a draw value.
 */
#include "remote/widgets/cStatusField.h"

namespace {

// Six colour slots per cell: text and background, an alternate of each, and two more numbered 3
// and 4.
constexpr OBJECT_COMMAND_FORM CELL_TEXT_COLOUR{1025, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM CELL_ALTERNATE_TEXT_COLOUR{1026, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM CELL_BACKGROUND{1027, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM CELL_ALTERNATE_BACKGROUND{1028, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM CELL_COLOUR_3{1029, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM CELL_COLOUR_4{1030, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM CELL_SETTING{1031, PART_FORM::U16, PART_FORM::U8};
constexpr OBJECT_COMMAND_FORM CURRENT_CELL{1032, PART_FORM::U16, PART_FORM::U8};
constexpr OBJECT_COMMAND_FORM FIELD_SETTING{1033, PART_FORM::U32, PART_FORM::U8};
constexpr OBJECT_COMMAND_FORM MUTE_MARK{1034, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM SYSTEM_MUTE_MARK{1035, PART_FORM::NONE, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CAPTION{1036, PART_FORM::U16, PART_FORM::TEXT};

// The first part the field setting always carries.
constexpr u32 FIELD_SETTING_KEY = 1000;

}  // namespace

ERRVAL cStatusField::SetCellTextColour(u32 draw, u8 cell, u32 colour) {
  return mSend(CELL_TEXT_COLOUR, DrawRow(draw, cell), colour);
}
ERRVAL cStatusField::SetCellAlternateTextColour(u32 draw, u8 cell, u32 colour) {
  return mSend(CELL_ALTERNATE_TEXT_COLOUR, DrawRow(draw, cell), colour);
}
ERRVAL cStatusField::SetCellBackground(u32 draw, u8 cell, u32 colour) {
  return mSend(CELL_BACKGROUND, DrawRow(draw, cell), colour);
}
ERRVAL cStatusField::SetCellAlternateBackground(u32 draw, u8 cell, u32 colour) {
  return mSend(CELL_ALTERNATE_BACKGROUND, DrawRow(draw, cell), colour);
}
ERRVAL cStatusField::SetCellColour3(u32 draw, u8 cell, u32 colour) {
  return mSend(CELL_COLOUR_3, DrawRow(draw, cell), colour);
}
ERRVAL cStatusField::SetCellColour4(u32 draw, u8 cell, u32 colour) {
  return mSend(CELL_COLOUR_4, DrawRow(draw, cell), colour);
}
// These two pass the draw value unchanged, not combined with a cell; the cell is the payload here.
ERRVAL cStatusField::SetCellSetting(u32 draw, u8 value) { return mSend(CELL_SETTING, draw, value); }
ERRVAL cStatusField::SetCurrentCell(u32 draw, u8 cell) { return mSend(CURRENT_CELL, draw, cell); }
ERRVAL cStatusField::SetFieldSetting(u8 value) {
  return mSend(FIELD_SETTING, FIELD_SETTING_KEY, value);
}
ERRVAL cStatusField::SetMuteMark(u8 cell, bool muted) {
  // Muting cell 5 sends parts 1 and 5; unmuting it sends 0 and 5.
  return mSend(MUTE_MARK, muted ? 1 : 0, cell);
}
ERRVAL cStatusField::SetSystemMuteMark(bool muted) {
  // The first part has form NONE, and the mark is 0 or 1 in the second part.
  return mSend(SYSTEM_MUTE_MARK, 0, muted ? 1 : 0);
}
ERRVAL cStatusField::SetCaption(u32 draw, const char* text) {
  return mSendText(mCaption, CAPTION, draw, text);
}
