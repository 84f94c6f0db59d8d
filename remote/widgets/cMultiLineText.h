#pragma once
// Object type 10: a box with a caption and a body of several lines ("\n" between lines).
#include "remote/widgets/cObjectProxy.h"

class cMultiLineText : public cObjectProxy {
 public:
  cMultiLineText(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_MULTI_LINE_TEXT, id, owner, index) {}

  ERRVAL SetCaption(u32 draw, const char* text);
  ERRVAL SetBody(u32 draw, const char* text);
};
