/*
 * Keeps planted call faults and call gates, keyed by ids drawn from one shared counter. Consult
 * walks every rule that matches an operation and card, advancing each one's counters, and returns
 * the error of the first rule that fires. Gates are opened, looked up by operation and card, and
 * count the threads held at them.
 */
#include "platform/fennapi/cFennFaults.h"

u32 cFennFaults::Add(const FennFault& fault) {
  const u32 id = mNextId++;
  mRules[id] = Rule{fault};
  return id;
}

void cFennFaults::Remove(u32 id) { mRules.erase(id); }

void cFennFaults::Clear() {
  mRules.clear();
  // Removes every rule but keeps the gates, only opening them, so gate ids and waiter counts
  // survive.
  for (auto& [id, gate] : mGates) gate.closed = false;
}

ERRVAL cFennFaults::Consult(FennOp op, s64 card) {
  ERRVAL result = 0;
  for (auto& [id, rule] : mRules) {
    if (!Matches(op, card, rule.fault.op, rule.fault.card)) continue;
    ++rule.seen;
    // The first skip matching calls pass untouched. With skip 2, OnNthCall with count 1 fires on
    // the third match only, and NextCalls with count 2 fires on the third and fourth.
    if (rule.seen <= rule.fault.skip) continue;
    bool fires = false;
    switch (rule.fault.mode) {
      case FennFaultMode::OnNthCall: fires = rule.seen - rule.fault.skip == rule.fault.count; break;
      case FennFaultMode::Always: fires = true; break;
      case FennFaultMode::NextCalls: fires = rule.fired < rule.fault.count; break;
    }
    if (!fires) continue;
    ++rule.fired;
    // Every firing rule counts as fired, but only the lowest-id firing rule's error is returned.
    if (result == 0) result = rule.fault.error;
  }
  return result;
}

u32 cFennFaults::AddGate(FennOp op, s32 card) {
  const u32 id = mNextId++;
  mGates[id] = Gate{op, card};
  return id;
}

void cFennFaults::OpenGate(u32 id) {
  auto it = mGates.find(id);
  if (it != mGates.end()) it->second.closed = false;
}

u32 cFennFaults::ClosedGateFor(FennOp op, s64 card) const {
  for (const auto& [id, gate] : mGates) {
    if (gate.closed && Matches(op, card, gate.op, gate.card)) return id;
  }
  // 0 stands for no closed gate matching this operation and card.
  return 0;
}

bool cFennFaults::IsGateClosed(u32 id) const {
  auto it = mGates.find(id);
  return it != mGates.end() && it->second.closed;
}

void cFennFaults::CountWaiter(u32 id, int delta) {
  auto it = mGates.find(id);
  // Adds the signed delta to the waiter count; an unknown id is ignored.
  if (it != mGates.end()) it->second.waiters = static_cast<u32>(static_cast<int>(it->second.waiters) + delta);
}

u32 cFennFaults::Waiters(u32 id) const {
  auto it = mGates.find(id);
  return it == mGates.end() ? 0 : it->second.waiters;
}
