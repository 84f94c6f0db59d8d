#pragma once
// Object type 7: a one-shot timer that runs on the remote; its expiry comes back as a timer
// record with the object id. The proxy keeps a running mark: set by Start, cleared by Stop
// and by Create. Create does not start the timer.
#include "remote/widgets/cObjectProxy.h"

class cRemoteTimer : public cObjectProxy {
 public:
  cRemoteTimer(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_TIMER, id, owner, index) {}

  void ResetCaches() override { mRunning = false; }
  // Starts (or restarts) the timer with the catalogue's period.
  ERRVAL Start();
  ERRVAL Start(u32 periodMs);
  // When running: clears the mark and stops the timer on the remote (period 0).
  ERRVAL Stop();
  bool IsRunning() const { return mRunning; }
  // True for a timer record (kind 4) of this timer.
  bool IsExpiry(const LINK_RECEIVED_RECORD& record) const;

 private:
  bool mRunning = false;
};
