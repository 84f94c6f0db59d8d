#pragma once
// Commands sent to a started core as a user interface sends them, and waiting for what a
// core's threads do.
#include <chrono>
#include <thread>

#include "DRAV/System/cDRAV.h"
#include "DRAV/interface/UnitCommands.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"

// Queues the command with originator tag 2 and waits for its completion: its result, or 25
// when it was not completed within 10 s.
template <typename COMMAND>
ERRVAL Send(cDRAV* drav, COMMAND* command) {
  void* done = CreateCorvathEvent();
  const bool queued = drav->QueueCommand(command, done, 2) && WaitForCorvathEvent(done, 10000);
  DeleteCorvathEvent(done);
  return queued ? command->result : ERRVAL_TIMED_OUT;
}

// Waits until the condition holds; false after 20 s.
template <typename CONDITION>
bool Eventually(CONDITION condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

// Splits the unit into group 0's four stereo machines and waits until they are listed.
inline bool SplitIntoStereoMachines(cDRAV* drav, u32 unit = 0) {
  cPartitionUnitCommand partition(unit, 0);
  if (Send(drav, &partition) != 0) return false;
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  return Eventually([&] { return database->CurrentPartitionCount(unit) == 4; });
}
