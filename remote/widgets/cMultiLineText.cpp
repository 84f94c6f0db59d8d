/*
 * Sends the caption and the body uncached, each as a draw value and a text part, so every call
 * reaches the remote.
 */
#include "remote/widgets/cMultiLineText.h"

namespace {

constexpr OBJECT_COMMAND_FORM CAPTION{1025, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM BODY{1026, PART_FORM::U16, PART_FORM::TEXT};

}  // namespace

ERRVAL cMultiLineText::SetCaption(u32 draw, const char* text) {
  return mSend(CAPTION, draw, 0, text);
}
ERRVAL cMultiLineText::SetBody(u32 draw, const char* text) { return mSend(BODY, draw, 0, text); }
