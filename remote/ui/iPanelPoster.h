#pragma once
// The notifications the panel model posts to its bridge's display thread: the machine change
// (which may wait until the display thread has handled it), the store-mode change and the
// session store-mode change.
#include "platform/os/Types.h"

class iPanelPoster {
 public:
  virtual ~iPanelPoster() = default;
  virtual ERRVAL PostMachineChange(u32 machine, u32 wait) = 0;
  virtual ERRVAL PostStoreModeChange(u32 on) = 0;
  virtual ERRVAL PostAutomationStoreModeChange(u32 on) = 0;
};
