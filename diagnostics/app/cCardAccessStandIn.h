#pragma once
// The card access of the console until the card tests bring their own: the simulated
// cards (count SimulatedCards of the settings, written as 3 when missing), no I/O boards.
#include "diagnostics/app/iDiagCardAccess.h"
#include "platform/fennapi/cFennAPI.h"

#include <memory>

class cCardAccessStandIn : public iDiagCardAccess {
 public:
  void Open() override;
  void DisplayIOCardInfo(s32 verbose) override { (void)verbose; }
  cFennAPI* Card() const { return mCard.get(); }

 private:
  std::unique_ptr<cFennAPI> mCard;
};
