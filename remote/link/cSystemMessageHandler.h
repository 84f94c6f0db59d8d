#pragma once
// Answers the system messages the remote sends and drives the link-up handshake: a remote
// that reports its application running is told to restart until it has been seen
// restarting; from then on it gets keep-alives and its reports count as heard. A restart
// announced while the link is up ends that link (the remote's screen is gone).
#include "remote/link/LinkRecords.h"

class cLinkMonitor;
class iLinkHost;

class cSystemMessageHandler {
public:
  cSystemMessageHandler(cLinkMonitor* monitor, iLinkHost* host) : mMonitor(monitor), mHost(host) {}

  // Handles one system record from the remote (kind 5: byte 1 the message id, data from
  // byte 2); other ids are ignored.
  void Handle(const LINK_RECEIVED_RECORD& record);

private:
  cLinkMonitor* mMonitor;
  iLinkHost* mHost;
};
