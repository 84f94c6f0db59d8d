#pragma once
// The audio links between the DSP cards: from every unit's output map it computes the
// link slots of each card's block-1 map, so that outputs of later cards that go to the
// same destination are chained card to card and leave through card 0's links.
#include "DRAV/Mixer/CMIXmapTypes.h"

struct CARD_LINK_STATE {
  u32 card;
  bool doubleSpeed;
  CMIX_OUTPUT_MAP outputs;  // placed flags are rewritten
  CMIX_MAP block1;          // link slots are rewritten
};

class cCardLinks {
 public:
  // units[0] is unit 0 (card 0); the others follow in unit order.
  static void Compute(CARD_LINK_STATE* units, u32 count);

 private:
  static void mFollow(CARD_LINK_STATE* units, u32 count, u32 unit, u32 output);
  static void mSetFeed(CMIX_MAP* map, u32 card, u32 position, u8 value, bool doubleSpeed);
};
