/*
 * Sends the message text (1025), each key's label (1026, with the key combined through DrawRow)
 * and the redraw (1027), all uncached. Both texts go with a first part of 0.
 */
#include "remote/widgets/cMessageBoxWidget.h"

namespace {

constexpr OBJECT_COMMAND_FORM MESSAGE{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM KEY_LABEL{1026, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM REDRAW{1027, PART_FORM::NONE, PART_FORM::NONE};

}  // namespace

ERRVAL cMessageBoxWidget::SetMessage(u32 draw, const char* text) {
  return mSend(MESSAGE, draw, 0, text);
}
ERRVAL cMessageBoxWidget::SetKeyLabel(u32 draw, u8 key, const char* text) {
  return mSend(KEY_LABEL, DrawRow(draw, key), 0, text == nullptr ? "" : text);
}
ERRVAL cMessageBoxWidget::Redraw() { return mSend(REDRAW); }
