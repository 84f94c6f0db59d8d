// The sections of the image before the elements: slot table, entry routines, address
// patches, lookup tables, instruction pairs, delays, voices, filters, high-pass filters,
// voice filters, coefficients, diffusors, the read-back list and second instruction pairs.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "DRAV/Z80/Z80ImageLayout.h"
#include "DRAV/Z80/cZ80database.h"

using namespace z80image;

namespace {
// The two rates mSpeedAndSlots chooses between; mSampleRate keeps the choice, and mLookupTables
// builds its gain tables for it.
constexpr SAMPLE_RATE NORMAL_RATE = 44100;
constexpr SAMPLE_RATE DOUBLE_RATE = 88200;
constexpr u32 BYTE_COUNT = 255;  // a count the image keeps in one byte
// mSpeedAndSlots indexes this array with the bool doubleSpeed, so row 0 is used at normal speed
// and row 1 at double speed. Each row gives the three bytes written from SPEED_CONSTANTS.
constexpr u8 SPEED_VALUES[2][3] = {{32, 8, 2}, {16, 4, 1}};
constexpr u32 FILTER_ROW_SIZE = 4;
// A filter block is two header bytes followed by two columns of six bytes, at block + 2 and block
// + 8, so 2 + 6 + 6 = 14.
constexpr u32 FILTER_BLOCK_SIZE = 14;
constexpr u32 HIPASS_ROW_SIZE = 5;
// A high-pass block is three header bytes followed by three columns of six bytes, at block + 3, +
// 9 and + 15, so 3 + 3 × 6 = 21.
constexpr u32 HIPASS_BLOCK_SIZE = 21;
constexpr u32 VOICE_FILTER_ROW_SIZE = 8;
constexpr u32 COEFFICIENT_ROW_SIZE = 5;
// A coefficient block holds the count at byte 0 and instructions from byte 3, which leaves room
// for six: 3 + 6 = 9.
constexpr u32 COEFFICIENT_BLOCK_SIZE = 9;
// The last diffusor column starts at block + 124 and is twelve bytes long, so 124 + 12 = 136. The
// four-byte column from block + 64 likewise ends at 64 + 4 × 12 = 112.
constexpr u32 DIFFUSOR_BLOCK_SIZE = 136;
// A read-back block holds the count at byte 0 and the entry list's Z80 address at bytes 2 and 3.
constexpr u32 READ_BACK_BLOCK_SIZE = 4;
constexpr u32 READ_BACK_ENTRY_SIZE = 8;

// Bytes of an entry that the record keeps raw, at their byte numbers.
template <typename T>
const u8* Bytes(const T& entry) {
  // Offsets such as entry[24] therefore count bytes from the start of the struct, so they follow
  // its memory layout.
  return reinterpret_cast<const u8*>(&entry);
}
u32 Word(const u8* bytes) {
  // Assembles four bytes little-endian: bytes 01 02 03 04 give 0x04030201. Only the top byte is
  // widened to u32 before its shift, because a byte shifted 24 places as an int could reach the
  // sign bit.
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<u32>(bytes[3]) << 24);
}
}  // namespace

// Calls fill for each present entry among the first setCount entries, never going past
// table.count, and numbers the present ones consecutively. For example, presence flags 1, 0, 1
// give rows 0 and 1. It stops at the first fill that fails and returns false, so later rows stay
// unwritten.
template <typename T, typename F>
bool cZ80database::mEachPresent(const ALG_TABLE<T>& table, u32 setCount, F&& fill) {
  u32 row = 0;
  for (u32 i = 0; i < setCount && i < table.count; ++i) {
    if (table.entries[i].present == 0) continue;
    if (!fill(table.entries[i], row++)) return false;
  }
  return true;
}

// Reserves the row table for every entry in the chip table, present or not, so rows past the
// present ones stay unused. The count must fit in one byte (255) and the routine must join list 2.
// The block of count × rowSize bytes is reserved before the count byte and the table's Z80 address
// are written to their fixed places.
template <typename T>
bool cZ80database::mRowTable(const ALG_TABLE<T>& entries, u16 routine, u32 countOffset,
                             u32 tableOffset, u32 rowSize, u32* table) {
  if (!mFits(entries.count, BYTE_COUNT, entries.entries) || !AddToRoutineList2(routine) ||
      !mBlock(entries.count * rowSize, table)) {
    return false;
  }
  mPut8(countOffset, static_cast<u8>(entries.count));
  mPut16(tableOffset, mZ80(*table));
  return true;
}

// Starts a table row: zero goes to its first byte and the Z80 address of a new slot goes to row +
// slotAt. That slot owns a block of blockSize bytes. The item count is checked against
// MAX_ROW_ITEMS before any slot is taken.
bool cZ80database::mRowSlot(const ALG_ELEMENT& entry, u32 blockSize, u32 row, u32 slotAt,
                            u32* slot, u32* block) {
  if (!mFits(entry.count, MAX_ROW_ITEMS, entry.items) ||
      !mSlotWithBlock(blockSize, slot, block)) {
    return false;
  }
  mPut8(row, 0);
  mPut16(row + slotAt, mZ80(*slot));
  return true;
}

// This must run before mLookupTables, which reads mSampleRate. Each slot's first byte receives its
// own number, and the in-use count starts from zero.
bool cZ80database::mSpeedAndSlots() {
  const bool doubleSpeed = mSet->doubleSpeedMark != 0;
  mSampleRate = doubleSpeed ? DOUBLE_RATE : NORMAL_RATE;
  // With a nonzero doubleSpeedMark the three bytes are 16, 4 and 1; otherwise they are 32, 8 and
  // 2.
  for (u32 i = 0; i < 3; ++i) mPut8(SPEED_CONSTANTS + i, SPEED_VALUES[doubleSpeed][i]);
  for (u32 k = 0; k < SLOT_COUNT; ++k) mPut8(SLOT_TABLE + SLOT_SIZE * k, static_cast<u8>(k));
  mPut8(SLOTS_IN_USE, 0);
  return true;
}

bool cZ80database::mEntryRoutines() {
  // Options 0 and 2 each pick their own entry routine; every other value, 1 included, picks
  // ENTRY_OTHER.
  const u32 option1 = mOptions[0];
  mPut16(ENTRY_ROUTINE, option1 == 0   ? routine::ENTRY_OPTION_0
                        : option1 == 2 ? routine::ENTRY_OPTION_2
                                       : routine::ENTRY_OTHER);
  // The second entry word is zero, meaning no routine, whenever mOptions[1] is nonzero.
  mPut16(SECOND_ENTRY_ROUTINE, mOptions[1] == 0 ? routine::SECOND_ENTRY : 0);
  // Only option 2 adds a routine to list 1, and if adding it fails, the whole section fails.
  return option1 != 2 || AddToRoutineList1(routine::OPTION_2_EXTRA);
}

bool cZ80database::mAddressPatches() {
  const auto& patches = mChip->addressPatches;
  // A nonzero count with no entries fails, while a zero count needs no entries.
  if (patches.count != 0 && patches.entries == nullptr) return mFail();
  // Each patch number is claimed as a resource; a number that repeats is claimed again.
  for (u32 i = 0; i < patches.count; ++i) ClaimResource(patches.entries[i].patchNumber);
  return true;
}

bool cZ80database::mLookupTables() {
  mPut8(SINE_ZERO_A, 0);
  mPut8(SINE_ZERO_B, 0);
  for (u32 k = 0; k < SINE_TABLE_ENTRIES; ++k) {
    // Rounds 255 × sin(kπ/200) by adding 0.5 and truncating. For example, k = 0 gives 0.5, stored
    // as 0, and k = 100 gives 255.5, stored as 255.
    const double value = 255 * std::sin(k * std::numbers::pi / 200) + 0.5;
    mPut8(SINE_TABLE + k, static_cast<u8>(static_cast<int>(value)));
  }
  // Both tables have GAIN_TABLE_ENTRIES entries and amplitude 255, and both depend on the rate
  // mSpeedAndSlots chose.
  BuildZ80DlmuGainTable(mImage + GAIN_TABLE, 255, GAIN_TABLE_ENTRIES, mSampleRate);
  BuildZ80DlmuAntigainTable(mImage + ANTIGAIN_TABLE, 255, GAIN_TABLE_ENTRIES, mSampleRate);
  return true;
}

bool cZ80database::mInstructionPairs() {
  const auto& pairs = mChip->instructionPairs;
  // PAIR_ZERO is cleared even when the chip has no pairs.
  mPut8(PAIR_ZERO, 0);
  if (pairs.count == 0) return true;
  if (!mFits(pairs.count, MAX_PAIRS, pairs.entries)) return false;
  mPut8(PAIR_COUNT, static_cast<u8>(pairs.count));
  u32 slotA = 0;
  u32 slotB = 0;
  // Each routine list gains one entry. Then two slots are taken: A for first instructions and B
  // for second ones.
  if (!AddToRoutineList2(routine::PAIRS_LIST2) || !AddToRoutineList1(routine::PAIRS_LIST1) ||
      !mSlot(&slotA) || !mSlot(&slotB)) {
    return false;
  }
  mPut16(PAIR_SLOT_A, mZ80(slotA));
  mPut16(PAIR_SLOT_B, mZ80(slotB));
  for (u32 i = 0; i < pairs.count; ++i) {
    const ALG_INSTRUCTION_PAIR& pair = pairs.entries[i];
    // Each pair's first instruction is patched with slot A's number and its second with slot B's.
    // A failing patch, such as one for an instruction outside the planes, refuses the chip.
    if (!mPatch(pair.first, 6, 0xFE, mSlotNumber(slotA)) ||
        !mPatch(pair.second, 6, 0xFE, mSlotNumber(slotB))) {
      return false;
    }
    // The instructions are also listed in two parallel byte arrays indexed by pair.
    mPut8(PAIR_FIRSTS + i, pair.first);
    mPut8(PAIR_SECONDS + i, pair.second);
  }
  return true;
}

bool cZ80database::mDelays() {
  const auto& delays = mChip->delays;
  if (delays.count == 0) return true;
  u32 slot = 0;
  u32 table = 0;
  // The delay slot is taken before the row table's block is reserved.
  if (!mSlot(&slot) ||
      !mRowTable(delays, routine::DELAYS, DELAY_COUNT, DELAY_TABLE, DELAY_ROW_SIZE, &table)) {
    return false;
  }
  mPut16(DELAY_SLOT, mZ80(slot));
  return mEachPresent(delays, mSet->delayCount, [&](const ALG_DELAY_ELEMENT& delay, u32 row) {
    u32 block = 0;
    // Each present delay gets a block of DELAY_TAP_SIZE bytes per tap. A tap count above 255
    // fails, because the row keeps the count in one byte.
    if (!mFits(delay.tapCount, BYTE_COUNT, delay.taps) ||
        !mBlock(DELAY_TAP_SIZE * delay.tapCount, &block)) {
      return false;
    }
    // Row layout: byte 0 is zero, byte 1 is the tap count, and bytes 3 and 4 hold the tap block's
    // Z80 address.
    const u32 at = table + DELAY_ROW_SIZE * row;
    mPut8(at, 0);
    mPut8(at + 1, static_cast<u8>(delay.tapCount));
    mPut16(at + 3, mZ80(block));
    for (u32 j = 0; j < delay.tapCount; ++j) {
      // Only the low bytes of word2 and word0 are kept. Tap j's two bytes go to block +
      // DELAY_TAP_SIZE × j + 2 and + 3.
      const u8 instruction = static_cast<u8>(delay.taps[j].word2);
      const u8 resource = static_cast<u8>(delay.taps[j].word0);
      mPut8(block + DELAY_TAP_SIZE * j + 2, instruction);
      mPut8(block + DELAY_TAP_SIZE * j + 3, resource);
      ClaimResource(resource);
      // Each tap's instruction gets zero in plane 0, and a failure there ends the section.
      if (!mSetPlane(instruction, 0, 0, 0)) return false;
    }
    return true;
  });
}

bool cZ80database::mVoices() {
  const auto& voices = mChip->voices;
  if (voices.count == 0) return true;
  u32 table = 0;
  // This registers one list-1 routine and three list-2 routines; the first list-2 routine is
  // registered together with the row table. Any failure refuses the chip.
  if (!AddToRoutineList1(routine::VOICES_LIST1) ||
      !mRowTable(voices, routine::VOICES_LIST2[0], VOICE_COUNT, VOICE_TABLE, VOICE_ROW_SIZE,
                 &table) ||
      !AddToRoutineList2(routine::VOICES_LIST2[1]) ||
      !AddToRoutineList2(routine::VOICES_LIST2[2])) {
    return false;
  }
  // Every voice mark starts at 255.
  for (u32 mark : VOICE_MARKS) mPut16(mark, 255);

  // The number of extra slots comes from byte 24 of the first present voice among those the set
  // lists. For the other voices, byte 24 is only copied into their rows.
  const u32 listed = std::min(mSet->voiceCount, voices.count);
  u32 extra = 0;
  for (u32 i = 0; i < listed; ++i) {
    if (voices.entries[i].present == 0) continue;
    extra = Bytes(voices.entries[i])[24];
    break;
  }
  // Too many extra slots fail before any slot is taken.
  if (!mFits(extra, MAX_VOICE_EXTRA_SLOTS)) return false;
  for (u32 m = 0; m < extra; ++m) {
    u32 slot = 0;
    if (!mSlot(&slot)) return false;
    // Extra slot m's address goes into the word at VOICE_EXTRA_SLOTS + 2m; for example, m = 2
    // writes at + 4.
    mPut16(VOICE_EXTRA_SLOTS + 2 * m, mZ80(slot));
  }
  u32 voiceSlot = 0;
  // This slot is taken after the extra slots, and its number goes into plane 0 of both
  // instructions of every voice.
  if (!mSlot(&voiceSlot)) return false;
  mPut16(VOICE_SLOT, mZ80(voiceSlot));
  const u8 number = mSlotNumber(voiceSlot);

  u32 row = 0;
  u32 highest = 0;
  // The loop runs over every voice the set lists, even past voices.count. Rows are filled only for
  // present voices and are numbered consecutively.
  for (u32 i = 0; i < mSet->voiceCount; ++i) {
    if (i < voices.count && voices.entries[i].present != 0) {
      const u8* entry = Bytes(voices.entries[i]);
      const u32 at = table + VOICE_ROW_SIZE * row++;
      // Bytes 20 to 23 form an offset from VOICE_ADDRESS_BASE, which is stored as a Z80 address.
      mPut16(at + 7, mZ80(VOICE_ADDRESS_BASE + Word(entry + 20)));
      mPut16(at + 9, routine::VOICE_ROW);
      mPut8(at + 15, entry[24]);
      mPut8(at + 24, entry[8]);
      mPut8(at + 25, entry[9]);
      // Bytes 8 and 9 are both written to the row and claimed as resources.
      ClaimResource(entry[8]);
      ClaimResource(entry[9]);
      mPut8(at + 26, entry[16]);
      for (u32 k = 0; k < 5; ++k) mPut8(at + 27 + k, entry[25 + k]);
      // Instruction byte 16 gets 7 in plane 4 and byte 17 gets 6, both with mask 0xFF. Both also
      // get the voice slot's number in plane 0.
      if (!mSetPlane(entry[16], 4, 0xFF, 7) || !mSetPlane(entry[16], 0, 0, number) ||
          !mSetPlane(entry[17], 4, 0xFF, 6) || !mSetPlane(entry[17], 0, 0, number)) {
        return false;
      }
      // highest is a running maximum over the instructions of every voice seen so far.
      highest = std::max<u32>({highest, entry[16], entry[17]});
    }
    // mMark is called once per listed index with that running maximum, so an absent voice passes
    // on the previous value.
    if (!mMark(highest)) return false;
  }
  return true;
}

bool cZ80database::mFilters() {
  const auto& filters = mChip->filters;
  if (filters.count == 0) return true;
  u32 table = 0;
  if (!mRowTable(filters, routine::FILTERS, FILTER_COUNT, FILTER_TABLE, FILTER_ROW_SIZE,
                 &table)) {
    return false;
  }
  // mRowSlot puts zero at row byte 0 and the slot's address at bytes 2 and 3.
  return mEachPresent(filters, mSet->filterCount, [&](const ALG_ELEMENT& filter, u32 row) {
    u32 slot = 0;
    u32 block = 0;
    if (!mRowSlot(filter, FILTER_BLOCK_SIZE, table + FILTER_ROW_SIZE * row, 2, &slot, &block)) {
      return false;
    }
    mPut8(block, 0);
    mPut8(block + 1, static_cast<u8>(filter.count));
    u32 highest = 0;
    for (u32 j = 0; j < filter.count; ++j) {
      // Items hold pairs. Item 2j goes to the first column at block + 2 + j and item 2j + 1 to the
      // second at block + 8 + j; for example, pair 1 lands at block + 3 and block + 9.
      const u8 first = filter.items[2 * j];
      const u8 second = filter.items[2 * j + 1];
      mPut8(block + 2 + j, first);
      mPut8(block + 8 + j, second);
      // Both instructions of every pair get this filter's slot number.
      if (!mPatch(first, 6, 0xFE, mSlotNumber(slot)) ||
          !mPatch(second, 6, 0xFE, mSlotNumber(slot))) {
        return false;
      }
      highest = std::max<u32>({highest, first, second});
    }
    // Only the filter's highest instruction is marked.
    return mMark(highest);
  });
}

bool cZ80database::mHipassFilters() {
  const auto& filters = mChip->hipassFilters;
  if (filters.count == 0) return true;
  u32 table = 0;
  if (!mRowTable(filters, routine::HIPASS, HIPASS_COUNT, HIPASS_TABLE, HIPASS_ROW_SIZE,
                 &table)) {
    return false;
  }
  return mEachPresent(filters, mSet->hipassFilterCount, [&](const ALG_ELEMENT& filter, u32 row) {
    u32 slot = 0;
    u32 block = 0;
    // Here the slot address goes to row bytes 3 and 4, one byte later than for low-pass filters.
    if (!mRowSlot(filter, HIPASS_BLOCK_SIZE, table + HIPASS_ROW_SIZE * row, 3, &slot, &block)) {
      return false;
    }
    mPut8(block, 0);
    mPut8(block + 1, static_cast<u8>(filter.count));
    mPut8(block + 2, 0);
    for (u32 j = 0; j < filter.count; ++j) {
      // Items hold triples. Member b of triple j goes to column b at block + 3 + 6b + j, so triple
      // 2's middle item lands at block + 11. This section patches no instruction and marks
      // nothing.
      for (u32 b = 0; b < 3; ++b) mPut8(block + 3 + 6 * b + j, filter.items[3 * j + b]);
    }
    return true;
  });
}

bool cZ80database::mVoiceFilters() {
  const auto& filters = mChip->voiceFilters;
  if (filters.count == 0) return true;
  u32 table = 0;
  u32 slot = 0;
  if (!mRowTable(filters, routine::VOICE_FILTERS, VOICE_FILTER_COUNT, VOICE_FILTER_TABLE,
                 VOICE_FILTER_ROW_SIZE, &table) ||
      !mSlot(&slot)) {
    return false;
  }
  // Voice-filter rows get no slot of their own; the single slot taken above is published at
  // VOICE_FILTER_SLOT.
  mPut16(VOICE_FILTER_SLOT, mZ80(slot));
  return mEachPresent(filters, mSet->voiceFilterCount, [&](const ALG_ELEMENT& filter, u32 row) {
    // Missing items fail the chip. The item count is never read; only the first four items are
    // used.
    if (filter.items == nullptr) return mFail();
    const u8* p = filter.items;
    const u32 at = table + VOICE_FILTER_ROW_SIZE * row;
    // Row bytes 4 to 7 take items 2, 3, 0 and 1, so the second pair of items comes first.
    mPut8(at + 4, p[2]);
    mPut8(at + 5, p[3]);
    mPut8(at + 6, p[0]);
    mPut8(at + 7, p[1]);
    // Items 2 and 3 are treated as instructions: each gets zero in plane 0 and zero with mask 0xFC
    // in plane 1.
    return mSetPlane(p[2], 0, 0, 0) && mSetPlane(p[2], 1, 0xFC, 0) &&
           mSetPlane(p[3], 0, 0, 0) && mSetPlane(p[3], 1, 0xFC, 0);
  });
}

bool cZ80database::mCoefficients() {
  const auto& coefficients = mChip->coefficients;
  if (coefficients.count == 0) return true;
  u32 table = 0;
  if (!mRowTable(coefficients, routine::COEFFICIENTS, COEFFICIENT_COUNT, COEFFICIENT_TABLE,
                 COEFFICIENT_ROW_SIZE, &table)) {
    return false;
  }
  // Rows run over totalCoefficientCount, the set's whole coefficient count.
  const u32 listed = mSet->totalCoefficientCount;
  return mEachPresent(coefficients, listed, [&](const ALG_ELEMENT& coefficient, u32 row) {
    u32 slot = 0;
    u32 block = 0;
    const u32 at = table + COEFFICIENT_ROW_SIZE * row;
    // Each present coefficient takes a slot of its own, so the number of coefficients is bounded
    // by the free slots.
    if (!mRowSlot(coefficient, COEFFICIENT_BLOCK_SIZE, at, 3, &slot, &block)) return false;
    // mRowSlot has zeroed byte 0 and written the slot to bytes 3 and 4; byte 2 is zeroed here.
    mPut8(at + 2, 0);
    mPut8(block, static_cast<u8>(coefficient.count));
    u32 highest = 0;
    for (u32 j = 0; j < coefficient.count; ++j) {
      const u8 instruction = coefficient.items[j];
      mPut8(block + 3 + j, instruction);
      // Coefficient instructions are patched with mask 0xFC, whereas pairs and filters use 0xFE.
      if (!mPatch(instruction, 6, 0xFC, mSlotNumber(slot))) return false;
      highest = std::max<u32>(highest, instruction);
    }
    return mMark(highest);
  });
}

bool cZ80database::mDiffusors() {
  const auto& diffusors = mChip->diffusors;
  if (diffusors.count == 0) return true;
  u32 slot = 0;
  u32 block = 0;
  u32 further = 0;
  // The count check comes first. Then one routine is added, a slot with its 136-byte block is
  // taken, and a further slot is taken whose address is kept in the block.
  if (!mFits(diffusors.count, MAX_DIFFUSORS, diffusors.entries) ||
      !AddToRoutineList2(routine::DIFFUSORS) ||
      !mSlotWithBlock(DIFFUSOR_BLOCK_SIZE, &slot, &block) || !mSlot(&further)) {
    return false;
  }
  mPut8(DIFFUSOR_COUNT, static_cast<u8>(diffusors.count));
  mPut16(DIFFUSOR_SLOT, mZ80(slot));
  // The count is kept twice: at the fixed DIFFUSOR_COUNT and at byte 0 of the block.
  mPut8(block, static_cast<u8>(diffusors.count));
  mPut8(block + 1, 0);
  mPut16(block + 2, mZ80(further));
  for (u32 j = 0; j < diffusors.count; ++j) {
    // Diffusor j writes one byte in each twelve-byte column, at block + 4, 28, 40, 52, 112 and
    // 124, plus four bytes at block + 64 + 4j.
    const u8* entry = Bytes(diffusors.entries[j]);
    mPut8(block + 4 + j, 0);
    mPut8(block + 28 + j, entry[41]);
    mPut8(block + 40 + j, entry[42]);
    mPut8(block + 52 + j, entry[40]);
    // Byte 40 is also claimed as a resource.
    ClaimResource(entry[40]);
    for (u32 b = 0; b < 4; ++b) mPut8(block + 64 + 4 * j + b, entry[4 + b]);
    mPut8(block + 112 + j, entry[43]);
    mPut8(block + 124 + j, entry[44]);
  }
  return true;
}

bool cZ80database::mReadBack() {
  const u32 count = mChip->readBackCount;
  // Bit 0 of sectionFlags enables the section; when the bit is clear or there are no entries,
  // nothing is written.
  if ((mChip->sectionFlags & 1) == 0 || count == 0) return true;
  u32 slot = 0;
  u32 block = 0;
  u32 entries = 0;
  // This adds one routine, takes a slot with a four-byte block, and reserves 8 × count bytes for
  // the entries, in that order.
  if (!mFits(count, BYTE_COUNT, mChip->readBack) || !AddToRoutineList2(routine::READ_BACK) ||
      !mSlotWithBlock(READ_BACK_BLOCK_SIZE, &slot, &block) ||
      !mBlock(READ_BACK_ENTRY_SIZE * count, &entries)) {
    return false;
  }
  mPut8(READ_BACK_COUNT, static_cast<u8>(count));
  mPut16(READ_BACK_SLOT, mZ80(slot));
  mPut8(block, static_cast<u8>(count));
  mPut16(block + 2, mZ80(entries));
  for (u32 j = 0; j < count; ++j) {
    const u8* entry = mChip->readBack[j].bytes;
    // Reads the plane-0 byte of instruction entry[17]; if that instruction has no plane-0 byte,
    // the chip fails.
    const u8* plane0 = InstructionByte(entry[17], 0);
    if (plane0 == nullptr) return mFail();
    // Entry layout: byte 0 is the plane-0 byte, byte 2 the instruction and byte 3 the resource,
    // which is also claimed.
    const u32 at = entries + READ_BACK_ENTRY_SIZE * j;
    mPut8(at, *plane0);
    mPut8(at + 2, entry[17]);
    mPut8(at + 3, entry[16]);
    ClaimResource(entry[16]);
  }
  return true;
}

bool cZ80database::mSecondPairs() {
  const u32 count = mChip->secondPairCount;
  if (count == 0) return true;
  u32 slotA = 0;
  u32 slotB = 0;
  // This section adds no routine; it only checks the count limit and takes two slots.
  if (!mFits(count, MAX_SECOND_PAIRS) || !mSlot(&slotA) || !mSlot(&slotB)) return false;
  // Only the low byte of each copied word is kept.
  mPut8(COPIED_WORD_A, static_cast<u8>(mChip->copiedWords[0]));
  mPut8(COPIED_WORD_B, static_cast<u8>(mChip->copiedWords[1]));
  mPut16(SECOND_SLOT_A, mZ80(slotA));
  mPut16(SECOND_SLOT_B, mZ80(slotB));
  for (u32 j = 0; j < count; ++j) {
    // As with the first pairs, first instructions take slot A's number and second ones take slot
    // B's. A failing patch refuses the chip.
    if (!mPatch(mChip->secondPairFirst[j], 6, 0xFE, mSlotNumber(slotA)) ||
        !mPatch(mChip->secondPairSecond[j], 6, 0xFE, mSlotNumber(slotB))) {
      return false;
    }
  }
  return true;
}
