#pragma once
// "CANCEL" on soft-key column 7 of the fixed screen, for the pages that offer it while it is
// available.
#include "remote/link/cFixedScreenSender.h"

class cCancelLabel {
 public:
  explicit cCancelLabel(cLinkSender* sender) : mFixedScreen(sender) {}
  void Reset() { mAvailable = false; }
  void Show(bool on);
  // When the flag changes it is kept and, with draw, the label rewritten as for a shown page.
  void SetAvailable(bool draw, bool available);

 private:
  cFixedScreenSender mFixedScreen;
  bool mAvailable = false;
};
