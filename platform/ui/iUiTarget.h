#pragma once
// A target of the user-interface loop: a named receiver of posted messages and of its own
// timers, both delivered on the loop's thread.
#include "platform/os/Types.h"

#include <cstdint>

// A posted message. Ids belong to the target they are posted to: the same id may mean
// different things to different targets.
struct UI_MESSAGE {
  u32 id;
  std::uintptr_t wParam;
  std::uintptr_t lParam;
};

class iUiTarget {
 public:
  virtual ~iUiTarget() = default;
  virtual void OnUiMessage(const UI_MESSAGE& message) = 0;
  virtual void OnUiTimer(u32 timerId) { (void)timerId; }
};
