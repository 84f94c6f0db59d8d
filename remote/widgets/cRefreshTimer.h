#pragma once
// The remote timer 83 that pages use to be called back once after a delay. It runs for one
// listener at a time; a new Start replaces the listener.
#include "remote/widgets/cRemoteTimer.h"

class iTimerListener {
 public:
  virtual ~iTimerListener() = default;
  virtual void OnTimerExpired(u8 id) = 0;
};

class cRefreshTimer : public cRemoteTimer {
 public:
  explicit cRefreshTimer(cLinkSender* sender) : cRemoteTimer(sender, TIMER_REFRESH) {}

  void ResetCaches() override;
  void Start(iTimerListener* listener, u32 periodMs);
  // True when it was running (it is stopped and forgets its listener).
  bool Stop();
  // 1 for this timer's expiry (the timer is stopped, then its listener called), else 0.
  u32 OnTimer(const LINK_RECEIVED_RECORD& record);

 private:
  iTimerListener* mListener = nullptr;
};
