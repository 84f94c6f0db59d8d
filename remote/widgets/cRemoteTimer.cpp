/*
 * Sends timer commands over the link: one command form carries the period and the timer id, and a
 * period of 0 stops the timer.
 */
#include "remote/widgets/cRemoteTimer.h"

namespace {

constexpr OBJECT_COMMAND_FORM START{1025, PART_FORM::U32, PART_FORM::TIMER_ID};

}  // namespace

ERRVAL cRemoteTimer::Start() {
  const REMOTE_OBJECT_ENTRY* entry = FindRemoteObject(mObjectId);
  // An id missing from the catalogue starts with period 0, which leaves the mark cleared.
  return Start(entry == nullptr ? 0 : entry->periodMs);
}

ERRVAL cRemoteTimer::Start(u32 periodMs) {
  mRunning = periodMs != 0;
  return mSend(START, periodMs, mObjectId);
}

ERRVAL cRemoteTimer::Stop() {
  if (!mRunning) return 0;
  mRunning = false;
  return mSend(START, 0, mObjectId);
}

bool cRemoteTimer::IsExpiry(const LINK_RECEIVED_RECORD& record) const {
  return record.length >= 2 && record.data[0] == REMOTE_TIMER_EXPIRED &&
         record.data[1] == mObjectId;
}
