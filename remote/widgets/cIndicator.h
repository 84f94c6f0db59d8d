/*
 * Declares the lamp's proxy with its symbol numbers and its two states: dark (0) and lit (all bits
 * set). The owner defaults to none and the index to 0.
 */
#pragma once
// Object type 3: a lamp of the status bar.
#include "remote/widgets/cObjectProxy.h"

constexpr u16 INDICATOR_SYMBOL_LOCK = 1;
constexpr u16 INDICATOR_SYMBOL_GLOBAL_MIX = 3;
constexpr u16 INDICATOR_SYMBOL_GLOBAL_IO = 4;
constexpr u32 INDICATOR_DARK = 0;
constexpr u32 INDICATOR_LIT = 0xFFFFFFFF;

class cIndicator : public cObjectProxy {
 public:
  cIndicator(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_INDICATOR, id, owner, index) {}

  ERRVAL SetSymbol(u32 draw, u16 symbol);
  ERRVAL SetState(u32 state);
};
