#pragma once
// The sample rate element (object 43) of the WORDCLK page: four internal rates, or the two
// external rate families while the clock is external; a choice by key reports event 1.
#include "DRAV/interface/DravTypes.h"
#include "remote/widgets/cSampleRateWidget.h"

class cSampleRateSelect : public cSampleRateWidget {
 public:
  cSampleRateSelect(cLinkSender* sender, cRemotePage* owner, u32 index);

  void Create() override;
  // Shows the rate for a source (0 and 1 internal), without an event.
  void ShowRate(WORD_CLOCK_SOURCE source, SAMPLE_RATE rate, bool doubleSpeed);
  u16 Choice() const { return mChoice; }
  bool External() const { return mExternal; }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;

 private:
  void mShow();
  void mChoose(u16 choice);

  u16 mChoice = CHOICE_NONE;
  bool mExternal = false;
};
