/*
 * Reconciles the I/O card configuration stored in a SYSTEM_STATE with an IOCardTable describing
 * the cards present. CheckStoredCards first compares the stored counts and identifiers with the
 * present lists. When they differ, it visits every unit record of both speeds and remaps each
 * channel's input and output card position through the stored identifiers. It then overwrites the
 * stored configuration with the present one, so a second call finds nothing to do.
 * SetDefaultCardSelections instead stores the present configuration and gives each unit a card
 * from a preference list. CheckStoredSettings clamps the scalar settings on its own.
 */
#include "DRAV/State/SystemStateCards.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {
constexpr u32 kStoredCards = 3;
// Marks a position that selects no card; Find also returns it when an identifier is absent.
constexpr u32 kPositionOff = 0xFFFFFFFF;
constexpr u32 kSourceInternal48k = 1;
constexpr u32 kSourceAES1 = 3;
constexpr u32 kSourceAES2 = 4;
constexpr s32 kFlywheelLimit = 30;

constexpr u32 kPreferenceLength = 5;
constexpr u32 kInputPreference[kPreferenceLength] = {IO_CARD_ANALOG_IN_1, IO_CARD_ANALOG_IN_2, IO_CARD_AES_1,
                                    IO_CARD_AES_2, IO_CARD_AES_3};
constexpr u32 kOutputPreference[kPreferenceLength] = {IO_CARD_ANALOG_OUT_1, IO_CARD_ANALOG_OUT_2, IO_CARD_AES_1,
                                     IO_CARD_AES_2, IO_CARD_AES_3};

// The identifiers of one list of present cards, in order.
struct CardList {
  u32 count = 0;
  // Sized for outputs, the larger of the two lists, so one type holds both.
  u32 ids[IOCardTable::kMaxOutputCards] = {};

  u32 Find(u32 id) const {
    for (u32 i = 0; i < count; ++i)
      if (ids[i] == id) return i;
    return kPositionOff;
  }
};

CardList PresentInputs(const IOCardTable& present) {
  CardList list;
  // The present count is capped at the table's array size before it indexes ids.
  list.count = std::min(present.inputCardCount, IOCardTable::kMaxInputCards);
  for (u32 i = 0; i < list.count; ++i) list.ids[i] = present.inputCards[i].id;
  return list;
}

CardList PresentOutputs(const IOCardTable& present) {
  CardList list;
  list.count = std::min(present.outputCardCount, IOCardTable::kMaxOutputCards);
  for (u32 i = 0; i < list.count; ++i) list.ids[i] = present.outputCards[i].id;
  return list;
}

// Stored counts above 3 come from a damaged file: they never index the arrays.
u32 StoredCount(u32 count) { return std::min(count, kStoredCards); }

// Calls visit(unit, inputs, outputs) for every unit record of both speeds; the requests
// at the start of each record are copied out and back, since a packed record may lie at
// any address.
template <typename Visit>
void ForEachUnitRecord(SYSTEM_STATE* state, Visit visit) {
  // 30 normal records give 10 per unit and 21 double records give 7, so record i belongs to unit i
  // / 10 or i / 7.
  constexpr u32 normalPerUnit = SYSTEM_STATE_NORMAL_RECORDS / SYSTEM_STATE_UNITS;
  constexpr u32 doublePerUnit = SYSTEM_STATE_DOUBLE_RECORDS / SYSTEM_STATE_UNITS;
  auto one = [&](u32 unit, u8* record) {
    UNIT_INPUT_REQUEST in;
    UNIT_OUTPUT_REQUEST out;
    // The input request comes first in the record and the output request right after it.
    std::memcpy(&in, record, sizeof in);
    std::memcpy(&out, record + sizeof in, sizeof out);
    visit(unit, in, out);
    std::memcpy(record, &in, sizeof in);
    std::memcpy(record + sizeof in, &out, sizeof out);
  };
  for (u32 i = 0; i < SYSTEM_STATE_NORMAL_RECORDS; ++i) one(i / normalPerUnit, state->normalUnitRecords[i]);
  for (u32 i = 0; i < SYSTEM_STATE_DOUBLE_RECORDS; ++i) one(i / doublePerUnit, state->doubleUnitRecords[i]);
}

// The card at position 0 of a unit's input choices (the first input card, else the
// first other DSP card).
u32 FirstInputChoice(const IOCardTable& present, u32 unit) {
  // A unit outside the table falls back to the first present input card, or to IO_CARD_NONE when
  // there is none.
  if (unit < IOCardTable::kMaxUnits && present.unitChoiceCount[unit] > 0) return present.unitChoices[unit][0].id;
  return present.inputCardCount > 0 ? static_cast<u32>(present.inputCards[0].id) : static_cast<u32>(IO_CARD_NONE);
}

// The position of an identifier among a unit's present input choices; off when none.
u32 FindInputChoice(const IOCardTable& present, u32 unit, u32 id) {
  if (unit >= IOCardTable::kMaxUnits) return kPositionOff;
  const u32 count = std::min(present.unitChoiceCount[unit], IOCardTable::kMaxUnitChoices);
  for (u32 i = 0; i < count; ++i)
    if (present.unitChoices[unit][i].id == id) return i;
  return kPositionOff;
}

void RemapInput(const SYSTEM_STATE& stored, const IOCardTable& present, const CardList& inputs,
                u32 unit, u32* position, u32* identifier) {
  if (*position == kPositionOff) return;
  const u32 storedInputs = StoredCount(stored.ioInputCardCount);
  const u32 storedUnits = std::min(stored.ioUnitCount, IOCardTable::kMaxUnits);
  // With N stored units, each unit had N - 1 link positions after the stored input cards.
  const u32 storedLinks = storedUnits > 0 ? storedUnits - 1 : 0;
  // A position below the stored count named a stored input card. If that card is still present,
  // the selection follows it to its new index; if not, the selection falls to position 0 with the
  // unit's first choice.
  if (*position < storedInputs) {
    const u32 id = stored.ioInputCards[*position];
    const u32 found = inputs.Find(id);
    if (found != kPositionOff) {
      *position = found;
      *identifier = id;
    } else {
      *position = 0;
      *identifier = FirstInputChoice(present, unit);
    }
  } else if (*position - storedInputs < storedLinks) {
    // A link to another DSP card: the same card, now after the present input cards; off
    // when that card is gone.
    *position = FindInputChoice(present, unit, *identifier);
  } else {
    *position = kPositionOff;
  }
}

void RemapOutput(const SYSTEM_STATE& stored, const CardList& outputs, u32* position,
                 u32* identifier) {
  if (*position == kPositionOff) return;
  const u32 storedOutputs = StoredCount(stored.ioOutputCardCount);
  // Handled like a stored input card: follows the card if present, otherwise falls to position 0
  // with the first present output, or IO_CARD_NONE.
  if (*position < storedOutputs) {
    const u32 id = stored.ioOutputCards[*position];
    const u32 found = outputs.Find(id);
    if (found != kPositionOff) {
      *position = found;
      *identifier = id;
    } else {
      *position = 0;
      *identifier = outputs.count > 0 ? outputs.ids[0] : static_cast<u32>(IO_CARD_NONE);
    }
  } else if (!(*position == kStoredCards && storedOutputs == kStoredCards)) {
    // The fourth output card cannot be named by the stored configuration: it stays.
    *position = kPositionOff;
  }
}

void StorePresentCards(SYSTEM_STATE* state, const IOCardTable& present) {
  const CardList inputs = PresentInputs(present);
  const CardList outputs = PresentOutputs(present);
  state->ioUnitCount = present.unitCount;
  // Only three cards of each kind are stored; any further present cards are not recorded.
  state->ioInputCardCount = StoredCount(inputs.count);
  state->ioOutputCardCount = StoredCount(outputs.count);
  for (u32 i = 0; i < kStoredCards; ++i) {
    state->ioInputCards[i] = i < inputs.count ? inputs.ids[i] : static_cast<u32>(IO_CARD_NONE);
    state->ioOutputCards[i] = i < outputs.count ? outputs.ids[i] : static_cast<u32>(IO_CARD_NONE);
  }
}

bool StoredCardsDiffer(const SYSTEM_STATE& state, const IOCardTable& present) {
  const CardList inputs = PresentInputs(present);
  const CardList outputs = PresentOutputs(present);
  // Counts above 3 can only come from a damaged file, and they always count as a difference, so
  // the remap runs and StorePresentCards then repairs them.
  if (state.ioInputCardCount > kStoredCards || state.ioOutputCardCount > kStoredCards) return true;
  if (state.ioUnitCount != present.unitCount || state.ioInputCardCount != StoredCount(inputs.count) ||
      state.ioOutputCardCount != StoredCount(outputs.count))
    return true;
  // The counts were just checked against the capped present counts, so both loops stay within the
  // stored arrays and the present lists.
  for (u32 i = 0; i < state.ioInputCardCount; ++i)
    if (state.ioInputCards[i] != inputs.ids[i]) return true;
  for (u32 i = 0; i < state.ioOutputCardCount; ++i)
    if (state.ioOutputCards[i] != outputs.ids[i]) return true;
  return false;
}

bool HasCard(const IOCardTable& present, u32 id) {
  return PresentInputs(present).Find(id) != kPositionOff ||
         PresentOutputs(present).Find(id) != kPositionOff;
}

// The default card of a unit from a preference list: its position and identifier.
void DefaultCard(const CardList& cards, const u32 (&preference)[kPreferenceLength], u32 unit,
                 u32* position, u32* identifier) {
  u32 chosen[kPreferenceLength] = {};
  u32 count = 0;
  // Keeps the preference order and skips cards that are absent. With two preferred cards present,
  // unit 0 gets the first, unit 1 the second and unit 2 the first again.
  for (u32 id : preference)
    if (cards.Find(id) != kPositionOff) chosen[count++] = id;
  if (count == 0) {
    *position = kPositionOff;
    *identifier = IO_CARD_NONE;
    return;
  }
  *identifier = chosen[unit % count];
  *position = cards.Find(*identifier);
}
}  // namespace

bool CheckStoredSettings(SYSTEM_STATE* state, const IOCardTable& present) {
  bool changed = false;
  const u32 source = state->wordclockSource;
  // Sources above 4 are out of range. Sources 3 and 4 need the matching AES card among either the
  // inputs or the outputs.
  if (source > kSourceAES2 || (source == kSourceAES1 && !HasCard(present, IO_CARD_AES_1)) ||
      (source == kSourceAES2 && !HasCard(present, IO_CARD_AES_2))) {
    state->wordclockSource = kSourceInternal48k;
    changed = true;
  }
  // Read as signed, so 0xFFFFFFE2 is -30 and stays, while -31 resets to 0.
  const s32 flywheel = static_cast<s32>(state->flywheelCompensation);
  if (flywheel < -kFlywheelLimit || flywheel > kFlywheelLimit) {
    state->flywheelCompensation = 0;
    changed = true;
  }
  if (state->safeMode > 1) {
    state->safeMode = 0;
    changed = true;
  }
  return changed;
}

bool CheckStoredCards(SYSTEM_STATE* state, const IOCardTable& present) {
  // When nothing differs, the records are left untouched and false is returned.
  if (!StoredCardsDiffer(*state, present)) return false;
  const CardList inputs = PresentInputs(present);
  const CardList outputs = PresentOutputs(present);
  ForEachUnitRecord(state, [&](u32 unit, UNIT_INPUT_REQUEST& in, UNIT_OUTPUT_REQUEST& out) {
    for (u32 k = 0; k < UNIT_CHANNEL_COUNT; ++k) {
      RemapInput(*state, present, inputs, unit, &in.cardPosition[k], &in.cardIdentifier[k]);
      RemapOutput(*state, outputs, &out.cardPosition[k], &out.cardIdentifier[k]);
    }
  });
  // Stored last, because the remaps above read the old stored counts and identifiers.
  StorePresentCards(state, present);
  return true;
}

void SetDefaultCardSelections(SYSTEM_STATE* state, const IOCardTable& present) {
  // Stored first, but the choices below use the present lists, not the stored copy.
  StorePresentCards(state, present);
  const CardList inputs = PresentInputs(present);
  const CardList outputs = PresentOutputs(present);
  ForEachUnitRecord(state, [&](u32 unit, UNIT_INPUT_REQUEST& in, UNIT_OUTPUT_REQUEST& out) {
    u32 inPosition = 0, inId = 0, outPosition = 0, outId = 0;
    DefaultCard(inputs, kInputPreference, unit, &inPosition, &inId);
    DefaultCard(outputs, kOutputPreference, unit, &outPosition, &outId);
    for (u32 k = 0; k < UNIT_CHANNEL_COUNT; ++k) {
      in.cardPosition[k] = inPosition;
      in.cardIdentifier[k] = inId;
      out.cardPosition[k] = outPosition;
      out.cardIdentifier[k] = outId;
    }
  });
}
