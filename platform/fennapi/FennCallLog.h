#pragma once
// The simulated card's record of the calls made on it, oldest first. It keeps at most a given
// number of entries (the newest); with none it keeps nothing, which is how a running host has
// it: only tests read the log, and they switch it on.
#include <chrono>
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/fennapi/FennOp.h"

struct FennCall {
  FennOp op;
  s64 card;                 // -1 for the operations that name no card
  // The arguments after the card in interface order (program and kernel pointers as numbers,
  // EnableCMIXEngine's flag by value); ReadCardMemory and ReadIOBackplane append the value read.
  std::vector<s64> args;
  std::vector<u8> data;     // bytes written (maps, messages, Z80 data) or read (Z80 reads)
  double gain = 0.0;        // WriteMixerCoefficient's gain
  ERRVAL result = 0;
  std::chrono::steady_clock::time_point at{};  // when the call ended
};

class cFennCallLog {
 public:
  explicit cFennCallLog(std::size_t capacity) : mCapacity(capacity) {}

  void Append(FennCall call);
  // Keeps the newest capacity entries from now on (0: none, and the log is emptied).
  void SetCapacity(std::size_t capacity);
  bool IsKept() const { return mCapacity != 0; }
  std::vector<FennCall> Entries() const { return {mCalls.begin(), mCalls.end()}; }
  void Clear() { mCalls.clear(); }

 private:
  std::size_t mCapacity;
  std::deque<FennCall> mCalls;
};
