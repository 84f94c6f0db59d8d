#pragma once
// The word clock source element (object 42) of the WORDCLK page: internal, BNC or AES, chosen
// by digits 1 to 3 or stepped; a choice by key reports event 1 to the page. A source the
// element does not list (the second AES card) keeps its identity until a key changes it.
#include "DRAV/interface/DravTypes.h"
#include "remote/widgets/cClockSourceWidget.h"

class cClockSourceSelect : public cClockSourceWidget {
 public:
  cClockSourceSelect(cLinkSender* sender, cRemotePage* owner, u32 index);

  // Shows the core's source without an event.
  void ShowSource(WORD_CLOCK_SOURCE source);
  WORD_CLOCK_SOURCE Source() const { return mSource; }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;

 private:
  void mShow(u16 choice);
  void mChoose(u16 choice);

  u16 mChoice = CLOCK_SOURCE_CHOICE_INTERNAL;
  WORD_CLOCK_SOURCE mSource = WORD_CLOCK_INTERNAL_48K;
};
