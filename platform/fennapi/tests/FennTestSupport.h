#pragma once
// Shared helpers of the simulated card's tests.
#include <memory>

#include "platform/fennapi/cFennAPI.h"

inline std::unique_ptr<cFennAPI> MakeRunningCards(u32 cardCount, FennSetup setup = {}) {
  setup.cardCount = cardCount;
  auto api = std::make_unique<cFennAPI>(nullptr, setup);
  api->Init();
  return api;
}
