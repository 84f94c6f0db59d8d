#pragma once
// What the modal message box, the pages and the modes need of the panel model and the screen
// root, and nothing more: the current machine, the status line, the redraw-needed flag and
// the joystick display's lock and initialisation.
#include "platform/os/Types.h"

class iScreenHost {
 public:
  virtual ~iScreenHost() = default;
  // Index of the current machine, -1 when there is none.
  virtual s32 CurrentMachine() const = 0;
  virtual void SetStatusText(const char* text) = 0;
  // The next V-Page tick re-sends what a closed box covered.
  virtual void SetRedrawNeeded() = 0;
  // While a box is shown the joystick display is locked; closing it initialises the display.
  virtual void LockJoystickDisplay() = 0;
  virtual void InitJoystickDisplay() = 0;
};
