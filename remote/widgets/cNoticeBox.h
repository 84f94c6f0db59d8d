#pragma once
// The notice box (object 64): a blinking line of black text on yellow that stays on the
// remote's screen until the link goes down. A second notice replaces the first: its object
// is destroyed before it is created again, since an id is unique while its object lives.
#include "remote/link/cLinkSender.h"

class cNoticeBox {
 public:
  explicit cNoticeBox(cLinkSender* sender) : mSender(sender) {}
  // The remote has forgotten its objects (a new link).
  void Reset() { mShown = false; }
  void ShowNotice(const char* text);

 private:
  cLinkSender* mSender;
  bool mShown = false;
};
