/*
 * Turns each setter into one object command sent through mSend. The command form gives the command
 * number and the kinds of its two parts, and the draw value goes in the first part, so the remote
 * either draws at once or waits for a later drawing. Only highlight and cursor are range-checked
 * here, returning ERRVAL_OUT_OF_RANGE without sending. Every other setter sends what it is given
 * and returns mSend's result.
 */
#include "remote/widgets/cTextEntryWidget.h"

#include "platform/enums/Errval.h"

namespace {

// Focus goes through mSendFocus with a bare command number instead of a form.
constexpr u16 FOCUS = 1025;
constexpr OBJECT_COMMAND_FORM CAPTION{1026, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM HIGHLIGHT{1027, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CURSOR{1028, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM TEXT{1029, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM INSERT{1032, PART_FORM::U32, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CLEAR{1033, PART_FORM::U16, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM SCROLL{1034, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM REPLACE{1035, PART_FORM::U32, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM INSERT_MODE{1036, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM ACTION_ROW{1037, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM ACTION_ROW_AVAILABLE{1038, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM ENTRY_MODE{1039, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM EDITOR_MARK{1040, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CANCEL_AVAILABLE{1041, PART_FORM::U16, PART_FORM::U16};

}  // namespace

u32 cTextEntryWidget::SetFocus(u32 visible, u32 focused, u32 /*direction*/) {
  return mSendFocus(FOCUS, visible, focused);
}

ERRVAL cTextEntryWidget::SetCaption(u32 draw, const char* text) {
  return mSend(CAPTION, draw, 0, text);
}

ERRVAL cTextEntryWidget::SetHighlight(u32 draw, u16 index) {
  // The table has 96 entries, indices 0 to 95.
  if (index >= TEXT_ENTRY_TABLE_SIZE) return ERRVAL_OUT_OF_RANGE;
  return mSend(HIGHLIGHT, draw, index);
}

ERRVAL cTextEntryWidget::SetCursor(u32 draw, u16 position) {
  // The cursor counts within the 16-character window, not over the whole text.
  if (position >= TEXT_ENTRY_VISIBLE) return ERRVAL_OUT_OF_RANGE;
  return mSend(CURSOR, draw, position);
}

ERRVAL cTextEntryWidget::SetText(u32 draw, const char* text) { return mSend(TEXT, draw, 0, text); }

ERRVAL cTextEntryWidget::InsertCharacter(u32 draw, u16 position, u8 character) {
  // Insert and replace combine draw and position with DrawPosition into the first part, which is
  // 32-bit because the position runs over the whole text.
  return mSend(INSERT, DrawPosition(draw, position), character);
}

// Clear carries only the draw part.
ERRVAL cTextEntryWidget::ClearText(u32 draw) { return mSend(CLEAR, draw); }

ERRVAL cTextEntryWidget::SetScroll(u32 draw, u16 offset) { return mSend(SCROLL, draw, offset); }

ERRVAL cTextEntryWidget::ReplaceCharacter(u32 draw, u16 position, u8 character) {
  return mSend(REPLACE, DrawPosition(draw, position), character);
}

ERRVAL cTextEntryWidget::SetInsertMark(u32 draw, bool insert) {
  // Booleans are sent as 1 or 0.
  return mSend(INSERT_MODE, draw, insert ? 1 : 0);
}

ERRVAL cTextEntryWidget::SetActionRow(u32 draw, u16 state) {
  return mSend(ACTION_ROW, draw, state);
}

ERRVAL cTextEntryWidget::SetActionRowAvailable(u32 draw, bool available) {
  return mSend(ACTION_ROW_AVAILABLE, draw, available ? 1 : 0);
}

// The entry mode puts the key flag where other commands put draw.
ERRVAL cTextEntryWidget::SetEntryMode(u16 flag, u16 mode) { return mSend(ENTRY_MODE, flag, mode); }

ERRVAL cTextEntryWidget::SetEditorMark(u32 draw, u16 value) {
  return mSend(EDITOR_MARK, draw, value);
}

ERRVAL cTextEntryWidget::SetCancelAvailable(u32 draw, bool available) {
  return mSend(CANCEL_AVAILABLE, draw, available ? 1 : 0);
}
