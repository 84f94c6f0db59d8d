// The sections of the image that describe the chip's reverberation elements: the element
// table with its tap records, the three element layouts, the four tap groups, the split
// layout's routines, the group tables and the paired blocks.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "DRAV/Z80/Z80ImageLayout.h"
#include "DRAV/Z80/cZ80database.h"

using namespace z80image;

namespace {
// Only the low four bits of layoutWord choose the layout: 0 is kind 0, 2 is the split layout and
// any other value is kind 1.
constexpr u32 LAYOUT_KIND_MASK = 0xF;
constexpr u32 KIND_SPLIT = 2;
constexpr u32 BYTE_COUNT = 255;
// The count runs across both halves, since half 0 runs first: with 5 elements, half 0 stores 0, 33
// and 66, and half 1 stores 99 and 132.
constexpr u32 HALF_STEP = 33;  // byte 24 of a split element record per element before it
constexpr u8 GROUP_MARKS[] = {64, 128, 192, 0, 128};  // image 73 to 77, 76 untouched
constexpr u32 SECTION_FLAG_PAIRED_BLOCKS = 2;
}  // namespace

u32 cZ80database::mElementCount() const { return mChip->elements.count; }
u32 cZ80database::mLayoutKind() const { return mChip->layoutWord & LAYOUT_KIND_MASK; }

bool cZ80database::mElements() {
  // Every detail pointer is checked before anything is written. With no elements, this section,
  // mGroups and mSplitRoutines write nothing.
  const u32 count = mElementCount();
  if (count == 0) return true;
  if (!mFits(count, MAX_ELEMENTS, mChip->elements.entries)) return false;
  for (u32 j = 0; j < count; ++j) {
    if (mChip->elements.entries[j].detail == nullptr) return mFail();
  }
  mPut8(ELEMENT_COUNT, static_cast<u8>(count));
  if (!AddToRoutineList2(routine::ELEMENTS_A) || !AddToRoutineList3(routine::ELEMENTS_LIST3) ||
      !AddToRoutineList2(routine::ELEMENTS_B) || !mElementTable()) {
    return false;
  }
  u32 slot = 0;
  u32 summarySlot = 0;
  u32 summary = 0;
  // A plain slot, then a slot that owns the 64-byte summary block. The summary gets the count at
  // byte 2 and, from the layout functions, per-element bytes at 4 + j and 10 + j, which is bytes 4
  // to 15 for six elements.
  if (!mSlot(&slot) || !mSlotWithBlock(SUMMARY_BLOCK_SIZE, &summarySlot, &summary)) return false;
  mPut16(ELEMENT_SLOT, mZ80(slot));
  mPut16(SUMMARY_SLOT, mZ80(summarySlot));
  mPut8(summary + 2, static_cast<u8>(count));
  mPut8(summary + 3, 0);
  switch (mLayoutKind()) {
    case 0:
      return mKind0(summary);
    case KIND_SPLIT:
      return mSplit(summary);
    default:
      return mKind1(summary);
  }
}

bool cZ80database::mElementTable() {
  const auto& elements = mChip->elements;
  u32 table = 0;
  // Three bytes per element: its tap count, then the Z80 address of its tap block.
  if (!mBlock(3 * elements.count, &table)) return false;
  mPut16(ELEMENT_TABLE, mZ80(table));
  for (u32 i = 0; i < elements.count; ++i) {
    const ALG_REVERB_ELEMENT& element = elements.entries[i];
    u32 block = 0;
    // At most 255 taps, so the count fits its byte; with 0 taps a null array passes and the block
    // has length 0.
    if (!mFits(element.tapCount, MAX_TAPS, element.taps) ||
        !mBlock(TAP_RECORD_SIZE * element.tapCount, &block)) {
      return false;
    }
    mPut8(table + 3 * i, static_cast<u8>(element.tapCount));
    mPut16(table + 3 * i + 1, mZ80(block));
    for (u32 j = 0; j < element.tapCount; ++j) {
      const u8* tap = element.taps[j].bytes;
      const u32 record = block + TAP_RECORD_SIZE * j;
      // Tap bytes 16, 18 and 17 go to record bytes 1, 2 and 3; record byte 0 is not written here.
      mPut8(record + 1, tap[16]);
      mPut8(record + 2, tap[18]);
      mPut8(record + 3, tap[17]);
      ClaimResource(tap[17]);
      // The record's address and its group byte are kept for mGroupTables, which lists each tap
      // under group tap[18].
      mTapRecords.push_back({mZ80(record), tap[18]});
    }
  }
  return true;
}

bool cZ80database::mKind0(u32 summary) {
  u32 slot = 0;
  u32 block = 0;
  u32 further = 0;
  // The layout slot owns the 136-byte block, and a second slot's address goes at block + 2.
  if (!AddToRoutineList2(routine::KIND_0) || !mSlotWithBlock(KIND0_BLOCK_SIZE, &slot, &block) ||
      !mSlot(&further)) {
    return false;
  }
  const u32 count = mElementCount();
  mPut16(LAYOUT_SLOT, mZ80(slot));
  mPut8(block, static_cast<u8>(count));
  mPut8(block + 1, 0);
  mPut16(block + 2, mZ80(further));
  // The per-element columns at 4, 28, 40, 52, 112 and 124 plus j each hold up to six bytes and
  // stay inside the block.
  for (u32 j = 0; j < count; ++j) {
    const u8* detail = mChip->elements.entries[j].detail;
    mPut8(block + 4 + j, 0);
    mPut8(block + 28 + j, detail[33]);
    mPut8(block + 40 + j, detail[34]);
    mPut8(block + 52 + j, detail[32]);
    ClaimResource(detail[32]);
    mPut8(block + 112 + j, detail[36]);
    mPut8(block + 124 + j, detail[35]);
    mPut8(summary + 4 + j, detail[21]);
    mPut8(summary + 10 + j, detail[20]);
    ClaimResource(detail[20]);
  }
  return true;
}

bool cZ80database::mKind1(u32 summary) {
  u32 slot = 0;
  u32 block = 0;
  if (!AddToRoutineList2(routine::KIND_1) || !mSlotWithBlock(KIND1_BLOCK_SIZE, &slot, &block)) {
    return false;
  }
  const u32 count = mElementCount();
  mPut16(LAYOUT_SLOT, mZ80(slot));
  mPut8(block, static_cast<u8>(count));
  mPut8(block + 1, 0);
  u32 highest = 0;
  for (u32 j = 0; j < count; ++j) {
    const u8* detail = mChip->elements.entries[j].detail;
    mPut8(block + 3 + j, detail[35]);
    mPut8(block + 9 + j, detail[36]);
    ClaimResource(detail[35]);
    ClaimResource(detail[36]);
    mPut8(summary + 4 + j, detail[20]);
    mPut8(summary + 10 + j, detail[34]);
    ClaimResource(detail[34]);
    // Both instructions of every element point at the layout slot's number, with 6 ORed into plane
    // 4 and bit 0 of plane 1 cleared.
    if (!mPatch(detail[32], 6, 0xFE, mSlotNumber(slot)) ||
        !mPatch(detail[33], 6, 0xFE, mSlotNumber(slot))) {
      return false;
    }
    highest = std::max<u32>({highest, detail[32], detail[33]});
  }
  // Only the highest instruction index named by any element is marked; count is at least 1 here,
  // because mElements returns early on 0.
  return mMark(highest);
}

bool cZ80database::mSplit(u32 summary) {
  const u32 count = mElementCount();
  // Half 0 takes the larger share: 5 elements split 3 and 2, and at most 3 fit in a half.
  if (!mFits(count - count / 2, MAX_HALF_ELEMENTS)) return false;
  mPut8(SPLIT_MARK, 1);
  for (u16 list1 : routine::SPLIT_LIST1) {
    if (!AddToRoutineList1(list1)) return false;
  }
  if (!AddToRoutineList3(routine::SPLIT_LIST3)) return false;
  mPut8(SPLIT_ELEMENT_COUNT, static_cast<u8>(count));
  u32 processed = 0;
  return mSplitHalf(0, summary, &processed) && mSplitHalf(1, summary, &processed) &&
         mSplitGainTables();
}

bool cZ80database::mSplitHalf(u32 half, u32 summary, u32* processed) {
  const u32 total = mElementCount();
  const u32 count = half == 0 ? total - total / 2 : total / 2;
  const u32 base = SPLIT_HALVES[half];
  u32 slot1 = 0;
  u32 slot2 = 0;
  if (!mSlot(&slot1) || !mSlot(&slot2)) return false;
  mPut8(base, static_cast<u8>(count));
  mPut16(base + HALF_SLOT_S1, mZ80(slot1));
  mPut16(base + HALF_SLOT_S2, mZ80(slot2));
  for (u32 i = 0; i < count; ++i) {
    // Elements alternate: half 0 takes indexes 0, 2 and 4, and half 1 takes 1, 3 and 5.
    const u32 j = half + 2 * i;
    const u8* detail = mChip->elements.entries[j].detail;
    // Records lie at base + 2 + 26i; the third one ends at base + 80, where the half's routine
    // words begin.
    const u32 record = base + HALF_RECORDS + HALF_RECORD_SIZE * i;
    for (u32 b = 0; b < 4; ++b) mPut8(record + b, detail[24 + b]);
    mPut8(record + 16, detail[32]);
    for (u32 b = 0; b < 3; ++b) mPut8(record + 17 + b, detail[37 + b]);
    for (u32 b = 0; b < 4; ++b) mPut8(record + 20 + b, detail[33 + b]);
    mPut8(record + 24, static_cast<u8>(HALF_STEP * (*processed)++));
    mPut8(record + 25, static_cast<u8>(j));
    for (u32 claimed : {20u, 37u, 38u, 39u, 32u}) ClaimResource(detail[claimed]);
    mPut8(summary + 4 + j, detail[21]);
    mPut8(summary + 10 + j, detail[20]);
    // Instructions detail[33] and detail[34] take slot2's number and detail[35] and detail[36]
    // take slot1's, each with 6 ORed into plane 4.
    for (u32 b = 33; b <= 36; ++b) {
      const u8 number = mSlotNumber(b <= 34 ? slot2 : slot1);
      if (!mSetPlane(detail[b], 4, 0xFF, 6) || !mSetPlane(detail[b], 0, 0, number)) return false;
    }
  }
  return true;
}

bool cZ80database::mSplitGainTables() {
  // The amplitude is truncated toward zero and checked to fit s32 before the cast; only the low
  // byte is kept, so 300.7 gives 44 and -1 gives 255.
  const double amplitude = std::trunc(mChip->splitGainAmplitude);
  if (!std::isfinite(amplitude) || amplitude < std::numeric_limits<s32>::min() ||
      amplitude > std::numeric_limits<s32>::max()) {
    return mFail();
  }
  const u8 low = static_cast<u8>(static_cast<s32>(amplitude));
  mPut8(SPLIT_GAIN, 0);
  // Each table is a zero byte followed by 255 entries. Half 1's copy ends at 888 + 605 = 1493,
  // just below SPLIT_GAIN.
  BuildZ80DlmuGainTable(mImage + SPLIT_GAIN + 1, low, SPLIT_GAIN_ENTRIES, mSampleRate);
  for (u32 base : SPLIT_HALVES) {
    mPut8(base + HALF_GAIN, 0);
    BuildZ80DlmuGainTable(mImage + base + HALF_GAIN + 1, low, SPLIT_GAIN_ENTRIES, mSampleRate);
    std::memcpy(mImage + base + HALF_GAIN_COPY, mImage + base + HALF_GAIN,
                SPLIT_GAIN_ENTRIES + 1);
  }
  return true;
}

bool cZ80database::mGroups() {
  if (mElementCount() == 0) return true;
  if (!AddToRoutineList1(routine::GROUPS)) return false;
  for (u32 g = 0; g < GROUP_COUNT; ++g) {
    const u32 record = GROUP_RECORDS + GROUP_RECORD_SIZE * g;
    u32 slot = 0;
    if (!mSlot(&slot)) return false;
    mPut8(record, static_cast<u8>(g));
    // Records of 23 bytes from 2793: byte 0 holds the group index, byte 1 holds 1, 64, 127 or 190,
    // bytes 2 and 3 hold the Z80 address of the group's slot, and bytes 16 and 17 hold its
    // routine.
    mPut8(record + 1, static_cast<u8>(1 + 63 * g));
    mPut16(record + 2, mZ80(slot));
    mPut16(record + 16, routine::GROUP_RECORD[g]);
  }
  for (u32 i = 0; i < sizeof(GROUP_MARKS); ++i) {
    if (GROUP_MARKS[i] != 0) mPut8(GROUP_BYTES + i, GROUP_MARKS[i]);
  }
  for (u32 w = 0; w < GROUP_ADDRESS_WORD_COUNT; ++w) {
    // All six words, at 1754 to 1765, point at offset 1766, Z80 address 0xE6EE, the byte right
    // after them.
    mPut16(GROUP_ADDRESS_WORDS + 2 * w, mZ80(GROUP_ADDRESS_TARGET));
  }
  return true;
}

bool cZ80database::mSplitRoutines() {
  // Only the split layout with elements has halves to fill; each half gets the common routine at
  // +80 and its own routine at +82.
  if (mLayoutKind() != KIND_SPLIT || mElementCount() == 0) return true;
  for (u32 half = 0; half < 2; ++half) {
    mPut16(SPLIT_HALVES[half] + HALF_ROUTINE_A, routine::SPLIT_HALF_A);
    mPut16(SPLIT_HALVES[half] + HALF_ROUTINE_B, routine::SPLIT_HALF_B[half]);
  }
  return true;
}

bool cZ80database::mGroupTables() {
  const auto& entries = mChip->groupEntries;
  // With no group entries, the tap lists below are not built either.
  if (entries.count == 0) return true;
  if (!mFits(entries.count, MAX_GROUP_ENTRIES, entries.entries)) return false;
  for (u16 list1 : routine::GROUP_TABLES) {
    if (!AddToRoutineList1(list1)) return false;
  }
  mPut8(GROUP_ENTRY_COUNT, static_cast<u8>(entries.count));
  for (u32 i = 0; i < entries.count; ++i) {
    for (u32 g = 0; g < GROUP_COUNT; ++g) {
      // Byte g of entry i goes to record g at byte 6 + i, which is bytes 6 to 15 for ten entries.
      mPut8(GROUP_RECORDS + GROUP_RECORD_SIZE * g + 6 + i, entries.entries[i].bytes[g]);
    }
  }
  for (u32 g = 0; g < GROUP_COUNT; ++g) {
    const u32 record = GROUP_RECORDS + GROUP_RECORD_SIZE * g;
    // Taps whose group byte is 4 or more belong to no list.
    const u32 members = static_cast<u32>(std::count_if(
        mTapRecords.begin(), mTapRecords.end(), [g](const TAP_RECORD& tap) { return tap.group == g; }));
    u32 block = 0;
    if (!mFits(members, BYTE_COUNT) || !mBlock(2 * members, &block)) return false;
    mPut8(record + 18, static_cast<u8>(members));
    // Record bytes 18 to 20 hold the member count and the Z80 address of the list of those taps'
    // record addresses.
    mPut16(record + 19, mZ80(block));
    for (const TAP_RECORD& tap : mTapRecords) {
      if (tap.group != g) continue;
      mPut16(block, tap.address);
      block += 2;
    }
  }
  return true;
}

bool cZ80database::mPairedBlocks() {
  if ((mChip->sectionFlags & SECTION_FLAG_PAIRED_BLOCKS) == 0) return true;
  const auto& instructions = mChip->pairedBlockInstructions;
  if (!mFits(instructions.count, BYTE_COUNT, instructions.entries)) return false;
  for (u32 k = 0; k < 2; ++k) {
    if (!mFits(mChip->pairedBlockCounts[k], MAX_PAIRED_ENTRIES, mChip->pairedBlocks[k])) {
      return false;
    }
  }
  if (!AddToRoutineList3(routine::PAIRED_LIST3) || !AddToRoutineList1(routine::PAIRED_LIST1)) {
    return false;
  }
  mPut8(PAIRED_INSTRUCTION_COUNT, static_cast<u8>(instructions.count));
  mPut8(PAIRED_BLOCK_MARK, 2);
  for (u32 k = 0; k < 2; ++k) {
    // Two 125-byte records from 2887: the count at byte 0, the slot address at bytes 1 and 2, and
    // up to 40 three-byte entries from byte 5.
    const u32 record = PAIRED_BLOCKS + PAIRED_BLOCK_SIZE * k;
    u32 slot = 0;
    if (!mSlot(&slot)) return false;
    mPut16(record + 1, mZ80(slot));
    for (u32 i = 0; i < instructions.count; ++i) {
      const ALG_INSTRUCTION_PAIR& pair = instructions.entries[i];
      // Block 0 patches the first instruction of every pair and block 1 the second, each to its
      // own slot's number.
      if (!mPatch(k == 0 ? pair.first : pair.second, 6, 0xFE, mSlotNumber(slot))) return false;
    }
    const u32 count = mChip->pairedBlockCounts[k];
    mPut8(record, static_cast<u8>(count));
    for (u32 j = 0; j < count; ++j) {
      // Each entry holds byte 17 of its pairedBlocks element followed by two zeros; that byte is
      // also claimed.
      const u8 resource = mChip->pairedBlocks[k][j].bytes[17];
      mPut8(record + 5 + 3 * j, resource);
      mPut8(record + 6 + 3 * j, 0);
      mPut8(record + 7 + 3 * j, 0);
      ClaimResource(resource);
    }
  }
  return true;
}
