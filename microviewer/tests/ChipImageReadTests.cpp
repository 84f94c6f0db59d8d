// Reading a chip into the image: regions, transfers, the queue-full retry and change masks.
#include "microviewer/tests/ChipImageFixture.h"

namespace {

// Counts how often the image refreshes its page.
class RecordingPage : public iChipImagePage {
 public:
  void RefreshFromImage() override { ++refreshes; }
  int refreshes = 0;
};

using ChipImageRead = ChipImageFixture;

TEST_F(ChipImageRead, ReadsThePlantedRegionsIn452Calls) {
  // Each byte is offset * 7 + 3, so a byte read from the wrong place shows up.
  for (u32 offset = 0x200; offset < 0xB00; ++offset) Plant(offset, static_cast<u8>(offset * 7 + 3));
  mImage->SelectChip(0, 0, 0);
  mCard->ClearCalls();
  RecordingPage page;
  mImage->Reload(&page);
  EXPECT_EQ(page.refreshes, 1);
  const auto& image = mImage->Image();
  for (u32 o = 0; o < 1280; ++o) ASSERT_EQ(image[o], static_cast<u8>((0x600 + o) * 7 + 3)) << "WCS " << o;
  for (u32 o = 0; o < 288; ++o) ASSERT_EQ(image[0x500 + o], static_cast<u8>((0x400 + o) * 7 + 3)) << "DLMU " << o;
  for (u32 o = 0; o < 512; ++o) ASSERT_EQ(image[0x620 + o], static_cast<u8>((0x200 + o) * 7 + 3)) << "XMOQ " << o;
  const std::vector<FennCall> calls = mCard->Calls();
  // 260 reads of 8 bytes cover the 2080 region bytes; then 96 pairs each write 0 to 0x3B0A and
  // read 4 bytes from 0x3000 + 4 * l, giving 260 + 192 calls.
  ASSERT_EQ(calls.size(), 452u);
  for (u32 i = 0; i < 260; ++i) {
    ASSERT_EQ(calls[i].op, FennOp::ReadZ80Memory);
    EXPECT_EQ(calls[i].args[3], 8);  // count
  }
  for (u32 l = 0; l < 96; ++l) {
    const FennCall& latch = calls[260 + 2 * l];
    const FennCall& read = calls[261 + 2 * l];
    ASSERT_EQ(latch.op, FennOp::WriteZ80Memory);
    EXPECT_EQ(latch.args[2], 0x3B0A);
    EXPECT_EQ(latch.data, std::vector<u8>{0});
    ASSERT_EQ(read.op, FennOp::ReadZ80Memory);
    EXPECT_EQ(read.args[2], 0x3000 + 4 * l);
    EXPECT_EQ(read.args[3], 4);
  }
}

TEST_F(ChipImageRead, ReadsTheSelectedChip) {
  // Chip 1 sits at Z80 address 0x8000 rather than 0x3000.
  Plant(0x600, 0x5A, 1, 1);
  // Arguments are card, Z80 and chip.
  mImage->SelectChip(1, 1, 1);
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->Image()[0], 0x00);  // card 1 holds nothing
  mImage->SelectChip(0, 1, 1);
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->Image()[0], 0x5A);
  EXPECT_EQ(CallsOf(FennOp::ReadZ80Memory).back().args[0], 1);  // Z80 1
}

TEST_F(ChipImageRead, QueueFullIsRetriedUpTo50CallsThenTheTransferIsGivenUp) {
  Plant(0x600, 0x11);
  Plant(0x608, 0x22);
  mImage->Reload(nullptr);
  Plant(0x600, 0x33);
  Plant(0x608, 0x44);
  mCard->ClearCalls();
  // 49 queue-full failures are absorbed by retries on the first transfer, so its byte is still
  // read.
  mCard->InjectFault({FennOp::ReadZ80Memory, -1, FennFaultMode::NextCalls, 49, ERRVAL_FENNOC_QUEUE_FULL});
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->Image()[0], 0x33);
  // A reload makes 452 - 96 = 356 reads; the retries add 49.
  EXPECT_EQ(CallsOf(FennOp::ReadZ80Memory).size(), 49u + 452u - 96u);
  // 50 failures exhaust the retries for the first transfer.
  mCard->InjectFault({FennOp::ReadZ80Memory, -1, FennFaultMode::NextCalls, 50, ERRVAL_FENNOC_QUEUE_FULL});
  Plant(0x600, 0x55);
  Plant(0x608, 0x66);
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->Image()[0], 0x33);  // given up: the bytes stay
  EXPECT_EQ(mImage->Image()[8], 0x66);  // the next transfer is read
}

TEST_F(ChipImageRead, AnotherFailureLeavesTheBytesAndIsNotRetried) {
  Plant(0x600, 0x11);
  mImage->Reload(nullptr);
  Plant(0x600, 0x22);
  mCard->ClearCalls();
  // A timeout fails the first read once; with no retry the read count stays at 356.
  mCard->InjectFault({FennOp::ReadZ80Memory, -1, FennFaultMode::NextCalls, 1, ERRVAL_FENNOC_COMMAND_TIMEOUT});
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->Image()[0], 0x11);
  EXPECT_EQ(CallsOf(FennOp::ReadZ80Memory).size(), 452u - 96u);
}

// Each mask bit marks a byte that differs from the previous reload. A step's mask also holds its
// slot's planes from bit 9 and its entry's bytes from bit 5.
TEST_F(ChipImageRead, ChangeMasksFollowTheSnapshot) {
  // P4 0x12 sets both the XMOQ bit 0x10 and the DLMU bit 0x02.
  PlantStep(7, {0x03, 0x00, 0x00, 0x00, 0x12});  // uses DLMU slot 3 and XMOQ entry 0
  mImage->Reload(nullptr);
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->GetStep(7).changeMask, 0u);
  Plant(0x900 + 7, 0x01);        // P3
  Plant(0x400 + 32 * 4 + 3, 9);  // Q4 of slot 3
  Plant(0x202, 1);               // B2 of entry 0
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->GetStep(7).changeMask, (1u << 3) | (1u << (9 + 4)) | (1u << (5 + 2)));
  EXPECT_EQ(mImage->GetDlmuSlot(3).changeMask, 1u << 13);
  EXPECT_EQ(mImage->GetXmoqEntry(0).changeMask, 1u << 7);
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->GetStep(7).changeMask, 0u);
  mImage->SetOperand(7, 5);
  EXPECT_EQ(mImage->GetStep(7).changeMask, 1u << 3);  // edited: changed until the next reload
  EXPECT_EQ(mImage->GetStep(7).changeMask, 1u << 3);
  mImage->Reload(nullptr);
  EXPECT_EQ(mImage->GetStep(7).changeMask, 0u);
}

// With every byte 0xFF, steps 0..127 take entries 0..127 and use up the 128 entries in 512 bytes,
// so later steps get none. Edits to a missing entry, or to slot 32, send nothing to the card.
TEST_F(ChipImageRead, AnErasedChipNumbersNoStepPastTheXmoqRegion) {
  for (u32 offset = 0x200; offset < 0xB00; ++offset) Plant(offset, 0xFF);
  mImage->Reload(nullptr);
  EXPECT_TRUE(mImage->GetStep(127).hasXmoq);
  EXPECT_EQ(mImage->GetStep(127).xmoqNumber, 127u);
  for (u32 step : {128u, 200u, 255u}) {
    EXPECT_FALSE(mImage->GetStep(step).hasXmoq) << step;
    EXPECT_FALSE(mImage->GetStep(step).noCpc) << step;
  }
  mCard->ClearCalls();
  mImage->SetXmoqOffset(128, 0x123456);
  mImage->SetXmoqRegister(200, 5);
  mImage->SetMemWrite(255, false);
  mImage->SetDlmuCoefficient(mImage->GetDlmuSlot(32), 0.5);
  EXPECT_TRUE(mCard->Calls().empty());
  EXPECT_EQ(mImage->GetXmoqEntry(128).offset, 0u);
}

}  // namespace
