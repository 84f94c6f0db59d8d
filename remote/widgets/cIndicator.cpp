/*
 * Sends the indicator's symbol (1025, with the caller's draw flag) and its state (1026, always
 * with draw 0) on every call, with no cache.
 */
#include "remote/widgets/cIndicator.h"

namespace {

constexpr OBJECT_COMMAND_FORM SYMBOL{1025, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM STATE{1026, PART_FORM::NONE, PART_FORM::U32};

}  // namespace

ERRVAL cIndicator::SetSymbol(u32 draw, u16 symbol) { return mSend(SYMBOL, draw, symbol); }
ERRVAL cIndicator::SetState(u32 state) { return mSend(STATE, 0, state); }
