#pragma once
// Object type 18: the drawing of one DSP card's layout of machines for a configuration. It
// keeps no cache.
#include "remote/widgets/cObjectProxy.h"

enum CARD_PANEL_STATE : u8 {
  CARD_PANEL_SINGLE_SPEED = 0,
  CARD_PANEL_DOUBLE_SPEED = 1,
  CARD_PANEL_PREVIEW_SINGLE_SPEED = 2,  // a previewed configuration that is not available
  CARD_PANEL_PREVIEW_DOUBLE_SPEED = 3,
};

class cStaticPanel : public cObjectProxy {
 public:
  cStaticPanel(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_STATIC_PANEL, id, owner, index) {}

  // configuration: its number from 1; offset: the number of machines on the DSP cards before
  // this one, from which the panel numbers the card's machines.
  ERRVAL SetConfiguration(u32 draw, u8 offset, u8 state, u8 configuration) {
    static constexpr OBJECT_COMMAND_FORM CONFIGURATION{1025, PART_FORM::U16, PART_FORM::U16};
    return mSend(CONFIGURATION, DrawRow(draw, offset), (u32{state} << 8) | configuration);
  }
};
