#pragma once
// What the link layer needs from the bridge that owns it.
#include "platform/os/Types.h"

class iLinkHost {
public:
  virtual ~iLinkHost() = default;
  // Posts the link-state notification (1 up, 0 down) and returns once the bridge's display
  // thread has handled it (the link-up or link-down sequence has run).
  virtual void SetLinkState(u32 up) = 0;
  // The panel model's ready flag: set once the link-up sequence has completed.
  virtual bool IsPanelReady() const = 0;
  // Stores the remote's firmware version and releases a waiting firmware check.
  virtual void StoreFirmwareVersion(u8 major, u8 minor, u8 letter) = 0;
};
