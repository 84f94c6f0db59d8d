#pragma once
// What the console's frame needs of the DSP-card access at start-up, and the card object
// its card commands work on.
#include "platform/os/Types.h"

class cReverbCard;

class iDiagCardAccess {
 public:
  virtual ~iDiagCardAccess() = default;
  // Makes the card library's object with the console's print function and initialises it.
  virtual void Open() = 0;
  // Lists the I/O boards of the backplane as the given card sees them.
  virtual void DisplayIOCardInfo(s32 card) = 0;
  // The card object of the card commands (null: they find no card).
  virtual cReverbCard* ReverbCard() = 0;
};
