// Chips that need more room than the image layout has are refused: the build answers
// ERRVAL 6, the image is left zeroed and the program source unedited.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <limits>

#include "DRAV/Z80/tests/Z80TestChip.h"
#include "platform/enums/Errval.h"

namespace {

// Storage the cases point their chip records at.
struct CaseData {
  // Eight pairs with sixteen distinct instruction numbers, so a case can use up to eight pairs.
  ALG_INSTRUCTION_PAIR pairs[8] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, {15, 16}};
  // Enough rows for the 200 voices of VoiceTableBeyondTheDynamicArea.
  ALG_VOICE_ELEMENT voices[200] = {};
  ALG_ELEMENT elements[40] = {};
  ALG_DIFFUSOR_ELEMENT diffusors[13] = {};
  ALG_DELAY_ELEMENT delays[1] = {};
  // 256 taps, one more than a one-byte count can hold.
  ALG_DELAY_TAP taps[256] = {};
  ALG_PAIRED_BLOCK_ENTRY paired[41] = {};
  ALG_GROUP_ENTRY groups[11] = {};
  u8 items[32] = {};
  std::array<u8, 40> details[7] = {};
  ALG_REVERB_TAP reverbTaps[256] = {};
  ALG_REVERB_ELEMENT reverb[7] = {};

  void Elements(ALG_CHIP_PROGRAM& chip, u32 count, u32 layout, u16 tapsEach = 0) {
    // Each element gets tapsEach taps, all pointing at the same zeroed reverbTaps array, and its
    // own 40-byte detail array.
    for (u32 j = 0; j < count; ++j) reverb[j] = {tapsEach, {}, details[j].data(), reverbTaps};
    chip.elements = {count, reverb};
    // The low four bits of the layout word select the layout kind.
    chip.layoutWord = layout;
    // A finite amplitude is set here, so only the case's own change can break the build; the NaN
    // and 5e9 cases overwrite it.
    chip.splitGainAmplitude = 128.0;
  }
};

struct CAPACITY_CASE {
  const char* name;
  std::function<void(Z80TestChip&, CaseData&)> setUp;
  // Passed to Build, and zero unless a case sets it.
  u32 option1 = 0;
};
// Lets googletest print the case name in its messages.
void PrintTo(const CAPACITY_CASE& c, std::ostream* os) { *os << c.name; }

class Z80CapacityTest : public testing::TestWithParam<CAPACITY_CASE> {};

TEST_P(Z80CapacityTest, ChipIsRefusedWithoutWritingAnything) {
  Z80TestChip t;
  CaseData data;
  GetParam().setUp(t, data);
  // Leftovers of an earlier build must go too.
  std::fill(std::begin(t.chip.code), std::end(t.chip.code), 0xAB);
  EXPECT_EQ(t.Build(GetParam().option1), ERRVAL_OUT_OF_RANGE);
  // 8192 zero bytes means every byte of the fill was cleared.
  EXPECT_EQ(std::count(std::begin(t.chip.code), std::end(t.chip.code), 0), 8192);
  t.ExpectSource();
  EXPECT_FALSE(t.claimsUnbroken);
}

// A present element (first field 1) with count items.
ALG_ELEMENT Present(u32 count, u8* items) { return {1, {}, 0, {}, count, items}; }

const CAPACITY_CASE kCases[] = {
    {"NineRoutinesInListOne",
     [](Z80TestChip& t, CaseData& d) {
       // Together with option 2, which adds OPTION_2_EXTRA to list 1, these sections fill list 1
       // past its room.
       t.chip.instructionPairs = {1, d.pairs};
       d.voices[0].present = 1;
       t.chip.voices = {1, d.voices};
       t.set.voiceCount = 1;
       d.Elements(t.chip, 2, 2);
       t.chip.groupEntries = {1, d.groups};
       t.chip.sectionFlags = 2;
     },
     2},
    {"SevenInstructionPairs", [](Z80TestChip& t, CaseData& d) { t.chip.instructionPairs = {7, d.pairs}; }},
    {"EightExtraVoiceSlots",
     [](Z80TestChip& t, CaseData& d) {
       d.voices[0].present = 1;
       // Eight extra voice slots are more than the voice section accepts.
       d.voices[0].builderBytes[23] = 8;
       t.chip.voices = {1, d.voices};
       t.set.voiceCount = 1;
     }},
    {"VoiceTableBeyondTheDynamicArea",
     [](Z80TestChip& t, CaseData& d) {
       t.chip.voices = {200, d.voices};  // 200 rows of 37 bytes
       t.set.voiceCount = 200;
     }},
    {"SevenElements", [](Z80TestChip& t, CaseData& d) { d.Elements(t.chip, 7, 0); }},
    {"SevenElementsSplit", [](Z80TestChip& t, CaseData& d) { d.Elements(t.chip, 7, 2); }},
    {"SevenElementsKindOne", [](Z80TestChip& t, CaseData& d) { d.Elements(t.chip, 7, 1); }},
    {"ElementWith256Taps", [](Z80TestChip& t, CaseData& d) { d.Elements(t.chip, 1, 0, 256); }},
    {"Group0With256Taps",
     [](Z80TestChip& t, CaseData& d) {
       d.Elements(t.chip, 2, 0, 128);  // every tap in group 0
       t.chip.groupEntries = {1, d.groups};
     }},
    {"DelayWith256Taps",
     [](Z80TestChip& t, CaseData& d) {
       // A tap count of 256 cannot be kept in the delay row's count byte.
       d.delays[0] = {256, 1, {}, 0, d.taps};
       t.chip.delays = {1, d.delays};
       t.set.delayCount = 1;
     }},
    {"InstructionPastThePlanes",
     [](Z80TestChip& t, CaseData& d) {
       t.source.planeStride = 16;  // planes 0 to 4 of 16 instructions each
       // Recaptures the planes after the stride changes, so ExpectSource compares against the
       // source as set up here.
       t.original.assign(t.planes.begin(), t.planes.end());
       t.chip.instructionPairs = {1, d.pairs};
       // With 16 instructions per plane, the last valid number is 15, so 16 is one past it.
       d.pairs[0] = {3, 16};
     }},
    {"SecondPairPastThePlanes",
     [](Z80TestChip& t, CaseData&) {
       t.chip.secondPairCount = 1;
       // Instruction 300 lies beyond the planes.
       t.chip.secondPairFirst[0] = 300;
     }},
    {"SplitAmplitudeNotANumber",
     [](Z80TestChip& t, CaseData& d) {
       d.Elements(t.chip, 2, 2);
       t.chip.splitGainAmplitude = std::numeric_limits<double>::quiet_NaN();
     }},
    {"SplitAmplitudeBeyond32Bits",
     [](Z80TestChip& t, CaseData& d) {
       d.Elements(t.chip, 2, 2);
       // 5e9 exceeds the largest u32 value, 4294967295.
       t.chip.splitGainAmplitude = 5e9;
     }},
    {"FilterWithSevenPairs",
     [](Z80TestChip& t, CaseData& d) {
       // Seven pairs, one more than a filter block's six-byte columns hold.
       d.elements[0] = Present(7, d.items);
       t.chip.filters = {1, d.elements};
       t.set.filterCount = 1;
     }},
    {"HighPassWithSevenTriples",
     [](Z80TestChip& t, CaseData& d) {
       // Seven triples, one more than each six-byte high-pass column holds.
       d.elements[0] = Present(7, d.items);
       t.chip.hipassFilters = {1, d.elements};
       t.set.hipassFilterCount = 1;
     }},
    {"CoefficientWithSevenInstructions",
     [](Z80TestChip& t, CaseData& d) {
       // Seven instructions, one more than the coefficient block's six places.
       d.elements[0] = Present(7, d.items);
       t.chip.coefficients = {1, d.elements};
       t.set.totalCoefficientCount = 1;
     }},
    {"ThirtyThreeSlots",
     [](Z80TestChip& t, CaseData& d) {
       // Thirty-three present coefficients with no items, each taking a slot of its own.
       for (u32 i = 0; i < 33; ++i) d.elements[i] = Present(0, d.items);
       t.chip.coefficients = {33, d.elements};
       t.set.totalCoefficientCount = 33;
     }},
    {"ThirteenDiffusors", [](Z80TestChip& t, CaseData& d) { t.chip.diffusors = {13, d.diffusors}; }},
    {"ElevenGroupEntries", [](Z80TestChip& t, CaseData& d) { t.chip.groupEntries = {11, d.groups}; }},
    {"FiveSecondPairs", [](Z80TestChip& t, CaseData&) { t.chip.secondPairCount = 5; }},
    {"FortyOnePairedEntries",
     [](Z80TestChip& t, CaseData& d) {
       // sectionFlags 2 enables the paired-block section, which the build otherwise skips.
       t.chip.sectionFlags = 2;
       t.chip.pairedBlockCounts[1] = 41;
       t.chip.pairedBlocks[1] = d.paired;
     }},
    {"TableWithoutEntries", [](Z80TestChip& t, CaseData&) { t.chip.delays = {2, nullptr}; }},
};

// Each instantiation is named after its case.
INSTANTIATE_TEST_SUITE_P(Capacity, Z80CapacityTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CAPACITY_CASE>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
