/*
 * Builds the card library's object through a process-wide factory that tests may replace. The
 * factory is copied out under a mutex, and with none installed a default simulated card is made.
 */
#include "platform/fennapi/FennAPIFactory.h"

#include <mutex>
#include <utility>

#include "platform/fennapi/cZ80exEngine.h"
#include "platform/os/DriveMap.h"

namespace {
std::mutex gFactoryLock;
FennAPIFactory gFactory;
}  // namespace

std::unique_ptr<cFennAPI> CreateFennAPI(FENN_PRINTF print, u32 cardCount) {
  FennAPIFactory factory;
  {
    std::lock_guard guard(gFactoryLock);
    // Copied so the factory runs outside the lock, and SetFennAPIFactory may replace it meanwhile.
    factory = gFactory;
  }
  if (factory) return factory(print, cardCount);
  FennSetup setup;
  setup.cardCount = cardCount;
  setup.z80Engine = MakeZ80exEngine;
  setup.descriptionFile = OsGetPlatformRoot() + "/simcard.conf";
  return std::make_unique<cFennAPI>(print, setup);
}

void SetFennAPIFactory(FennAPIFactory factory) {
  std::lock_guard guard(gFactoryLock);
  gFactory = std::move(factory);
}
