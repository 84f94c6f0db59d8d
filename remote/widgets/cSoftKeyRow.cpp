/*
 * Sends soft-key labels and the row setting to the soft-key object with no cache. The options
 * label instead goes to the fixed screen through a temporary cFixedScreenSender on the same link.
 */
#include "remote/widgets/cSoftKeyRow.h"

#include "remote/link/cFixedScreenSender.h"

namespace {

constexpr OBJECT_COMMAND_FORM LABEL{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM ROW_SETTING{1026, PART_FORM::U16, PART_FORM::NONE};
constexpr u8 LABEL_ROW = 1;
constexpr u8 OPTIONS_COLUMN = 6;

}  // namespace

ERRVAL cSoftKeyRow::SetLabel(u32 draw, u8 column, const char* text) {
  return mSend(LABEL, DrawRow(draw, column), 0, text);
}
ERRVAL cSoftKeyRow::SetRowSetting(u16 value) { return mSend(ROW_SETTING, value); }
ERRVAL cSoftKeyRow::SetOptionsLabel(const char* text) {
  return cFixedScreenSender(mSender).SoftKeyLabel(LABEL_ROW, OPTIONS_COLUMN, text);
}
