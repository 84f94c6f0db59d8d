/*
 * Returns the test source's number when one is set, else a per-thread generator's.
 */
#include "platform/os/Random.h"

#include <atomic>
#include <random>

namespace {
std::atomic<OsRandomSource> gSource{nullptr};
}  // namespace

u32 OsRandom() {
  if (OsRandomSource source = gSource.load()) return source();
  // Seeded once per thread from the system's device.
  static thread_local std::mt19937 generator{std::random_device{}()};
  return static_cast<u32>(generator());
}

void OsSetRandomSource(OsRandomSource source) { gSource = source; }
