#pragma once
// Object type 21: the modal message box with its text and the labels of its eight soft keys.
#include "remote/widgets/cObjectProxy.h"

class cMessageBoxWidget : public cObjectProxy {
 public:
  cMessageBoxWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_MESSAGE_BOX, id, owner, index) {}

  ERRVAL SetMessage(u32 draw, const char* text);
  // An empty text for a key without a label.
  ERRVAL SetKeyLabel(u32 draw, u8 key, const char* text);
  ERRVAL Redraw();
};
