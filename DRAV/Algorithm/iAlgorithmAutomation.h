#pragma once
// What an algorithm needs of the automation engine's per-partition interface: the slots
// of the partition's main automation list for its parameters, and the notice that it
// runs or stops. The engine's partition interface implements it; tests use a double.
#include "DRAV/Parameter/PARAMETER_AUTOMATION_SLOT.h"
#include "platform/os/Types.h"

class iAlgorithmAutomation {
public:
  virtual ~iAlgorithmAutomation() = default;

  // Stores the main list's count and returns its slot array; *dirtyFlag receives the
  // main list's dirty flag, which the parameters set when their values change.
  virtual PARAMETER_AUTOMATION_SLOT* SetMainList(u32 unit, u32 partition, u32 count,
                                                 u8** dirtyFlag) = 0;
  // Sets the record's active flag and clears its three dirty flags.
  virtual void SetActive(u32 unit, u32 partition, bool active) = 0;

protected:
  iAlgorithmAutomation() = default;
};
