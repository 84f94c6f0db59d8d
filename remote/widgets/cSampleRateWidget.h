#pragma once
// Object type 15: the sample-rate choices with a description: four internal rates, or the two
// external rate families while the word clock is external. The choice and the description are
// cached (none highlighted and empty at the start), the external mark is not.
#include "remote/widgets/ProxyCaches.h"
#include "remote/widgets/cClockSourceWidget.h"
#include "remote/widgets/cObjectProxy.h"

class cSampleRateWidget : public cObjectProxy {
 public:
  cSampleRateWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_SAMPLE_RATE, id, owner, index) {}

  void ResetCaches() override;
  // Sends the focus mark (draw = visible); never refuses.
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  // Internal: 0 44.1 kHz, 1 48 kHz, 2 88.2 kHz, 3 96 kHz; external: 0 the 44.1/48 kHz
  // family, 1 the 88.2/96 kHz family.
  ERRVAL SetChoice(u32 draw, u16 choice);
  // Two choices when external, four when internal; sent before the choice.
  ERRVAL SetExternal(u32 draw, bool external);
  ERRVAL SetDescription(u32 draw, const char* text);

 private:
  cValueCache<u16> mChoice{CHOICE_NONE};
  cTextCache<CHOICE_DESCRIPTION_MAX> mDescription;
};
