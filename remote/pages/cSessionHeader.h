#pragma once
// The title line of the session library (object 74): "Automation Session Library" with the
// open session, or, in session store mode, a blinking red "Press Enter to Save Session" with
// LED 12 lit.
#include "remote/widgets/cLedControl.h"
#include "remote/widgets/cTextBox.h"

class cPanelModel;

class cSessionHeader : public cTextBox {
 public:
  cSessionHeader(cLinkSender* sender, cPanelModel& panel);

  void Create() override;
  // Redraws before the object state, also when hiding.
  void Show(bool shown) override;
  void Redraw(u32 draw);

 private:
  cPanelModel& mPanel;
  cLedControl mLeds;
};
