/*
 * Keeps a bounded first-in-first-out record of card calls, dropping the oldest entry when full.
 */
#include "platform/fennapi/FennCallLog.h"

#include <utility>

void cFennCallLog::Append(FennCall call) {
  if (mCapacity == 0) return;
  if (mCalls.size() == mCapacity) mCalls.pop_front();
  mCalls.push_back(std::move(call));
}

void cFennCallLog::SetCapacity(std::size_t capacity) {
  mCapacity = capacity;
  while (mCalls.size() > mCapacity) mCalls.pop_front();
}
