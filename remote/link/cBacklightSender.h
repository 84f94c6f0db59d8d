#pragma once
// Switches the remote's backlight: command 1040 of the fixed screen (object 0).
#include "remote/link/cLinkSender.h"

class cBacklightSender {
public:
  explicit cBacklightSender(cLinkSender* sender) : mSender(sender) {}
  ERRVAL Send(bool on);

private:
  cLinkSender* mSender;
};
