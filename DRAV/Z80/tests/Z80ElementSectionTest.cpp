// The element, group, split-routine, group-table and paired-block sections: one golden
// chip per element layout kind, groups with and without elements, paired blocks.
#include <gtest/gtest.h>

#include <array>

#include "DRAV/Z80/tests/Z80TestChip.h"

namespace {

// Element j: detail bytes chosen so every byte the layouts read is distinct.
struct TestElements {
  // Element j's taps all share resource byte 100 + j and instruction byte 20 + j, while tap k
  // falls in group (j + k) mod 4.
  explicit TestElements(u32 count, u32 tapsEach) : details(count), taps(count), elements(count) {
    for (u32 j = 0; j < count; ++j) {
      std::array<u8, 40>& d = details[j];
      d[20] = static_cast<u8>(j);
      d[21] = static_cast<u8>(50 + j);
      d[24] = static_cast<u8>(j);
      d[25] = 0x0C;
      d[26] = 0x0B;
      d[27] = 0x0A;
      // Bytes 32 to 36 hold instructions the layouts patch or list: 10 + j, then 100 + 2j, 101 +
      // 2j, 120 + 2j and 121 + 2j.
      d[32] = static_cast<u8>(10 + j);
      d[33] = static_cast<u8>(100 + 2 * j);
      d[34] = static_cast<u8>(101 + 2 * j);
      d[35] = static_cast<u8>(120 + 2 * j);
      d[36] = static_cast<u8>(121 + 2 * j);
      d[37] = static_cast<u8>(30 + j);
      d[38] = static_cast<u8>(40 + j);
      d[39] = static_cast<u8>(60 + j);
      taps[j].resize(tapsEach);
      for (u32 k = 0; k < tapsEach; ++k) {
        taps[j][k].bytes[16] = static_cast<u8>(100 + j);
        taps[j][k].bytes[17] = static_cast<u8>(20 + j);
        taps[j][k].bytes[18] = static_cast<u8>((j + k) % 4);
      }
      elements[j].tapCount = static_cast<u16>(tapsEach);
      elements[j].detail = d.data();
      elements[j].taps = taps[j].data();
    }
  }
  void AttachTo(ALG_CHIP_PROGRAM& chip) {
    chip.elements = {static_cast<u32>(elements.size()), elements.data()};
  }

  std::vector<std::array<u8, 40>> details;
  std::vector<std::vector<ALG_REVERB_TAP>> taps;
  std::vector<ALG_REVERB_ELEMENT> elements;
};

// The group section every chip with elements gets, its slots starting at firstSlot.
void ExpectGroups(ExpectedImage& expected, u32 firstSlot) {
  // One routine per group, in group order.
  const u16 routines[] = {0x6F78, 0x6FFB, 0x6F9A, 0x6FBC};
  for (u32 g = 0; g < 4; ++g) {
    // Group records are 23 bytes apart starting at 2793: 2793, 2816, 2839 and 2862.
    const u32 record = 2793 + 23 * g;
    // Byte 1 steps by 63: 1, 64, 127, 190.
    expected.Put({{record, static_cast<u8>(g)}, {record + 1, static_cast<u8>(1 + 63 * g)}});
    // The four groups take consecutive slots from firstSlot.
    expected.PutWords({{record + 2, SlotZ80(firstSlot + g)}, {record + 16, routines[g]}});
  }
  expected.Put({{73, 64}, {74, 128}, {75, 192}, {77, 128}});
  // All six words at 1754 point at 1766, just past them (1754 + 12).
  for (u32 w = 0; w < 6; ++w) expected.Put16(1754 + 2 * w, Z80(1766));
}

class Z80ElementTest : public testing::Test {
 protected:
  Z80TestChip t;
};

TEST_F(Z80ElementTest, SplitLayoutOfFiveElements) {
  TestElements e(5, 1);
  e.AttachTo(t.chip);
  t.chip.layoutWord = 0x32;  // kind 2 in the low four bits
  // The gain tables below use amplitude 128, so the fraction .9 is dropped.
  t.chip.splitGainAmplitude = 128.9;
  ASSERT_EQ(t.Build(), 0);

  ExpectedImage expected;
  expected.Routines(3140, {0x5A05, 0x4D26, 0xC8E9});
  expected.Routines(3158, {0x4D35, 0x5087});
  expected.Routines(3191, {0x6F30, 0x5A45});
  expected.SlotsInUse(10);
  expected.Put({{252, 5}, {254, 1}, {273, 5}});
  // Element table at 4081 (15 bytes), tap blocks of 6 bytes from 4096.
  expected.Put16(261, 0xEFF9);
  // Element row j is 3 bytes at 4081 + 3j, ending at 4096, where the 6-byte tap blocks start.
  // Element j's only tap puts resource 100 + j at + 1, group j mod 4 at + 2 and instruction 20 + j
  // at + 3.
  for (u32 j = 0; j < 5; ++j) {
    const u32 block = 4096 + 6 * j;
    expected.Put8(4081 + 3 * j, 1);
    expected.Put16(4082 + 3 * j, Z80(block));
    expected.Put({{block + 1, static_cast<u8>(100 + j)}, {block + 2, static_cast<u8>(j % 4)},
                  {block + 3, static_cast<u8>(20 + j)}});
  }
  // Slot 0 at 266; the summary: slot 1 with its 64-byte block at 4126.
  expected.PutWords({{266, SlotZ80(0)}, {255, SlotZ80(1)}});
  // The 64-byte summary block follows the five tap blocks: 4096 + 5 × 6 = 4126. The image then
  // ends at 4126 + 64 = 4190.
  expected.SlotBlock(1, Z80(4126));
  expected.Put({{4128, 5}});
  for (u32 j = 0; j < 5; ++j) {
    // Detail byte 21 (50 + j) goes to 4130 + j and detail byte 20 (j) to 4136 + j.
    expected.Put({{4130 + j, static_cast<u8>(50 + j)}, {4136 + j, static_cast<u8>(j)}});
  }
  // Half 0 (279): elements 0, 2, 4, S1 = slot 2, S2 = slot 3.
  // Half 1 (888): elements 1, 3, S1 = slot 4, S2 = slot 5.
  expected.Put({{279, 3}, {888, 2}});
  expected.PutWords({{279 + 86, SlotZ80(2)}, {279 + 84, SlotZ80(3)}, {888 + 86, SlotZ80(4)},
                     {888 + 84, SlotZ80(5)}});
  const struct {
    u32 record, element;
    u8 step;
  } records[] = {{281, 0, 0}, {307, 2, 33}, {333, 4, 66}, {890, 1, 99}, {916, 3, 132}};
  for (auto r : records) {
    const u8 j = static_cast<u8>(r.element);
    expected.Put({{r.record, j}, {r.record + 1, 0x0C}, {r.record + 2, 0x0B},
                  {r.record + 3, 0x0A}, {r.record + 16, static_cast<u8>(10 + j)},
                  {r.record + 17, static_cast<u8>(30 + j)}, {r.record + 18, static_cast<u8>(40 + j)},
                  {r.record + 19, static_cast<u8>(60 + j)},
                  {r.record + 20, static_cast<u8>(100 + 2 * j)},
                  {r.record + 21, static_cast<u8>(101 + 2 * j)},
                  {r.record + 22, static_cast<u8>(120 + 2 * j)},
                  {r.record + 23, static_cast<u8>(121 + 2 * j)}, {r.record + 24, r.step},
                  {r.record + 25, j}});
  }
  // Gain tables of amplitude 128, each half's with its copy.
  expected.GainTable(1495, 128, 255);
  // Each half's two gain tables lie at base + 1 and base + 257, 256 bytes apart.
  for (u32 base : {373u, 982u}) {
    expected.GainTable(base + 1, 128, 255);
    expected.GainTable(base + 257, 128, 255);
  }
  // Split routines and the groups (slots 6 to 9).
  expected.PutWords({{359, 0x5ADF}, {361, 0x5BF4}, {968, 0x5ADF}, {970, 0x5CD9}});
  ExpectGroups(expected, 6);
  t.ExpectImage(expected);
  EXPECT_EQ(t.builder.GetImageLength(), 4190u);
  EXPECT_FALSE(t.claimsUnbroken);

  // Instructions 100 + 2j and 101 + 2j take the half's S2 number, while 120 + 2j and 121 + 2j take
  // its S1 number. For example, element 3 is in half 1, so 106 and 107 get 5 and 126 and 127 get
  // 4.
  for (u32 j = 0; j < 5; ++j) {
    const u8 s1 = j % 2 == 0 ? 2 : 4;
    const u8 s2 = j % 2 == 0 ? 3 : 5;
    for (u32 i : {100 + 2 * j, 101 + 2 * j}) t.ExpectPatched(i, 6, 0xFF, s2);
    for (u32 i : {120 + 2 * j, 121 + 2 * j}) t.ExpectPatched(i, 6, 0xFF, s1);
  }
  t.ExpectSource();
}

// Kinds 0 and 1 share everything up to the layout block: two elements without taps, whose
// empty tap blocks take the next free address, the summary slot 1 and its block at 4087.
ExpectedImage ElementsWithoutTaps() {
  ExpectedImage expected;
  // Two zero-tap element rows sit at 4081 and 4084, and both blocks point at 4087 = 4081 + 2 × 3.
  expected.Put({{252, 2}, {4081, 0}, {4084, 0}});
  expected.PutWords({{261, 0xEFF9}, {4082, Z80(4087)}, {4085, Z80(4087)}, {266, SlotZ80(0)},
                     {255, SlotZ80(1)}});
  expected.SlotBlock(1, Z80(4087));
  expected.Put({{4089, 2}});
  return expected;
}

TEST_F(Z80ElementTest, LayoutKindZero) {
  TestElements e(2, 0);
  e.AttachTo(t.chip);
  ASSERT_EQ(t.Build(), 0);

  ExpectedImage expected = ElementsWithoutTaps();
  expected.Routines(3140, {0xC8E9});
  expected.Routines(3158, {0x4D35, 0x5087, 0x51CE});
  expected.Routines(3191, {0x6F30});
  expected.SlotsInUse(8);
  // The layout block follows the 64-byte summary block at 4087 + 64 = 4151, and the image ends 136
  // bytes later, at 4287.
  const u32 b = 4151;
  // Kind 0 also takes slot 3, kept at b + 2, so the groups start at slot 4 and eight slots are in
  // use.
  expected.PutWords({{259, SlotZ80(2)}, {b + 2, SlotZ80(3)}});
  expected.SlotBlock(2, Z80(b));
  expected.Put({{b, 2}});
  for (u8 j = 0; j < 2; ++j) {
    // Each element writes one byte in each twelve-byte column at b + 28, 40, 52, 112 and 124, the
    // column offsets mDiffusors also uses.
    expected.Put({{b + 28 + j, static_cast<u8>(100 + 2 * j)},
                  {b + 40 + j, static_cast<u8>(101 + 2 * j)}, {b + 52 + j, static_cast<u8>(10 + j)},
                  {b + 112 + j, static_cast<u8>(121 + 2 * j)},
                  {b + 124 + j, static_cast<u8>(120 + 2 * j)},
                  {4087 + 4 + j, static_cast<u8>(50 + j)}, {4087 + 10 + j, j}});
  }
  ExpectGroups(expected, 4);
  t.ExpectImage(expected);
  EXPECT_EQ(t.builder.GetImageLength(), 4287u);
  t.ExpectSource();  // kind 0 edits no instruction
}

TEST_F(Z80ElementTest, LayoutKindOnePatchesAndMarksItsInstructions) {
  TestElements e(2, 0);
  e.AttachTo(t.chip);
  t.chip.layoutWord = 1;
  ASSERT_EQ(t.Build(), 0);

  ExpectedImage expected = ElementsWithoutTaps();
  expected.Routines(3140, {0xC8E9});
  expected.Routines(3158, {0x4D35, 0x5087, 0x5897});
  expected.Routines(3191, {0x6F30});
  // Kind 1 takes no further slot, so the groups start at slot 3 and seven slots are in use.
  expected.SlotsInUse(7);
  const u32 b = 4151;
  expected.Put16(259, SlotZ80(2));
  expected.SlotBlock(2, Z80(b));
  expected.Put({{b, 2}});
  for (u8 j = 0; j < 2; ++j) {
    // Columns at b + 3 and b + 9 list D 35 and D 36 of each element.
    expected.Put({{b + 3 + j, static_cast<u8>(120 + 2 * j)}, {b + 9 + j, static_cast<u8>(121 + 2 * j)},
                  {4087 + 4 + j, j}, {4087 + 10 + j, static_cast<u8>(101 + 2 * j)}});
  }
  ExpectGroups(expected, 3);
  t.ExpectImage(expected);
  EXPECT_EQ(t.builder.GetImageLength(), 4190u);

  // D 32 and D 33 of both elements take the layout slot; the highest of them is marked.
  for (u32 i : {10u, 100u, 11u, 102u}) t.ExpectPatched(i, 6, 0xFE, 2);
  // 102 is D 33 of element 1, the highest of 10, 11, 100 and 102.
  t.ExpectMarked(102);
  t.ExpectSource();
}

TEST_F(Z80ElementTest, GroupTablesWithoutElementsListNoTapsAndTakeNoSlot) {
  ALG_GROUP_ENTRY entries[] = {{{1, 2, 3, 4}}, {{5, 6, 7, 8}}};
  t.chip.groupEntries = {2, entries};
  ASSERT_EQ(t.Build(), 0);

  ExpectedImage expected;
  expected.Routines(3140, {0xC913, 0x6EF0});
  // Byte 1750 holds the number of group entries.
  expected.Put({{1750, 2}});
  for (u32 g = 0; g < 4; ++g) {
    const u32 record = 2793 + 23 * g;
    // Bytes 6 and 7 of group g's record take member g of entries 0 and 1.
    expected.Put({{record + 6, static_cast<u8>(1 + g)}, {record + 7, static_cast<u8>(5 + g)}});
    expected.Put16(record + 19, 0xEFF9);  // an empty list at the next free address
  }
  t.ExpectImage(expected);
  // Nothing is reserved from the dynamic area, so the image ends at 4081, where an element table
  // would start.
  EXPECT_EQ(t.builder.GetImageLength(), 4081u);
}

TEST_F(Z80ElementTest, GroupTablesListTapRecordsByGroupInElementAndTapOrder) {
  TestElements e(2, 3);  // element 0 taps in groups 0, 1, 2; element 1 in 1, 2, 3
  e.AttachTo(t.chip);
  t.chip.layoutWord = 1;
  ALG_GROUP_ENTRY entry{{9, 8, 7, 6}};
  t.chip.groupEntries = {1, &entry};
  ASSERT_EQ(t.Build(), 0);

  // Tap records: element 0 at 4087 + 6k, element 1 at 4105 + 6k.
  const u16 tapRecords[2][3] = {{Z80(4087), Z80(4093), Z80(4099)},
                                {Z80(4105), Z80(4111), Z80(4117)}};
  const std::vector<std::vector<u16>> members = {{tapRecords[0][0]},
                                                 {tapRecords[0][1], tapRecords[1][0]},
                                                 {tapRecords[0][2], tapRecords[1][1]},
                                                 {tapRecords[1][2]}};
  EXPECT_EQ(t.chip.code[1750], 1);
  for (u32 g = 0; g < 4; ++g) {
    const u8* record = t.chip.code + 2793 + 23 * g;
    // Byte 6 takes member g of the single entry: 9, 8, 7, 6.
    EXPECT_EQ(record[6], 9 - g);
    // Byte 18 holds the number of taps listed for the group.
    ASSERT_EQ(record[18], members[g].size());
    // Bytes 19 and 20 hold a little-endian Z80 address; subtracting kImageBase gives the list's
    // image offset.
    const u32 list = (record[19] | record[20] << 8) - kImageBase;
    for (u32 i = 0; i < members[g].size(); ++i) {
      EXPECT_EQ(t.chip.code[list + 2 * i] | t.chip.code[list + 2 * i + 1] << 8, members[g][i]);
    }
  }
  EXPECT_EQ(t.chip.code[3140], 3);  // 0xC8E9, then 0xC913 and 0x6EF0
}

TEST_F(Z80ElementTest, PairedBlocksOnlyWithTheirSectionFlag) {
  ALG_INSTRUCTION_PAIR instructions[] = {{90, 91}};
  ALG_PAIRED_BLOCK_ENTRY block0[2] = {};
  ALG_PAIRED_BLOCK_ENTRY block1[1] = {};
  block0[0].bytes[17] = 3;
  block0[1].bytes[17] = 4;
  block1[0].bytes[17] = 5;
  t.chip.pairedBlockInstructions = {1, instructions};
  t.chip.pairedBlockCounts[0] = 2;
  t.chip.pairedBlockCounts[1] = 1;
  t.chip.pairedBlocks[0] = block0;
  t.chip.pairedBlocks[1] = block1;
  ASSERT_EQ(t.Build(), 0);
  // With bit 1 of sectionFlags clear, the paired data writes nothing.
  t.ExpectImage(ExpectedImage());
  t.ExpectSource();

  // Rebuilds the same chip, now with the section enabled.
  t.chip.sectionFlags = 2;
  ASSERT_EQ(t.Build(), 0);
  ExpectedImage expected;
  expected.Routines(3140, {0x5F21});
  expected.Routines(3191, {0x5F43});
  expected.SlotsInUse(2);
  expected.Put({{2884, 1}, {2885, 2}, {2887, 2}, {2892, 3}, {2895, 4}, {3012, 1}, {3017, 5}});
  expected.PutWords({{2888, SlotZ80(0)}, {3013, SlotZ80(1)}});
  t.ExpectImage(expected);
  // The pair's first instruction takes slot 0's number and the second takes slot 1's.
  t.ExpectPatched(90, 6, 0xFE, 0);
  t.ExpectPatched(91, 6, 0xFE, 1);
  t.ExpectSource();
}

}  // namespace
