#pragma once
// The console's card access: the card object made for the simulated cards (count
// SimulatedCards of the settings, written as 3 when missing), printing through the
// console's print function.
#include "diagnostics/app/iDiagCardAccess.h"
#include "diagnostics/card/cReverbCard.h"

class cReverbCardAccess : public iDiagCardAccess {
 public:
  cReverbCardAccess();
  void Open() override { mCard.Open(); }
  void DisplayIOCardInfo(s32 card) override { mCard.DisplayIOCardInfo(static_cast<u16>(card)); }
  cReverbCard* ReverbCard() override { return &mCard; }

 private:
  cReverbCard mCard;
};
