#pragma once
#include "platform/os/Types.h"

class cCommand;

// What the command thread needs of a DSP unit: its index and the entry to the unit's
// thread (target 1 goes to the unit's own command handling, targets 2 to 7 to the
// partition lookup). The post returns false when the unit thread's ring is full.
class iCommandUnit {
 public:
  virtual u32 GetUnitID() const = 0;
  virtual bool PostUnitCommand(cCommand* command) = 0;

 protected:
  ~iCommandUnit() = default;
};
