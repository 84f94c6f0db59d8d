#include "remote/widgets/cRefreshTimer.h"

void cRefreshTimer::ResetCaches() {
  cRemoteTimer::ResetCaches();
  mListener = nullptr;
}

void cRefreshTimer::Start(iTimerListener* listener, u32 periodMs) {
  mListener = listener;
  cRemoteTimer::Start(periodMs);
}

bool cRefreshTimer::Stop() {
  if (!IsRunning()) return false;
  mListener = nullptr;
  cRemoteTimer::Stop();
  return true;
}

u32 cRefreshTimer::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (!IsExpiry(record)) return 0;
  // Stopped before the listener runs, so that a listener that starts the timer again keeps it.
  iTimerListener* listener = mListener;
  Stop();
  if (listener != nullptr) listener->OnTimerExpired(ObjectId());
  return 1;
}
