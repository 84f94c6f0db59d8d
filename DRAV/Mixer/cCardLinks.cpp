#include "DRAV/Mixer/cCardLinks.h"

#include "DRAV/Mixer/cCMIXmaps.h"

namespace {
bool HasDestination(const CMIX_OUTPUT_ENTRY& output) { return output.slot != kNoDestination; }
}  // namespace

// Position k of the left group of the card's first link gets value, and at double speed
// position k of its right group value + 8.
void cCardLinks::mSetFeed(CMIX_MAP* map, u32 card, u32 position, u8 value, bool doubleSpeed) {
  u32 slot = 0;
  if (cCMIXmaps::LinkPosition(cCMIXmaps::FirstLink(card), 0, position, &slot) == 0) (*map)[slot] = value;
  if (doubleSpeed && cCMIXmaps::LinkPosition(cCMIXmaps::FirstLink(card), 1, position, &slot) == 0)
    (*map)[slot] = static_cast<u8>(value + 8);
}

// Chains an output to the first unplaced output of a later unit that leaves on the same
// link slot: the earlier unit feeds it into that unit's first link, and so on down the line.
void cCardLinks::mFollow(CARD_LINK_STATE* units, u32 count, u32 unit, u32 output) {
  const CMIX_OUTPUT_ENTRY& destination = units[unit].outputs[output];
  for (u32 v = unit + 1; v < count; ++v) {
    for (u32 j = 0; j < kUnitChannels; ++j) {
      CMIX_OUTPUT_ENTRY& candidate = units[v].outputs[j];
      if (candidate.placed) continue;
      if (!HasDestination(candidate)) {
        candidate.placed = 1;
        continue;
      }
      if (candidate.link == destination.link && candidate.slot == destination.slot && candidate.valid) {
        candidate.placed = 1;
        mSetFeed(&units[unit].block1, units[v].card, j, static_cast<u8>(kCodeInputMap + output),
                 units[unit].doubleSpeed);
        mFollow(units, count, v, j);
        return;
      }
    }
  }
}

void cCardLinks::Compute(CARD_LINK_STATE* units, u32 count) {
  if (count == 0) return;
  CARD_LINK_STATE& first = units[0];
  for (u32 link = 0; link < kCMIXlinks; ++link)
    if (cCMIXmaps::OwnsLink(first.card, link)) cCMIXmaps::MuteLink(&first.block1, link);

  for (u32 u = 0; u < count; ++u) {
    for (CMIX_OUTPUT_ENTRY& output : units[u].outputs) output.placed = 0;
    for (u32 v = u + 1; v < count; ++v) cCMIXmaps::ClearLink(&units[u].block1, cCMIXmaps::FirstLink(units[v].card));
  }

  for (u32 i = 0; i < kUnitChannels; ++i) {
    CMIX_OUTPUT_ENTRY& output = first.outputs[i];
    if (output.placed) continue;
    output.placed = 1;
    if (!HasDestination(output)) continue;
    cCMIXmaps::SetLinkSlot(&first.block1, output.link, output.slot, static_cast<u8>(kCodeLink + i),
                           first.doubleSpeed);
    mFollow(units, count, 0, i);
  }

  u32 routed = 0;
  for (u32 v = 1; v < count; ++v) {
    for (u32 j = 0; j < kUnitChannels; ++j) {
      CMIX_OUTPUT_ENTRY& output = units[v].outputs[j];
      if (output.placed) continue;
      output.placed = 1;
      if (!HasDestination(output)) continue;
      const u32 code = routed < 8 ? routed : routed + 8;
      cCMIXmaps::SetLinkSlot(&first.block1, output.link, output.slot, static_cast<u8>(kCodeRoutedOutput + code),
                             first.doubleSpeed);
      mSetFeed(&first.block1, units[v].card, j, static_cast<u8>(kCodeLinkedOutput + code), first.doubleSpeed);
      mFollow(units, count, v, j);
      ++routed;
    }
  }
}
