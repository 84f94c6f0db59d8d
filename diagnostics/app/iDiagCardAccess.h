#pragma once
// What the console's frame needs of the DSP-card access object at start-up.
#include "platform/os/Types.h"

class iDiagCardAccess {
 public:
  virtual ~iDiagCardAccess() = default;
  // Makes the card library's object with the console's print function and initialises it.
  virtual void Open() = 0;
  // Lists the I/O boards of the backplane.
  virtual void DisplayIOCardInfo(s32 verbose) = 0;
};
