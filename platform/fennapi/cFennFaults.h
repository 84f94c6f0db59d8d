#pragma once
// Injected faults and blocking gates of the simulated card. The owner serialises every call;
// a matching call consults the faults once, in call order, so the outcome is deterministic.
#include <map>
#include <vector>

#include "platform/enums/Errval.h"
#include "platform/fennapi/FennOp.h"

enum class FennFaultMode : u32 {
  OnNthCall,  // the count-th matching call after injection fails, once
  Always,     // every matching call fails
  NextCalls,  // the next count matching calls fail
};

struct FennFault {
  FennOp op;
  s32 card = -1;  // -1: any card (also the operations that name none)
  FennFaultMode mode = FennFaultMode::Always;
  u32 count = 1;
  ERRVAL error = ERRVAL_FENNOC_COMMAND_TIMEOUT;
  u32 skip = 0;  // the first skip matching calls pass before the mode applies
};

class cFennFaults {
 public:
  u32 Add(const FennFault& fault);
  void Remove(u32 id);
  void Clear();
  // Counts the call against every matching fault; returns the error of the first fault that
  // fires, else 0.
  ERRVAL Consult(FennOp op, s64 card);

  // Gates: a matching call waits while its gate is closed.
  u32 AddGate(FennOp op, s32 card);
  void OpenGate(u32 id);
  // The first closed gate that the call matches, or 0.
  u32 ClosedGateFor(FennOp op, s64 card) const;
  bool IsGateClosed(u32 id) const;
  void CountWaiter(u32 id, int delta);
  u32 Waiters(u32 id) const;

 private:
  struct Rule {
    FennFault fault;
    u32 seen = 0;
    u32 fired = 0;
  };
  struct Gate {
    FennOp op;
    s32 card;
    bool closed = true;
    u32 waiters = 0;
  };
  static bool Matches(FennOp op, s64 card, FennOp wantedOp, s32 wantedCard) {
    return op == wantedOp && (wantedCard < 0 || wantedCard == card);
  }

  u32 mNextId = 1;
  std::map<u32, Rule> mRules;
  std::map<u32, Gate> mGates;
};
