#pragma once
// Object type 9: the labels of the eight soft keys 193 to 200 (columns 0 to 7). The options
// label of a row lies on the fixed screen (soft-key row 1, column 6).
#include "remote/widgets/cObjectProxy.h"

class cSoftKeyRow : public cObjectProxy {
 public:
  cSoftKeyRow(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_SOFT_KEY_ROW, id, owner, index) {}

  ERRVAL SetLabel(u32 draw, u8 column, const char* text);
  ERRVAL SetRowSetting(u16 value);
  ERRVAL SetOptionsLabel(const char* text);
  ERRVAL ClearOptionsLabel() { return SetOptionsLabel(""); }
};
