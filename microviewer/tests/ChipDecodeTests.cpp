// Decoding steps, DLMU slots and XMOQ entries, and the register names.
#include "microviewer/tests/ChipImageFixture.h"

namespace {

using ChipDecode = ChipImageFixture;

TEST_F(ChipDecode, DlmuSlotOfAStep) {
  // P4 bit 0x02 makes a step use a DLMU slot; step 2 lacks it and has no slot.
  PlantStep(0, {0xC3, 0, 0, 0, 0x02});
  PlantStep(1, {0x43, 0, 0, 0, 0x02});
  PlantStep(2, {0xC3, 0, 0, 0, 0x00});
  PlantSlot(2, {0, 0, 0, 0, 0x34, 0x12, 0, 0, 0});
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->GetStep(0).dlmu.index, 2u);
  // A DLMU step's coefficient is Q5 * 256 + Q4 of its slot: 0x12 and 0x34 give 0x1234.
  EXPECT_EQ(mImage->GetStep(0).coefficient, 0x1234);
  EXPECT_EQ(mImage->GetStep(1).dlmu.index, 3u);
  EXPECT_FALSE(mImage->GetStep(2).hasDlmu);
  // Without a slot the coefficient is P0 * 256.
  EXPECT_EQ(mImage->GetStep(2).coefficient, 0xC3 * 256);
  // Step 257 reads back as step 1.
  EXPECT_EQ(mImage->GetStep(256 + 1).index, 1u);  // taken modulo 256
}

// The multiplier and the flags text come from P1 and P4; step 9 then checks every other decoded
// field at once.
TEST_F(ChipDecode, StepFieldsFromThePlanes) {
  struct Case {
    std::array<u8, 5> planes;
    u32 multiplier;
    const char* flags;
  };
  const Case cases[] = {
      {{0x00, 0x00, 0x00, 0x00, 0x00}, 4, ""},
      {{0x00, 0x04, 0x00, 0x00, 0x01}, 1, "Inv "},
      {{0x00, 0x8C, 0x00, 0x00, 0xE1}, 3, "Inv ?DP? CLK0 CLK1 ?SPECIAL? "},
      {{0x00, 0x08, 0x00, 0x00, 0x40}, 2, "CLK1 "},
  };
  for (u32 i = 0; i < std::size(cases); ++i) PlantStep(i, cases[i].planes);
  // P4 0x0E sets the DLMU, no-CPC and gate bits, but P4 bit 0x10 is clear, so the step has no XMOQ
  // entry.
  PlantStep(9, {0x20, 0x73, 0x85, 0x9A, 0x0E});
  mImage->Reload(nullptr);
  for (u32 i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(mImage->GetStep(i).multiplier, cases[i].multiplier) << i;
    EXPECT_EQ(mImage->GetStep(i).flags, cases[i].flags) << i;
  }
  const WcsStep& step = mImage->GetStep(9);
  EXPECT_TRUE(step.add);
  EXPECT_TRUE(step.secondIsAccumulator);
  EXPECT_TRUE(step.firstIsAccumulator);
  EXPECT_TRUE(step.timesOne);
  EXPECT_TRUE(step.negative);
  EXPECT_EQ(step.storedAccumulator, 1u);
  EXPECT_EQ(step.storeRegister, 5u);
  EXPECT_EQ(step.targetAccumulator, 1u);
  EXPECT_EQ(step.operandRegister, 0x1Au);
  EXPECT_TRUE(step.hasDlmu);
  EXPECT_TRUE(step.stepFlag);
  EXPECT_FALSE(step.hasXmoq);
  EXPECT_FALSE(step.noCpc);     // kept only with an XMOQ entry
  EXPECT_FALSE(step.dlmuGate);
}

// Extremes of each signed field: step is Q2..Q0 as a 20-bit signed value, so 0x080000 is -524288
// and 0x7FFFF is 524287.
TEST_F(ChipDecode, DlmuSlotFields) {
  PlantSlot(0, {0x00, 0x00, 0x08, 0, 0, 0, 0x01, 0x00, 0x80});
  PlantSlot(1, {0xFF, 0xFF, 0xF7, 0xAB, 0x22, 0x11, 0xFE, 0xFF, 0x7F});
  mImage->Reload(nullptr);
  const DlmuSlot low = mImage->GetDlmuSlot(0);
  EXPECT_EQ(low.step, -524288);
  // The goal is Q8..Q6 as 24 bits; 0x800001 read as signed is -0x7FFFFF.
  EXPECT_EQ(low.goal, 0x800001u);
  EXPECT_EQ(low.signedGoal, -0x7FFFFF);
  EXPECT_TRUE(low.sign);
  const DlmuSlot high = mImage->GetDlmuSlot(1);
  EXPECT_EQ(high.step, 524287);
  EXPECT_EQ(high.goal, 0x7FFFFEu);
  EXPECT_EQ(high.signedGoal, 0x7FFFFE);
  EXPECT_FALSE(high.sign);
  // The upper nibble of Q2 (0xF0) joins Q3 (0xAB) in this field.
  EXPECT_EQ(high.q3AndUpperQ2, 0xAB * 256u + 0xF0u);
  // Q0 0xFF is -1 signed, doubled to -2.
  EXPECT_EQ(high.doubledQ0, -2);
  EXPECT_EQ(high.q3, 0xABu);
  EXPECT_EQ(high.coefficient, 0x1122u);
  EXPECT_EQ(high.q5, 0x11u);
}

// Entries are numbered by the order of steps with P4 bit 0x10: steps 3, 10 and 40 take entries 0,
// 1 and 2.
TEST_F(ChipDecode, XmoqEntriesAndTheStepsThatUseThem) {
  PlantStep(3, {0, 0, 0, 0, 0x10});
  PlantStep(10, {0, 0, 0, 0, 0x1C});
  PlantStep(40, {0, 0, 0, 0, 0x14});
  PlantEntry(2, {0x56, 0x34, 0x12, 0x85});
  PlantEntry(1, {0x01, 0x00, 0x00, 0x07});
  mImage->Reload(nullptr);
  const WcsStep& third = mImage->GetStep(40);
  EXPECT_EQ(third.xmoqNumber, 2u);
  ASSERT_TRUE(third.hasXmoq);
  EXPECT_EQ(third.xmoq.index, 2u);
  // B0..B2 hold the offset low byte first.
  EXPECT_EQ(third.xmoq.offset, 0x123456u);
  // B3 0x85 gives register 5 with bit 7 set, which makes the access a write; B3 0x07 in entry 1 is
  // a read.
  EXPECT_EQ(third.xmoq.reg, 5u);
  EXPECT_FALSE(third.xmoq.read);
  EXPECT_TRUE(third.dlmuGate);
  const WcsStep& second = mImage->GetStep(10);
  EXPECT_TRUE(second.xmoq.read);
  EXPECT_EQ(second.xmoq.reg, 7u);
  // P4 bit 0x08 is no-CPC and bit 0x04 the DLMU gate.
  EXPECT_TRUE(second.noCpc);
  EXPECT_TRUE(second.dlmuGate);
}

// 0..31 are c registers, 32..63 x, then bracketed port names, peak and DLMU registers, and ADF
// numbers up to 1000000; past that the name is empty.
TEST(ChipRegisterNames, ByIndex) {
  const std::pair<u32, const char*> names[] = {
      {0, "c0"}, {31, "c31"}, {33, "x1"}, {64, "[CMX(out)s00]"}, {79, "[TERV(out)s15]"}, {81, "[TERV(in)s17]"},
      {96, "Peak0"}, {100, "Dlmu0"}, {101, "Dlmu1"}, {150, "ADF150"}, {1000000, "ADF1000000"}, {1000001, ""},
  };
  for (const auto& [index, name] : names) EXPECT_EQ(CChipImage::GetRegisterName(index), name) << index;
}

}  // namespace
