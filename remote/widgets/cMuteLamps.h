#pragma once
// The front panel's mute lamps: lamp 1 the current machine, lamp 2 the system mute.
#include "remote/widgets/cLedControl.h"
#include "remote/widgets/iFramePart.h"

class cPanelModel;

class cMuteLamps : public iFramePart {
 public:
  cMuteLamps(cLinkSender* sender, cPanelModel& panel) : mLeds(sender), mPanel(panel) {}
  void CreatePart() override { Refresh(); }
  void OnFrameSignal(const cAsyncMsg& message) override;
  void Refresh();

 private:
  void mMachineLamp(bool muted);
  void mSystemLamp();

  cLedControl mLeds;
  cPanelModel& mPanel;
};
