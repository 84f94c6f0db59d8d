#pragma once
// Builders of the 128-byte mixer-block maps: the fixed slot-position tables of the
// buses, links and chip positions, and the default and derived maps of each block.
// Every builder that takes a bus, link, slot or chip position refuses a value outside
// its table with 6 and leaves the map unchanged.
#include "DRAV/Mixer/CMIXmapTypes.h"

class cCMIXmaps {
 public:
  // Slot position of entry index (0 to 15) of a bus table.
  static ERRVAL BusPosition(u32 bus, u32 index, u32* position);
  // Slot position of entry k (0 to 7) of a link's left (0) or right (1) group.
  static ERRVAL LinkPosition(u32 link, u32 group, u32 k, u32* position);
  static u32 OwnBus(u32 card) { return card + 2; }
  // The link on which the card itself is fed: card 0 link 0, card 1 link 2, card 2 link 3.
  static u32 FirstLink(u32 card) { return card == 0 ? 0 : card + 1; }
  // The links a card drives: card 0 links 0, 1, 4 and 5, card 1 link 2, card 2 link 3.
  static bool OwnsLink(u32 card, u32 link);

  static CMIX_MAP DefaultBlock0Map(u32 card);
  static CMIX_MAP DefaultBlock1Map(u32 card);
  static CMIX_MAP DefaultBlock2Map();
  static CMIX_INPUT_MAP DefaultInputMap();
  static CMIX_OUTPUT_MAP DefaultOutputMap();

  // Block 0 from a unit's input map: the card's own bus is kept, every other slot is
  // freed, then each input is placed on its source bus or, without a usable source,
  // on the next spare pair 8 + 2k, 9 + 2k.
  static ERRVAL BuildBlock0InputMap(u32 card, const CMIX_INPUT_MAP& inputs, CMIX_MAP* map);

  static ERRVAL MuteLink(CMIX_MAP* map, u32 link);   // all 16 slots 254
  static ERRVAL ClearLink(CMIX_MAP* map, u32 link);  // all 16 slots 255
  // Link slot: slot / 2 of the left group (even slot) or right group (odd slot) gets
  // value, and the position 4 further value again, or value + 8 at double speed.
  static ERRVAL SetLinkSlot(CMIX_MAP* map, u32 link, u32 slot, u8 value, bool doubleSpeed);
  // Chip position p of the daughter-card map: 32 + 8p + k gets inputs[k] | 128 and
  // 64 + 8p + k gets outputs[k] | 128.
  static ERRVAL SetChipEntries(CMIX_MAP* map, u32 position, const u8 inputs[8], const u8 outputs[8]);

  // Input and output map records from the words a unit hands over (4 and 5 words an entry).
  static CMIX_INPUT_MAP InputMapFromWords(const u32 words[kInputMapWords]);
  static CMIX_OUTPUT_MAP OutputMapFromWords(const u32 words[kOutputMapWords]);

 private:
  static ERRVAL mFillLink(CMIX_MAP* map, u32 link, u8 value);
};
