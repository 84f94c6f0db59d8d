/*
 * Computes slot positions and fills 128-byte block maps by value, with no card access. BusPosition
 * and LinkPosition turn a bus or link index into a slot number. The default and build routines use
 * those positions to place codes over a base of 255: 144 + n for links and own buses, 128 + n for
 * unit inputs, and 254 for muted slots.
 */
#include "DRAV/Mixer/cCMIXmaps.h"

#include "platform/enums/Errval.h"

namespace {
// Buses 0, 1 and 5 interleave their two halves; buses 2, 3 and 4 run in order.
constexpr u8 kInterleaved[3][16] = {
    {32, 40, 33, 41, 34, 42, 35, 43, 36, 44, 37, 45, 38, 46, 39, 47},
    {48, 56, 49, 57, 50, 58, 51, 59, 52, 60, 53, 61, 54, 62, 55, 63},
    {112, 120, 113, 121, 114, 122, 115, 123, 116, 124, 117, 125, 118, 126, 119, 127},
};
// Buses 2, 3 and 4 take 16 consecutive slots each, so bus 3 index 5 is slot 85.
constexpr u32 kSequentialStart[3] = {64, 80, 96};  // buses 2, 3, 4
constexpr u32 kSparePairStart = 8;
constexpr u32 kChipInputStart = 32;
constexpr u32 kChipOutputStart = 64;
}  // namespace

ERRVAL cCMIXmaps::BusPosition(u32 bus, u32 index, u32* position) {
  if (bus >= kCMIXbusses || index >= 16) return ERRVAL_OUT_OF_RANGE;
  // Bus 5 reads the third interleaved row: bus 5 index 2 is slot 113, and bus 1 index 1 is slot
  // 56.
  if (bus >= 2 && bus <= 4)
    *position = kSequentialStart[bus - 2] + index;
  else
    *position = kInterleaved[bus == 5 ? 2 : bus][index];
  return 0;
}

// Link 2, group 1, k 3 gives 32 + 32 + 8 + 3 = 75.
ERRVAL cCMIXmaps::LinkPosition(u32 link, u32 group, u32 k, u32* position) {
  if (link >= kCMIXlinks || group > 1 || k >= 8) return ERRVAL_OUT_OF_RANGE;
  *position = 32 + 16 * link + 8 * group + k;
  return 0;
}

bool cCMIXmaps::OwnsLink(u32 card, u32 link) {
  switch (card) {
    case 0: return link == 0 || link == 1 || link == 4 || link == 5;
    case 1: return link == 2;
    case 2: return link == 3;
    default: return false;
  }
}

CMIX_MAP cCMIXmaps::DefaultBlock0Map(u32 card) {
  CMIX_MAP map;
  map.fill(kSlotUnused);
  for (u32 i = 0; i < 16; ++i) {
    u32 position = 0;
    // For card 4 and above the own bus is out of range, every lookup fails and the map stays all
    // 255.
    if (BusPosition(OwnBus(card), i, &position) == 0) map[position] = static_cast<u8>(kCodeLink + i);
  }
  return map;
}

CMIX_MAP cCMIXmaps::DefaultBlock1Map(u32 card) {
  CMIX_MAP map;
  map.fill(kSlotUnused);
  for (u32 link = 0; link < kCMIXlinks; ++link) {
    if (!OwnsLink(card, link)) continue;
    // Cards 1 and 2 route entry v of their single link to 144 + v on the left and 152 + v on the
    // right: card 1 fills 64 to 71 with 144 to 151 and 72 to 79 with 152 to 159.
    if (card == 0) {
      MuteLink(&map, link);
      continue;
    }
    for (u32 v = 0; v < 8; ++v) {
      u32 left = 0, right = 0;
      LinkPosition(link, 0, v, &left);
      LinkPosition(link, 1, v, &right);
      map[left] = static_cast<u8>(kCodeLink + v);
      map[right] = static_cast<u8>(kCodeLink + 8 + v);
    }
  }
  return map;
}

CMIX_MAP cCMIXmaps::DefaultBlock2Map() {
  CMIX_MAP map;
  map.fill(kSlotUnused);
  for (u32 position = 32; position < 64; ++position) map[position] = kSlotMuted;
  return map;
}

CMIX_INPUT_MAP cCMIXmaps::DefaultInputMap() {
  CMIX_INPUT_MAP inputs{};
  for (u32 i = 0; i < kUnitChannels; ++i) inputs[i] = {0, i, 1, i};
  return inputs;
}

CMIX_OUTPUT_MAP cCMIXmaps::DefaultOutputMap() {
  CMIX_OUTPUT_MAP outputs{};
  for (u32 i = 0; i < kUnitChannels; ++i) outputs[i] = {0, i, 1, i, 0};
  return outputs;
}

ERRVAL cCMIXmaps::BuildBlock0InputMap(u32 card, const CMIX_INPUT_MAP& inputs, CMIX_MAP* map) {
  if (card >= kCMIXcards) return ERRVAL_OUT_OF_RANGE;
  // All inputs are checked before any write, so a refused map stays as it was; bus 6 passes as no
  // source.
  for (const CMIX_INPUT_ENTRY& input : inputs)
    if (input.sourceBus > kNoSourceBus) return ERRVAL_OUT_OF_RANGE;

  CMIX_MAP built;
  built.fill(kSlotUnused);
  for (u32 i = 0; i < 16; ++i) {
    u32 position = 0;
    BusPosition(OwnBus(card), i, &position);
    built[position] = (*map)[position];
  }
  u32 spare = 0;
  for (u32 i = 0; i < kUnitChannels; ++i) {
    const CMIX_INPUT_ENTRY& input = inputs[i];
    u32 first = 0, second = 0;
    // Input 3 from bus 2 channel 1 takes slots 65 and 73 with codes 131 and 139. An input without
    // a source, or with channel 8 or more, takes the next spare pair: 8/9, then 10/11, up to
    // 22/23. Two inputs on the same bus entry leave the later one's codes.
    if (input.sourceBus != kNoSourceBus && input.channel < 8) {
      BusPosition(input.sourceBus, input.channel, &first);
      BusPosition(input.sourceBus, input.channel + 8, &second);
    } else {
      first = kSparePairStart + 2 * spare;
      second = first + 1;
      ++spare;
    }
    built[first] = static_cast<u8>(kCodeInputMap + i);
    built[second] = static_cast<u8>(kCodeInputMap + 8 + i);
  }
  *map = built;
  return 0;
}

ERRVAL cCMIXmaps::mFillLink(CMIX_MAP* map, u32 link, u8 value) {
  if (link >= kCMIXlinks) return ERRVAL_OUT_OF_RANGE;
  for (u32 position = 32 + 16 * link; position < 48 + 16 * link; ++position) (*map)[position] = value;
  return 0;
}

ERRVAL cCMIXmaps::MuteLink(CMIX_MAP* map, u32 link) { return mFillLink(map, link, kSlotMuted); }

ERRVAL cCMIXmaps::ClearLink(CMIX_MAP* map, u32 link) { return mFillLink(map, link, kSlotUnused); }

ERRVAL cCMIXmaps::SetLinkSlot(CMIX_MAP* map, u32 link, u32 slot, u8 value, bool doubleSpeed) {
  u32 position = 0;
  // Link 1 slot 3 writes slot 57, and slot 61 gets value, or value + 8 at double speed. A slot
  // above 7 or a link above 5 changes nothing.
  if (slot >= kCMIXlinkSlots || LinkPosition(link, slot % 2, slot / 2, &position) != 0) return ERRVAL_OUT_OF_RANGE;
  (*map)[position] = value;
  (*map)[position + 4] = static_cast<u8>(doubleSpeed ? value + 8 : value);
  return 0;
}

ERRVAL cCMIXmaps::SetChipEntries(CMIX_MAP* map, u32 position, const u8 inputs[8], const u8 outputs[8]) {
  if (position >= kCMIXchipPositions) return ERRVAL_OUT_OF_RANGE;
  // Position 3 fills input slots 56 to 63 and output slots 88 to 95.
  for (u32 k = 0; k < 8; ++k) {
    (*map)[kChipInputStart + 8 * position + k] = static_cast<u8>(inputs[k] | 128);
    (*map)[kChipOutputStart + 8 * position + k] = static_cast<u8>(outputs[k] | 128);
  }
  return 0;
}

CMIX_INPUT_MAP cCMIXmaps::InputMapFromWords(const u32 words[kInputMapWords]) {
  CMIX_INPUT_MAP inputs{};
  for (u32 i = 0; i < kUnitChannels; ++i) {
    const u32* w = words + 4 * i;
    // No range check here; BuildBlock0InputMap refuses bad buses later.
    inputs[i] = {w[0], w[1], static_cast<u8>(w[2] != 0), w[3]};
  }
  return inputs;
}

CMIX_OUTPUT_MAP cCMIXmaps::OutputMapFromWords(const u32 words[kOutputMapWords]) {
  CMIX_OUTPUT_MAP outputs{};
  for (u32 i = 0; i < kUnitChannels; ++i) {
    const u32* w = words + 5 * i;
    outputs[i] = {w[0], w[1], static_cast<u8>(w[2] != 0), w[3], static_cast<u8>(w[4] != 0)};
  }
  return outputs;
}
