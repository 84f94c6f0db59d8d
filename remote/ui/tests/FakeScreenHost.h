#pragma once
// A screen host that records what the message box and the pages ask of it.
#include "remote/ui/iScreenHost.h"

#include <string>
#include <vector>

class cFakeScreenHost : public iScreenHost {
 public:
  s32 machine = 0;
  std::vector<std::string> statusTexts;
  u32 redrawNeeded = 0;
  u32 joystickLocks = 0;
  u32 joystickInits = 0;

  s32 CurrentMachine() const override { return machine; }
  void SetStatusText(const char* text) override { statusTexts.emplace_back(text); }
  void SetRedrawNeeded() override { ++redrawNeeded; }
  void LockJoystickDisplay() override { ++joystickLocks; }
  void InitJoystickDisplay() override { ++joystickInits; }
};
