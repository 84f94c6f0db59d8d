#pragma once
// The console's card access: the card object made for the given number of simulated cards
// (the program reads SimulatedCards, platform/os/MachineSettings.h), printing through the
// console's print function.
#include "diagnostics/app/iDiagCardAccess.h"
#include "diagnostics/card/cReverbCard.h"

class cReverbCardAccess : public iDiagCardAccess {
 public:
  explicit cReverbCardAccess(u32 cards);
  void Open() override { mCard.Open(); }
  void DisplayIOCardInfo(s32 card) override { mCard.DisplayIOCardInfo(static_cast<u16>(card)); }
  cReverbCard* ReverbCard() override { return &mCard; }

 private:
  cReverbCard mCard;
};
