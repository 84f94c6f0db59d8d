/*
 * Encodes the bank browser's object commands; each command form pairs a command number with the
 * kinds of its two arguments. The information line, arrows, cursor and marker are cached, so an
 * unchanged value sends nothing and returns 0, and ResetCaches forgets them so the next value is
 * sent again. Rows are packed into fixed records before sending.
 */
#include "remote/widgets/cBankBrowser.h"

#include "remote/widgets/cFixedRecord.h"

namespace {

constexpr OBJECT_COMMAND_FORM NUMBER_CAPTION{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM NAME_CAPTION{1026, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM INFORMATION{1027, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM ARROWS{1028, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM CURSOR{1029, PART_FORM::U16, PART_FORM::U16};
constexpr u16 FOCUS = 1030;
constexpr u16 APPEND_ROW = 1031;
constexpr u16 INSERT_ROW = 1032;
constexpr OBJECT_COMMAND_FORM CLEAR_ROWS{1033, PART_FORM::U16, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM REDRAW{1034, PART_FORM::NONE, PART_FORM::NONE};
constexpr OBJECT_COMMAND_FORM MARKER{1035, PART_FORM::NONE, PART_FORM::U8};

// Field widths of a row record: 8 bytes of number text plus 32 of name plus one attribute byte
// make the 41 of ROW_RECORD_SIZE.
constexpr u16 NUMBER_FIELD = 8;
constexpr u16 NAME_FIELD = 32;

}  // namespace

void cBankBrowser::ResetCaches() {
  mInformation.Reset();
  mArrows.Reset();
  mCursor.Reset();
  mMarker.Reset();
}

// The direction of the focus change plays no part in the command.
u32 cBankBrowser::SetFocus(u32 visible, u32 focused, u32 /*direction*/) {
  return mSendFocus(FOCUS, visible, focused);
}

ERRVAL cBankBrowser::SetNumberCaption(u32 draw, const char* text) {
  // Captions are not cached: every call sends its text.
  return mSend(NUMBER_CAPTION, draw, 0, text);
}

ERRVAL cBankBrowser::SetNameCaption(u32 draw, const char* text) {
  return mSend(NAME_CAPTION, draw, 0, text);
}

ERRVAL cBankBrowser::SetInformation(u32 draw, const char* text) {
  return mSendText(mInformation, INFORMATION, draw, text);
}

ERRVAL cBankBrowser::SetArrows(u32 draw, u16 arrows) {
  return mArrows.Changes(arrows) ? mSend(ARROWS, draw, arrows) : 0;
}

ERRVAL cBankBrowser::SetCursor(u32 draw, u16 row) {
  return mCursor.Changes(row) ? mSend(CURSOR, draw, row) : 0;
}

ERRVAL cBankBrowser::AppendRow(u32 draw, const BANK_BROWSER_ROW& row) {
  return mSendRow(APPEND_ROW, draw, row);
}

ERRVAL cBankBrowser::InsertRow(u32 draw, const BANK_BROWSER_ROW& row) {
  return mSendRow(INSERT_ROW, draw, row);
}

ERRVAL cBankBrowser::mSendRow(u16 command, u32 draw, const BANK_BROWSER_ROW& row) {
  cFixedRecord<ROW_RECORD_SIZE> record;
  // The record is written in order: number in its 8-byte field, name in its 32-byte field, then
  // the attribute byte.
  record.Text(NUMBER_FIELD, row.number).Text(NAME_FIELD, row.name).U8(row.attribute);
  return mSendRecord({command, PART_FORM::U16, PART_FORM::RECORD}, draw, record);
}

ERRVAL cBankBrowser::ClearRows(u32 draw) { return mSend(CLEAR_ROWS, draw); }

ERRVAL cBankBrowser::Redraw() { return mSend(REDRAW); }

// The marker command has no draw part, so 0 fills the first argument.
ERRVAL cBankBrowser::SetMarker(u8 row) { return mMarker.Changes(row) ? mSend(MARKER, 0, row) : 0; }
