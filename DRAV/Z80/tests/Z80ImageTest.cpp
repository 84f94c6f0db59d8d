// The image of chips without elements: the fixed fields, the lookup tables, the slot and
// dynamic-area order, and each table section with its edits of the program source.
#include <gtest/gtest.h>

#include "DRAV/Z80/tests/Z80TestChip.h"

namespace {

class Z80ImageTest : public testing::Test {
 protected:
  Z80TestChip t;
};

// With no elements the image holds only the fixed fields and lookup tables, no source byte
// changes, and the claims still count as unbroken.
TEST_F(Z80ImageTest, EmptyChipHoldsOnlyTheFixedFieldsAndTables) {
  ASSERT_EQ(t.Build(), 0);
  t.ExpectImage(ExpectedImage());
  t.ExpectSource();
  // 4081 is where the dynamic area begins: later tests put their first row or block at this
  // offset, and its Z80 address 0xE008 + 4081 = 0xEFF9 appears in their pointer fields.
  EXPECT_EQ(t.builder.GetImageLength(), 4081u);
  EXPECT_TRUE(t.claimsUnbroken);
  // The lookup tables' end points.
  EXPECT_EQ(t.chip.code[3466 + 255], 255);
  // The cosine table at 3722 ends at angle 256 * 2pi / 1024 = pi/2. There 255 cos + 0.5 truncates
  // to 0, while the sine table at 3466 reaches 255.
  EXPECT_EQ(t.chip.code[3722 + 255], 0);
  // The table at 3978 has 101 entries, 255 sin(k pi / 200) for k = 0..100, so it runs from 0 up to
  // 255.
  EXPECT_EQ(t.chip.code[3978], 0);
  EXPECT_EQ(t.chip.code[3978 + 100], 255);
}

// Only the three speed constants at 3137 change: 32, 8, 2 become 16, 4, 1.
TEST_F(Z80ImageTest, DoubleSpeedSetCarriesItsSpeedConstants) {
  t.set.doubleSpeedMark = 1;
  ASSERT_EQ(t.Build(), 0);
  t.ExpectImage(ExpectedImage(true));
}

// Each case gives the word expected at 78, the word at 80 and whether list 1 at 3140 holds 0x4950.
// Only option1 = 2 adds that routine, and the case with option2 = 1 leaves 80 at zero. The loop
// reuses one fixture, and each Build runs Init again.
TEST_F(Z80ImageTest, GeneratorOptionsChooseTheEntryRoutines) {
  struct CASE {
    u32 option1, option2;
    u16 entry, second;
    bool extra;
  };
  for (CASE c : {CASE{0, 0, 0x482B, 0x40AB, false}, CASE{1, 0, 0x47B0, 0x40AB, false},
                 CASE{2, 0, 0x4993, 0x40AB, true}, CASE{7, 1, 0x47B0, 0, false}}) {
    SCOPED_TRACE(c.option1);
    ASSERT_EQ(t.Build(c.option1, c.option2), 0);
    ExpectedImage expected;
    expected.PutWords({{78, c.entry}, {80, c.second}});
    if (c.extra) expected.Routines(3140, {0x4950});
    t.ExpectImage(expected);
  }
}

// Instruction pairs take slots 0 and 1: first members go to slot 0 and second members to slot 1.
// The one present delay takes slot 2 and gets a row and a tap block in the dynamic area.
TEST_F(Z80ImageTest, PairsTakeTheFirstSlotsAndDelaysTheNextWithTheirTapBlocks) {
  ALG_INSTRUCTION_PAIR pairs[] = {{10, 11}, {12, 13}};
  t.chip.instructionPairs = {2, pairs};
  // Each tap takes 8 bytes of the block, with its third field at +2 and its first at +3. So tap 0
  // writes 20 at 4093 and 5 at 4094, and tap 1 writes at 4101 and 4102.
  ALG_DELAY_TAP taps[] = {{5, 0, 20}, {6, 0, 21}};
  ALG_DELAY_ELEMENT delays[2] = {};
  // Row 0 stores 2 at 4082 and, at 4084, the tap block address 0xF003 = 0xE008 + 4091.
  delays[0] = {2, 1, {}, 0, taps};
  delays[1] = {1, 0, {}, 0, taps};  // not present: no row, no block
  t.chip.delays = {2, delays};
  t.set.delayCount = 3;  // index 2 lies beyond the chip's table and is skipped
  ASSERT_EQ(t.Build(), 0);

  ExpectedImage expected;
  expected.Routines(3140, {0xC9DE});
  expected.Routines(3158, {0x485E, 0x6AF9});
  // The byte at 3464 counts the slots in use.
  expected.SlotsInUse(3);
  expected.Put({{133, 2}, {140, 10}, {141, 12}, {134, 11}, {135, 13}, {146, 2}});
  // SlotZ80(k) = 0xEC90 + 8k is the Z80 address of slot record k, at image offset 3208 + 8k. 150
  // points at the delay rows through 0xEFF9 = Z80(4081).
  expected.PutWords({{125, SlotZ80(0)}, {127, SlotZ80(1)}, {148, SlotZ80(2)}, {150, 0xEFF9}});
  // Delay row 0 at 4081 (10 bytes of rows), its tap block at 4091.
  expected.Put({{4081, 0}, {4082, 2}});
  expected.Put16(4084, 0xF003);
  expected.Put({{4093, 20}, {4094, 5}, {4101, 21}, {4102, 6}});
  t.ExpectImage(expected);
  EXPECT_EQ(t.builder.GetImageLength(), 4107u);

  // Pair members are patched with plane 4 |= 6 and plane 1 &= 0xFE, and plane 0 is set to their
  // slot number.
  t.ExpectPatched(10, 6, 0xFE, 0);
  t.ExpectPatched(12, 6, 0xFE, 0);
  t.ExpectPatched(11, 6, 0xFE, 1);
  t.ExpectPatched(13, 6, 0xFE, 1);
  // The instructions named by the taps' third fields only get plane 0 cleared to 0.
  t.Original(0, 20) = 0;
  t.Original(0, 21) = 0;
  t.ExpectSource();
  EXPECT_FALSE(t.claimsUnbroken);  // 5 and 6 claimed, 0 not
}

// The absent voice 0 is skipped. The present voice 1 gets a row at 4081, pointed at from 174, and
// the extra slot 2, whose address goes to 158 while slots 0 and 1 go to 160 and 162.
TEST_F(Z80ImageTest, VoicesTakeExtraSlotsFromTheFirstPresentVoiceAndMarkAfterEveryEntry) {
  ALG_VOICE_ELEMENT voices[2] = {};
  voices[0].builderBytes[23] = 5;  // byte 24 of a voice that is not present: not used
  // Writes voice 1 byte by byte. v[0] = 1 makes it present, and v[25..29] = 1..5 come out at row +
  // 27..31.
  u8* v = reinterpret_cast<u8*>(&voices[1]);
  v[0] = 1;
  v[8] = 7;
  v[9] = 8;
  v[16] = 30;
  v[17] = 31;
  v[20] = 2;
  v[24] = 2;
  for (u32 k = 0; k < 5; ++k) v[25 + k] = static_cast<u8>(1 + k);
  t.chip.voices = {2, voices};
  t.set.voiceCount = 3;
  ASSERT_EQ(t.Build(), 0);

  ExpectedImage expected;
  expected.Routines(3140, {0xC986});
  expected.Routines(3158, {0x40D7, 0x4150, 0x44F2});
  expected.SlotsInUse(3);
  expected.Put({{152, 2}});
  expected.PutWords({{174, 0xEFF9}, {193, 255}, {195, 255}, {212, 255}, {214, 255},
                     {160, SlotZ80(0)}, {162, SlotZ80(1)}, {158, SlotZ80(2)}});
  const u32 row = 4081;
  expected.PutWords({{row + 7, Z80(172)}, {row + 9, 0x4282}});
  expected.Put({{row + 15, 2}, {row + 24, 7}, {row + 25, 8}, {row + 26, 30}, {row + 27, 1},
                {row + 28, 2}, {row + 29, 3}, {row + 30, 4}, {row + 31, 5}});
  t.ExpectImage(expected);
  EXPECT_EQ(t.builder.GetImageLength(), 4081u + 74);

  // Instructions 30 and 31, named by voice bytes 16 and 17, both get slot 2 in plane 0.
  // Instruction 30 gets plane 4 |= 7, and 31 gets |= 6 plus the 0x20 mark.
  t.Original(4, 30) |= 7;
  t.Original(0, 30) = 2;
  t.Original(4, 31) |= 6;
  t.Original(0, 31) = 2 | 0x20;
  t.ExpectMarked(0);  // marked after voice 0, before any voice instruction
  t.ExpectSource();
}

// Only entries whose first field is 1 get filled rows. The sections take slots 0 to 3 in the order
// filter, high-pass, voice filter, coefficients, and their rows follow one another from 4081.
TEST_F(Z80ImageTest, FilterTablesFillRowsOfPresentEntriesOnly) {
  u8 filterPairs[] = {40, 41, 42, 43};
  u8 triples[] = {1, 2, 3, 4, 5, 6};
  u8 voiceFilterBytes[] = {50, 51, 52, 53};
  u8 coefficientInstructions[] = {60, 61};
  ALG_ELEMENT filter{1, {}, 0, {}, 2, filterPairs};
  ALG_ELEMENT hipass{1, {}, 0, {}, 2, triples};
  ALG_ELEMENT voiceFilter{1, {}, 0, {}, 0, voiceFilterBytes};
  ALG_ELEMENT coefficients[2] = {{0, {}, 0, {}, 2, coefficientInstructions},
                                 {1, {}, 0, {}, 2, coefficientInstructions}};
  t.chip.filters = {1, &filter};
  t.chip.hipassFilters = {1, &hipass};
  t.chip.voiceFilters = {1, &voiceFilter};
  t.chip.coefficients = {2, coefficients};
  t.set.filterCount = 1;
  t.set.hipassFilterCount = 1;
  t.set.voiceFilterCount = 1;
  t.set.totalCoefficientCount = 3;
  ASSERT_EQ(t.Build(), 0);

  ExpectedImage expected;
  expected.Routines(3158, {0x6276, 0x6309, 0x66C0, 0x6035});
  expected.SlotsInUse(4);
  // Filters: rows at 4081, block at 4085.
  expected.Put({{223, 1}, {4086, 2}, {4087, 40}, {4088, 42}, {4093, 41}, {4094, 43}});
  // The filter pairs are split by member: first members 40 and 42 go at 4087, and second members
  // 41 and 43 go six bytes later at 4093.
  expected.PutWords({{225, 0xEFF9}, {4083, SlotZ80(0)}});
  expected.SlotBlock(0, Z80(4085));
  // High-pass filters: row at 4099, block at 4104.
  expected.Put({{227, 1}, {4105, 2}, {4107, 1}, {4108, 4}, {4113, 2}, {4114, 5}, {4119, 3},
                {4120, 6}});
  // Triples are laid out by position, 1 and 4, then 2 and 5, then 3 and 6, each group six bytes
  // after the last.
  expected.PutWords({{229, Z80(4099)}, {4102, SlotZ80(1)}});
  expected.SlotBlock(1, Z80(4104));
  // Voice filters: row at 4125, slot 2 without a block.
  expected.Put({{231, 1}, {4129, 52}, {4130, 53}, {4131, 50}, {4132, 51}});
  // The voice filter's four bytes come out with their halves swapped: 52, 53, then 50, 51.
  expected.PutWords({{235, Z80(4125)}, {233, SlotZ80(2)}});
  // Coefficients: two rows at 4133, the present entry in row 0, its block at 4143.
  expected.Put({{219, 2}, {4143, 2}, {4146, 60}, {4147, 61}});
  // The set asks for 3 coefficients but the chip holds 2, so the count at 219 is 2 and only two
  // rows are built.
  expected.PutWords({{221, Z80(4133)}, {4136, SlotZ80(3)}});
  expected.SlotBlock(3, Z80(4143));
  t.ExpectImage(expected);
  EXPECT_EQ(t.builder.GetImageLength(), 4152u);

  // The last filter-pair instruction, 43, also gets the 0x20 mark, as does the last coefficient
  // instruction, 61.
  for (u32 i : {40, 41, 42, 43}) t.ExpectPatched(i, 6, 0xFE, 0);
  t.ExpectMarked(43);
  // The voice filter instructions get plane 0 cleared and plane 1 &= 0xFC, but no plane 4 bits.
  for (u32 i : {52, 53}) {
    t.Original(0, i) = 0;
    t.Original(1, i) &= 0xFC;
  }
  for (u32 i : {60, 61}) t.ExpectPatched(i, 6, 0xFC, 3);
  t.ExpectMarked(61);
  t.ExpectSource();
}

// Both diffusors share one 136-byte block for slot 0 and get a further slot 1. Their fields are
// interleaved, with diffusor j at byte j of each field.
TEST_F(Z80ImageTest, DiffusorsReadBackAndSecondPairs) {
  ALG_DIFFUSOR_ELEMENT diffusors[2] = {};
  for (u8 j = 0; j < 2; ++j) {
    diffusors[j].word1 = 0x11223344u + j;
    diffusors[j].flags = j;
    // Builder byte b of diffusor j is 10(b + 1) + j. So the block shows 10, 11 at +28; 20, 21 at
    // +40; 30, 31 at +112; and 40, 41 at +124.
    for (u8 b = 0; b < 4; ++b) diffusors[j].builderBytes[b] = static_cast<u8>(10 * (b + 1) + j);
  }
  t.chip.diffusors = {2, diffusors};
  ALG_READ_BACK_ENTRY readBack{};
  readBack.bytes[16] = 2;
  readBack.bytes[17] = 70;
  t.chip.sectionFlags = 1;
  t.chip.readBackCount = 1;
  t.chip.readBack = &readBack;
  t.chip.secondPairCount = 1;
  t.chip.secondPairFirst[0] = 80;
  t.chip.secondPairSecond[0] = 81;
  t.chip.copiedWords[0] = 0x1234;
  t.chip.copiedWords[1] = 0x56;
  ASSERT_EQ(t.Build(), 0);

  ExpectedImage expected;
  expected.Routines(3158, {0x5203, 0x6230});
  expected.SlotsInUse(5);
  // Diffusors: slot 0 with the 136-byte block at 4081, the further slot 1.
  const u32 b = 4081;
  expected.Put({{244, 2}, {b, 2}, {b + 28, 10}, {b + 29, 11}, {b + 40, 20}, {b + 41, 21},
                {b + 52, 0}, {b + 53, 1}, {b + 112, 30}, {b + 113, 31}, {b + 124, 40},
                {b + 125, 41}});
  // word1 is stored low byte first: 0x11223344 at +64 and 0x11223345 at +68.
  expected.Put({{b + 64, 0x44}, {b + 65, 0x33}, {b + 66, 0x22}, {b + 67, 0x11},
                {b + 68, 0x45}, {b + 69, 0x33}, {b + 70, 0x22}, {b + 71, 0x11}});
  expected.PutWords({{245, SlotZ80(0)}, {b + 2, SlotZ80(1)}});
  expected.SlotBlock(0, Z80(b));
  // Read-back: slot 2 with its 4-byte block at 4217, the entries at 4221.
  expected.Put({{248, 1}, {4217, 1}, {4221, 0x40}, {4223, 70}, {4224, 2}});
  // The read-back block follows the diffusor block at 4081 + 136 = 4217 and points at its entries
  // at 4221.
  expected.PutWords({{249, SlotZ80(2)}, {4219, Z80(4221)}});
  expected.SlotBlock(2, Z80(4217));
  // Second pairs: slots 3 and 4, no routine.
  expected.Put({{98, 0x34}, {113, 0x56}});
  // Each copied word lands as a single byte followed by a slot address: 0x34, the low byte of
  // 0x1234, at 98, and 0x56 at 113.
  expected.PutWords({{99, SlotZ80(3)}, {114, SlotZ80(4)}});
  t.ExpectImage(expected);
  EXPECT_EQ(t.builder.GetImageLength(), 4229u);
  EXPECT_TRUE(t.claimsUnbroken);  // 0, 1 from the diffusors, 2 from the read-back entry

  // The second-pair members 80 and 81 get slots 3 and 4.
  t.ExpectPatched(80, 6, 0xFE, 3);
  t.ExpectPatched(81, 6, 0xFE, 4);
  t.ExpectSource();
}

// Claims are unbroken when they cover 0 up to their top with no gap. Order and repeats do not
// matter, {1} fails for lacking 0, and a claim of 200 does not break the run of {0}.
TEST_F(Z80ImageTest, ClaimsMustRunUnbrokenFromZero) {
  struct CASE {
    std::vector<u8> patches;
    bool unbroken;
  };
  for (const CASE& c : {CASE{{0, 1, 2}, true}, CASE{{0, 2}, false}, CASE{{2, 1, 0, 1}, true},
                        CASE{{1}, false}, CASE{{0, 200}, true}}) {
    std::vector<ALG_ADDRESS_PATCH> patches;
    // Each patch carries its claim number in its first field.
    for (u8 p : c.patches) patches.push_back({p, {}, 0});
    t.chip.addressPatches = {static_cast<u32>(patches.size()), patches.data()};
    ASSERT_EQ(t.Build(), 0);
    EXPECT_EQ(t.claimsUnbroken, c.unbroken) << testing::PrintToString(c.patches);
  }
}

// List 1 holds up to 8 two-byte routines, so it spans 3140 + 1 + 16 = 3157 and list 2 starts at
// 3158. Adding a routine again returns true without adding a second entry, and a ninth distinct
// add returns false.
TEST_F(Z80ImageTest, RoutineListsListEachRoutineOnceAndRefuseWhenFull) {
  t.builder.Init(t.chip.code, &t.source, 0, 0);
  EXPECT_TRUE(t.builder.AddToRoutineList2(0x1234));
  EXPECT_TRUE(t.builder.AddToRoutineList2(0x1234));
  EXPECT_EQ(t.chip.code[3158], 1);
  for (u16 r = 0; r < 8; ++r) EXPECT_TRUE(t.builder.AddToRoutineList1(0x100 + r));
  EXPECT_FALSE(t.builder.AddToRoutineList1(0x200));
  EXPECT_EQ(t.chip.code[3140], 8);
  EXPECT_EQ(t.chip.code[3158], 1);  // list 2's count untouched
}

// The area ends at 8184 because Z80(8184) = 0xE008 + 8184 = 0x10000 no longer fits 16 bits. 4000 +
// 103 bytes fill it exactly, and one more byte returns 0 with a null host pointer.
TEST_F(Z80ImageTest, DynamicAreaEndsBeforeTheAddressesNoWordHolds) {
  t.builder.Init(t.chip.code, &t.source, 0, 0);
  u8* host = nullptr;
  EXPECT_EQ(t.builder.AllocateBlock(4000, &host), 0xEFF9);
  EXPECT_EQ(host, t.chip.code + 4081);
  EXPECT_EQ(t.builder.AllocateBlock(103), Z80(8081));
  EXPECT_EQ(t.builder.GetImageLength(), 8184u);
  EXPECT_EQ(t.builder.AllocateBlock(1, &host), 0);
  EXPECT_EQ(host, nullptr);
  // ZToHost maps 0xE008 to the start of the image and returns null for any address below it.
  EXPECT_EQ(t.builder.ZToHost(0xE008), t.chip.code);
  EXPECT_EQ(t.builder.ZToHost(0xE007), nullptr);
  EXPECT_EQ(t.builder.HostToZ(t.chip.code + 4081), 0xEFF9);
}

TEST(Z80GainTables, EntriesFollowTheQuarterWave) {
  u8 gain[256];
  u8 antigain[256];
  cZ80database::BuildZ80DlmuGainTable(gain, 255, 256, 44100);
  cZ80database::BuildZ80DlmuAntigainTable(antigain, 255, 256, 88200);
  EXPECT_EQ(gain[255], 255);
  EXPECT_EQ(antigain[255], 0);
  EXPECT_EQ(gain[0], 2);        // 255 sin(2pi/1024) + 0.5 = 2.06
  EXPECT_EQ(antigain[0], 255);  // 255 cos(2pi/1024) + 0.5 = 255.49
  u8 half[255];
  cZ80database::BuildZ80DlmuGainTable(half, 128, 255, 44100);
  // With a count of 255 the step is 2pi / 1020, so entry 254 is again at pi/2 and gives the full
  // amplitude 128.
  EXPECT_EQ(half[254], 128);
  EXPECT_EQ(half[126], 90);  // 128 sin(127 * 2pi / 1020) + 0.5 = 90.73
}

}  // namespace
