#pragma once
// Shared helpers of the simulated card's tests.
#include <memory>

#include "platform/fennapi/cFennAPI.h"

// A set-up whose card keeps its call log, for tests that read it.
inline FennSetup WithCallLog(FennSetup setup = {}) {
  setup.callLogCapacity = FENN_TEST_CALL_LOG_CAPACITY;
  return setup;
}

inline std::unique_ptr<cFennAPI> MakeRunningCards(u32 cardCount, FennSetup setup = {}) {
  setup.cardCount = cardCount;
  auto api = std::make_unique<cFennAPI>(nullptr, setup);
  api->Init();
  return api;
}
