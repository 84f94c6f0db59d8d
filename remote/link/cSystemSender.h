#pragma once
// Sends the system messages that carry no data.
#include "remote/link/cLinkSender.h"

class cSystemSender {
public:
  explicit cSystemSender(cLinkSender* sender) : mSender(sender) {}

  ERRVAL VReboot();
  ERRVAL RequestFirmwareVersion();
  ERRVAL RunApp();
  ERRVAL AreYouThere();
  ERRVAL KeepAlive();

private:
  cLinkSender* mSender;
};
