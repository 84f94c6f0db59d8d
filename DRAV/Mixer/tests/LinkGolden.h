#pragma once
// Output maps of three units and the block-1 maps the links between the cards must give:
// unit 0 outputs 0 and 1 leave on link 0 slots 0 and 1; output 0 of units 1 and 2 share
// link 0 slot 0 (chained after unit 0's); unit 1 output 1 leaves on link 1 slot 2 and unit
// 2 output 3 on link 1 slot 3 (routed over card 0).
#include "DRAV/Mixer/cCMIXmaps.h"

#include <vector>

inline std::vector<u32> GoldenOutputWords(u32 unit) {
  std::vector<u32> words(kOutputMapWords, 0);
  for (u32 i = 0; i < kUnitChannels; ++i) words[5 * i + 1] = kNoDestination;
  auto route = [&](u32 output, u32 link, u32 slot) {
    words[5 * output] = link;
    words[5 * output + 1] = slot;
    words[5 * output + 2] = 1;
    words[5 * output + 3] = output;
  };
  if (unit == 0) {
    route(0, 0, 0);
    route(1, 0, 1);
  } else if (unit == 1) {
    route(0, 0, 0);
    route(1, 1, 2);
  } else {
    route(0, 0, 0);
    route(3, 1, 3);
  }
  return words;
}

// The expected block-1 map of one unit when count units take part.
inline CMIX_MAP GoldenLinkMap(u32 unit, u32 count, bool doubleSpeed) {
  CMIX_MAP map = cCMIXmaps::DefaultBlock1Map(unit);
  const u8 plus = doubleSpeed ? 8 : 0;
  if (unit == 0) {
    for (u32 v = 1; v < count; ++v) cCMIXmaps::ClearLink(&map, cCMIXmaps::FirstLink(v));
    map[32] = 144, map[36] = 144 + plus;  // output 0 on link 0 slot 0
    map[40] = 145, map[44] = 145 + plus;  // output 1 on link 0 slot 1
    if (count >= 2) {
      map[64] = 128;  // output 0 into card 1's link (chained)
      map[49] = 192, map[53] = 192 + plus;  // card 1's output 1 routed to link 1 slot 2
      map[65] = 160;
      if (doubleSpeed) map[72] = 136, map[73] = 168;
    }
    if (count >= 3) {
      map[57] = 193, map[61] = 193 + plus;  // card 2's output 3 routed to link 1 slot 3
      map[83] = 161;
      if (doubleSpeed) map[91] = 169;
    }
  }
  if (unit == 1 && count >= 3) {
    map[80] = 128;  // card 1's output 0 into card 2's link (chained)
    if (doubleSpeed) map[88] = 136;
  }
  return map;
}
