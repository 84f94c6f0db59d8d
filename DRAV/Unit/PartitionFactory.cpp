/*
 * Holds the installed partition maker in one atomic pointer; installing swaps it in and returns
 * the previous one.
 */
#include "DRAV/Unit/PartitionFactory.h"

#include <atomic>

namespace {
std::atomic<iPartitionFactory*> gFactory{nullptr};
}

iPartitionFactory* SetPartitionFactory(iPartitionFactory* factory) {
  return gFactory.exchange(factory);
}

iPartitionFactory* GetPartitionFactory() { return gFactory.load(); }
