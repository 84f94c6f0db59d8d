#pragma once
// The notifications the panel model posts to its bridge's display thread: the machine change
// (which may wait until the display thread has handled it), the store-mode change, the
// session store-mode change, and a floppy notice of this remote's job told again after a
// link-up (never waits).
#include "platform/os/Types.h"
#include "remote/bridge/cAsyncMsg.h"

class iPanelPoster {
 public:
  virtual ~iPanelPoster() = default;
  virtual ERRVAL PostMachineChange(u32 machine, u32 wait) = 0;
  virtual ERRVAL PostStoreModeChange(u32 on) = 0;
  virtual ERRVAL PostAutomationStoreModeChange(u32 on) = 0;
  virtual ERRVAL PostFloppyNotice(ASYNC_MSG_TYPE type, u32 value) = 0;
};
