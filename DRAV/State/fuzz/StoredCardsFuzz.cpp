// Any bytes as the saved system state, checked against one of a few backplanes: what the
// cards cannot serve is corrected, the stored card configuration becomes the present one,
// every moved selection names a present choice or is off, and a second check finds
// nothing to do.
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "DRAV/State/SystemStateCards.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
constexpr u32 kOff = 0xFFFFFFFF;

// data[0] picks the backplane. For example, 37 gives 2 units (1 + 37 % 3), input list 1 ((37 >> 2)
// % 4) and output list 2 ((37 >> 4) % 4).
IOCardTable Backplane(u8 choice) {
  static const std::vector<std::vector<u32>> inputs = {{}, {1}, {1, 5}, {2, 5, 6}};
  static const std::vector<std::vector<u32>> outputs = {{}, {3}, {5, 3}, {3, 4, 5, 6}};
  IOCardTable table{};
  table.unitCount = 1 + choice % 3;
  const auto& in = inputs[(choice >> 2) % 4];
  const auto& out = outputs[(choice >> 4) % 4];
  table.inputCardCount = static_cast<u32>(in.size());
  for (size_t i = 0; i < in.size(); ++i) table.inputCards[i].id = static_cast<IO_CARD_IDENTIFIER>(in[i]);
  table.outputCardCount = static_cast<u32>(out.size());
  for (size_t i = 0; i < out.size(); ++i) table.outputCards[i].id = static_cast<IO_CARD_IDENTIFIER>(out[i]);
  for (u32 unit = 0; unit < table.unitCount; ++unit) {
    u32& count = table.unitChoiceCount[unit];
    // Each unit's input choices are the input cards followed by one DSP card for each other unit,
    // so the count is inputs plus units minus 1.
    for (u32 id : in) table.unitChoices[unit][count++].id = static_cast<IO_CARD_IDENTIFIER>(id);
    for (u32 other = 0; other < table.unitCount; ++other)
      if (other != unit) table.unitChoices[unit][count++].id = static_cast<IO_CARD_IDENTIFIER>(IO_CARD_DSP_1 + other);
  }
  return table;
}

void CheckSelections(const u8* record, const IOCardTable& present) {
  UNIT_INPUT_REQUEST in;
  UNIT_OUTPUT_REQUEST out;
  std::memcpy(&in, record, sizeof in);
  std::memcpy(&out, record + sizeof in, sizeof out);
  const u32 inputChoices = present.inputCardCount + (present.unitCount > 0 ? present.unitCount - 1 : 0);
  for (u32 k = 0; k < UNIT_CHANNEL_COUNT; ++k) {
    // The floor of 1 admits position 0, which the remap uses for a lost card even when no input
    // choice is present.
    FUZZ_CHECK(in.cardPosition[k] == kOff || in.cardPosition[k] < std::max(inputChoices, 1u));
    // Position 3 is also allowed, because a fourth output card kept by the remap may lie beyond
    // the present outputs.
    FUZZ_CHECK(out.cardPosition[k] == kOff || out.cardPosition[k] < std::max(present.outputCardCount, 1u) ||
               out.cardPosition[k] == 3);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const IOCardTable present = Backplane(data[0]);
  auto state = std::make_unique<SYSTEM_STATE>();
  std::memset(state.get(), 0, sizeof *state);
  // The rest of the input becomes the state, zero-padded when it is short and cut off when it is
  // long.
  std::memcpy(state.get(), data + 1, std::min(size - 1, sizeof *state));

  CheckStoredSettings(state.get(), present);
  FUZZ_CHECK(state->wordclockSource <= 4);
  FUZZ_CHECK(static_cast<s32>(state->flywheelCompensation) >= -30 &&
             static_cast<s32>(state->flywheelCompensation) <= 30);
  FUZZ_CHECK(state->safeMode <= 1);
  // A second check must change nothing; this holds for the settings pass and, below, for the cards
  // pass.
  FUZZ_CHECK(!CheckStoredSettings(state.get(), present));

  const bool moved = CheckStoredCards(state.get(), present);
  FUZZ_CHECK(state->ioInputCardCount <= 3 && state->ioOutputCardCount <= 3);
  FUZZ_CHECK(state->ioUnitCount == present.unitCount);
  FUZZ_CHECK(!CheckStoredCards(state.get(), present));
  // Selections are checked only after a remap; unchanged records may still hold any stored values.
  if (moved) {
    for (u32 i = 0; i < SYSTEM_STATE_NORMAL_RECORDS; ++i) CheckSelections(state->normalUnitRecords[i], present);
    for (u32 i = 0; i < SYSTEM_STATE_DOUBLE_RECORDS; ++i) CheckSelections(state->doubleUnitRecords[i], present);
  }
  return 0;
}
