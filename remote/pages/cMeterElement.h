#pragma once
// The input meters of the METERS page (object 63): the held peaks of the current machine's
// DSP card, its title and, per bar, the input the machine's channel is routed from.
#include "DRAV/interface/DravTypes.h"
#include "remote/widgets/cMeterWidget.h"

class cPanelModel;

class cMeterElement : public cMeterWidget {
 public:
  cMeterElement(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner);

  void Create() override;
  void Show(bool shown) override;
  u32 OnSignal(const cAsyncMsg& message) override;
  // Held values, title and labels of the current machine's card.
  void Redraw(u32 draw);

 private:
  void mLabels(DSP_UNIT_ID unit);

  cPanelModel& mPanel;
  bool mActive = false;
};
