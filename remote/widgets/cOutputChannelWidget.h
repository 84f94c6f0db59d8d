#pragma once
// Object type 17: the output routing of one DSP card, with the mark that the system has two
// or more DSP cards (sent once at creation) and the channel bits of the card's current
// partition group (bit 7 - n set while channel n is in use).
#include "remote/widgets/cChannelRoutingWidget.h"

class cOutputChannelWidget : public cChannelRoutingWidget {
 public:
  cOutputChannelWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cChannelRoutingWidget(sender, OBJECT_TYPE_OUTPUT_CHANNELS, id, owner, index) {}

  ERRVAL SetSeveralCards(u32 draw, bool several) {
    static constexpr OBJECT_COMMAND_FORM SEVERAL_CARDS{1030, PART_FORM::U16, PART_FORM::U16};
    return mSend(SEVERAL_CARDS, draw, several ? 1 : 0);
  }
  ERRVAL SetChannelBits(u32 draw, u16 bits) {
    static constexpr OBJECT_COMMAND_FORM CHANNEL_BITS{1031, PART_FORM::U16, PART_FORM::U16};
    return mSend(CHANNEL_BITS, draw, bits);
  }
};
