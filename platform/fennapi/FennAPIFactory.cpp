#include "platform/fennapi/FennAPIFactory.h"

#include <mutex>
#include <utility>

namespace {
std::mutex gFactoryLock;
FennAPIFactory gFactory;
}  // namespace

std::unique_ptr<cFennAPI> CreateFennAPI(FENN_PRINTF print, u32 cardCount) {
  FennAPIFactory factory;
  {
    std::lock_guard guard(gFactoryLock);
    factory = gFactory;
  }
  if (factory) return factory(print, cardCount);
  return std::make_unique<cFennAPI>(print, cardCount);
}

void SetFennAPIFactory(FennAPIFactory factory) {
  std::lock_guard guard(gFactoryLock);
  gFactory = std::move(factory);
}
