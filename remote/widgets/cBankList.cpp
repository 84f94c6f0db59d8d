/*
 * Encodes the bank list's object commands, caching each row's text and attribute, the information
 * line, cursor and marker so unchanged values are not sent; ResetCaches forgets them all.
 */
#include "remote/widgets/cBankList.h"

#include "platform/enums/Errval.h"

namespace {

constexpr u16 FOCUS = 1025;
constexpr OBJECT_COMMAND_FORM CAPTION{1026, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM INFORMATION{1027, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM ROW{1028, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM CURSOR{1029, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM MARKER{1030, PART_FORM::NONE, PART_FORM::U8};
constexpr OBJECT_COMMAND_FORM REDRAW{1031, PART_FORM::NONE, PART_FORM::NONE};

}  // namespace

void cBankList::ResetCaches() {
  mRows.Reset();
  mAttributes.Reset();
  mInformation.Reset();
  mCursor.Reset();
  mMarker.Reset();
}

u32 cBankList::SetFocus(u32 visible, u32 focused, u32 /*direction*/) {
  return mSendFocus(FOCUS, visible, focused);
}

ERRVAL cBankList::SetCaption(u32 draw, const char* text) { return mSend(CAPTION, draw, 0, text); }

ERRVAL cBankList::SetInformation(u32 draw, const char* text) {
  return mSendText(mInformation, INFORMATION, draw, text);
}

ERRVAL cBankList::SetRow(u32 draw, u32 row, u8 attribute, const char* text) {
  // The range check comes before either cache is touched, so a bad row indexes neither mRows nor
  // mAttributes.
  if (row >= BANK_LIST_ROWS) return ERRVAL_OUT_OF_RANGE;
  // Both Changes calls run before the test, rather than in one short-circuit expression, so each
  // cache takes its new value even when the other one also changed.
  const bool attributeChanged = mAttributes.Changes(row, attribute);
  const bool textChanged = mRows[row].Changes(text) != nullptr;
  if (!attributeChanged && !textChanged) return 0;
  // The sent text is the cached copy, and AttributeDrawRow forms the first argument from
  // attribute, draw flag and row.
  return mSend(ROW, AttributeDrawRow(attribute, draw, row), 0, mRows[row].Text());
}

ERRVAL cBankList::SetCursor(u32 draw, u16 row) {
  return mCursor.Changes(row) ? mSend(CURSOR, draw, row) : 0;
}

ERRVAL cBankList::SetMarker(u8 row) { return mMarker.Changes(row) ? mSend(MARKER, 0, row) : 0; }

ERRVAL cBankList::Redraw() { return mSend(REDRAW); }
