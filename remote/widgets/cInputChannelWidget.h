#pragma once
// Object type 16: the input routing of one DSP card, with the channel bits of the card's
// current partition group (bit 7 - n set while channel n is in use).
#include "remote/widgets/cChannelRoutingWidget.h"

class cInputChannelWidget : public cChannelRoutingWidget {
 public:
  cInputChannelWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cChannelRoutingWidget(sender, OBJECT_TYPE_INPUT_CHANNELS, id, owner, index) {}

  ERRVAL SetChannelBits(u32 draw, u16 bits) {
    static constexpr OBJECT_COMMAND_FORM CHANNEL_BITS{1030, PART_FORM::U16, PART_FORM::U16};
    return mSend(CHANNEL_BITS, draw, bits);
  }
};
