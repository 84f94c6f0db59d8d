/*
 * Checks a machine descriptor and turns each chip row of an algorithm's routing record into card
 * codes for the daughter-card map. Convert first runs CheckDescriptor, then sorts every code into
 * bus line, link or unused with mInputCode and mOutputCode, and writes it with mFill, which also
 * fills the second half for the double-speed mixer. No state is kept between calls.
 */
#include "DRAV/Mixer/cChipRouting.h"

#include "platform/enums/Errval.h"

namespace {
constexpr u32 kFirstOutputCode = 16;
constexpr u32 kFirstLinkCode = 32;
constexpr u32 kUnusedOutputCode = 255;
}  // namespace

ERRVAL cChipRouting::CheckDescriptor(const u32* descriptor, u32* chips, u32* firstPosition) {
  if (descriptor == nullptr) return ERRVAL_OUT_OF_RANGE;
  *chips = descriptor[MD_CHIP_COUNT];
  *firstPosition = descriptor[MD_FIRST_CHIP_POSITION];
  // The position test subtracts instead of adding, so with 2 chips the last accepted first
  // position is kCMIXchipPositions - 2.
  if (descriptor[MD_INPUT_LINES] > 8 || descriptor[MD_OUTPUT_LINES] > 8 || *chips > kMaxMachineChips ||
      *firstPosition > kCMIXchipPositions - *chips)
    return ERRVAL_OUT_OF_RANGE;
  return 0;
}

cChipRouting::CODE_KIND cChipRouting::mInputCode(const u32* descriptor, u32 code, u8* card) {
  if (code < descriptor[MD_INPUT_LINES]) {
    *card = static_cast<u8>(descriptor[MD_INPUT_CODES + code]);
    return kBus;
  }
  // Link codes start at 32: with 3 link lines, code 34 is the third link, giving the first link
  // code + 2.
  if (code >= kFirstLinkCode && code - kFirstLinkCode < descriptor[MD_LINK_LINES]) {
    *card = static_cast<u8>(descriptor[MD_FIRST_LINK_CODE] + code - kFirstLinkCode);
    return kLink;
  }
  // Input codes never fail; any code that is neither an input line nor a link is treated as
  // unused.
  return kUnused;
}

ERRVAL cChipRouting::mOutputCode(const u32* descriptor, u32 code, CODE_KIND* kind, u8* card) {
  if (code >= kFirstOutputCode && code - kFirstOutputCode < descriptor[MD_OUTPUT_LINES]) {
    *card = static_cast<u8>(descriptor[MD_OUTPUT_CODES + code - kFirstOutputCode]);
    *kind = kBus;
    return 0;
  }
  if (code == kUnusedOutputCode) {
    *kind = kUnused;
    return 0;
  }
  *kind = mInputCode(descriptor, code, card);
  return *kind == kLink ? 0 : ERRVAL_OUT_OF_RANGE;
}

// Normal mixer: entry k. Double-speed mixer: entries k and k + 4, the second on the
// bus's other half (+8) or the link's other half (+16).
void cChipRouting::mFill(u8* list, u32 k, CODE_KIND kind, u8 card, u8 unused, bool doubleSpeedMixer) {
  const u8 value = kind == kUnused ? unused : card;
  list[k] = value;
  if (!doubleSpeedMixer) return;
  u8 second = unused;
  // Example at double speed: a bus with card code 3 gives list[k] = 3 and list[k + 4] = 11.
  if (kind == kBus) second = static_cast<u8>(card + 8);
  if (kind == kLink) second = static_cast<u8>(card + 16);
  list[k + 4] = second;
}

ERRVAL cChipRouting::Convert(const u32* descriptor, const ALG_ROUTING_RECORD* routing, bool doubleSpeedMixer,
                             CHIP_ROUTING entries[kMaxMachineChips]) {
  u32 chips = 0, firstPosition = 0;
  ERRVAL error = CheckDescriptor(descriptor, &chips, &firstPosition);
  if (error != 0) return error;
  if (routing == nullptr) return ERRVAL_OUT_OF_RANGE;
  // At double speed only codes 0 to 3 are read, because mFill writes entries k + 4 itself.
  const u32 codes = doubleSpeedMixer ? 4 : 8;
  for (u32 chip = 0; chip < chips; ++chip) {
    CHIP_ROUTING& entry = entries[chip];
    for (u32 k = 0; k < codes; ++k) {
      u8 card = 0;
      const CODE_KIND input = mInputCode(descriptor, routing->inputs[chip][k], &card);
      mFill(entry.inputs, k, input, card, kUnusedChipInput, doubleSpeedMixer);
    }
    for (u32 k = 0; k < codes; ++k) {
      u8 card = 0;
      CODE_KIND output = kUnused;
      // A bad output code returns at once, leaving the chips before it already written to entries.
      if ((error = mOutputCode(descriptor, routing->outputs[chip][k], &output, &card)) != 0) return error;
      mFill(entry.outputs, k, output, card, kUnusedChipOutput, doubleSpeedMixer);
    }
  }
  return 0;
}

CHIP_ROUTING cChipRouting::Released() {
  CHIP_ROUTING entry{};
  for (u32 k = 0; k < 8; ++k) {
    entry.inputs[k] = kUnusedChipInput;
    entry.outputs[k] = kUnusedChipOutput;
  }
  return entry;
}
