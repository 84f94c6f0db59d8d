// Configuration, periodic data, backplane, mixer and Z80 records of the simulated cards.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/fennapi/tests/FennTestSupport.h"

namespace {

TEST(FennConfiguration, ListsTheFittedCards) {
  // The bound is inclusive, so every count from zero to FENN_MAX_CARDS is tried.
  for (u32 count = 0; count <= FENN_MAX_CARDS; ++count) {
    auto api = MakeRunningCards(count);
    _fennconfig_ config;
    // Fills the struct with 0xEE so that any field GetConfiguration leaves unwritten stands out.
    // In particular, the unused entries must come back with cardType 0.
    std::memset(&config, 0xEE, sizeof(config));
    ASSERT_EQ(api->GetConfiguration(&config), 0);
    u16 unitCount = 0;
    // Reads the two bytes at offset 2 rather than the named field, which pins where unitCount sits
    // in the struct's layout.
    std::memcpy(&unitCount, reinterpret_cast<const u8*>(&config) + 2, 2);
    EXPECT_EQ(unitCount, count);
    for (u32 i = 0; i < count; ++i) {
      EXPECT_EQ(config.unit[i].cardIndex, i);
      EXPECT_EQ(config.unit[i].z80Count, 2);
    }
    for (u32 i = count; i < FENN_MAX_CARDS; ++i) EXPECT_EQ(config.unit[i].cardType, 0u) << "entry " << i;
  }
}

TEST(FennConfiguration, MoreThanThreeCardsAreCutToThreeAndAnAbsentCardIsRefused) {
  // Seven cards are asked for, and only three are kept.
  auto api = MakeRunningCards(7);
  _fennconfig_ config{};
  ASSERT_EQ(api->GetConfiguration(&config), 0);
  EXPECT_EQ(config.unitCount, 3);
  // Once card 1 is absent, the list closes up: entry 1 now describes card 2, which keeps its own
  // index.
  api->SetCardPresent(1, false);
  ASSERT_EQ(api->GetConfiguration(&config), 0);
  EXPECT_EQ(config.unitCount, 2);
  EXPECT_EQ(config.unit[1].cardIndex, 2u);
  EXPECT_EQ(api->RunBootDiagnostics(1), ERRVAL_FENNOC_CARD_RANGE);
  EXPECT_EQ(api->RunBootDiagnostics(2), 0);
}

// A queued record is returned once, on the next call, and after that the standing record is
// returned on every call.
TEST(FennPeriodic, ScriptedRecordsThenTheStandingRecord) {
  auto api = MakeRunningCards(2);
  FennPeriodicRecord standing{}, once{};
  standing[0] = 255;
  once[7] = 240;
  once[FENN_PD_CHIP_BLOCK_0 + FENN_PD_CHIP_Z80_STRIDE + FENN_PD_CHIP_ERROR] = 1;   // Z80 1, chip 0 (byte 60)
  once[FENN_PD_CHIP_BLOCK_0 + FENN_PD_CHIP_Z80_STRIDE + FENN_PD_CHIP_OPCODE] = 0xF6;  // byte 61
  api->SetPeriodicData(1, standing);
  api->QueuePeriodicData(1, once);
  u8 data[FENN_PERIODIC_BYTES];
  ASSERT_EQ(api->GetPeriodicData(1, data), 0);
  EXPECT_EQ(data[7], 240);
  EXPECT_EQ(data[60], 1);
  // The opcode byte is signed: 0xF6 read as s8 is -10.
  EXPECT_EQ(static_cast<s8>(data[61]), -10);
  ASSERT_EQ(api->GetPeriodicData(1, data), 0);
  EXPECT_EQ(data[0], 255);
  // Byte 7 is now 0 because the queued record was used up and the standing record sets only byte
  // 0.
  EXPECT_EQ(data[7], 0);
  ASSERT_EQ(api->GetPeriodicData(0, data), 0);
  EXPECT_EQ(data[0], 0);  // each card has its own script
}

TEST(FennPeriodic, ReportsTheBackplanePollListAndTheWordClock) {
  auto api = MakeRunningCards(1);
  api->SetBackplaneLatch(0x200 + 0x120, 0x18);  // AES receiver 1 status of the board in slot 1
  api->SetWordclockPeriod(0, 907);
  const u32 poll[] = {0x001, 0x200, 0x320, 0x000};
  // With the poll count at 0, no entries are reported even though the backplane holds values.
  ASSERT_EQ(api->WriteCardMemory(0, FENN_POLL_SPACE, FENN_POLL_COUNT_WORD, 0), 0);
  u8 data[FENN_PERIODIC_BYTES];
  ASSERT_EQ(api->GetPeriodicData(0, data), 0);
  EXPECT_EQ(data[FENN_PD_POLL_COUNT], 0);
  // The list names the clock board's register at 0x001, slot 1's identification at 0x200, the
  // latch set above at 0x320, and slot 0's identification at 0x000.
  for (u32 i = 0; i < 4; ++i) ASSERT_EQ(api->WriteCardMemory(0, FENN_POLL_SPACE, FENN_POLL_LIST_WORD + i, poll[i]), 0);
  ASSERT_EQ(api->WriteIOBackplane(0, 0x001, 0x12), 0);
  // The count is written after the list, so the report covers all four entries.
  ASSERT_EQ(api->WriteCardMemory(0, FENN_POLL_SPACE, FENN_POLL_COUNT_WORD, 4), 0);
  ASSERT_EQ(api->GetPeriodicData(0, data), 0);
  u16 count = 0;
  u32 period = 0;
  std::memcpy(&count, data + FENN_PD_POLL_COUNT, 2);
  std::memcpy(&period, data + FENN_PD_WORDCLOCK, 4);
  EXPECT_EQ(count, 4);
  // The poll bytes follow list order: 0x12 was written at 0x001, 0x33 is slot 1's ID, 0x18 is the
  // latch, and 0x02 is slot 0's ID. Byte 4 lies beyond the count and stays 0.
  EXPECT_EQ(data[FENN_PD_POLL_BYTES + 0], 0x12);
  EXPECT_EQ(data[FENN_PD_POLL_BYTES + 1], 0x33);  // slot 1's identification byte
  EXPECT_EQ(data[FENN_PD_POLL_BYTES + 2], 0x18);
  EXPECT_EQ(data[FENN_PD_POLL_BYTES + 3], 0x02);
  EXPECT_EQ(data[FENN_PD_POLL_BYTES + 4], 0x00);
  EXPECT_EQ(period, 907u);
}

TEST(FennBackplane, SlotsLatchesAndTheMaster) {
  auto api = MakeRunningCards(2);
  api->SetSlotId(4, 0xF2);
  u8 value = 0;
  // Slot n's identification is read at n * 0x200; slot 4's default was replaced by SetSlotId
  // above.
  const u8 expectedIds[5] = {0x02, 0x33, 0x11, 0x21, 0xF2};
  for (u32 slot = 0; slot < FENN_BACKPLANE_SLOTS; ++slot) {
    ASSERT_EQ(api->ReadIOBackplane(0, slot * 0x200, &value), 0);
    EXPECT_EQ(value, expectedIds[slot]);
  }
  // A latch keeps what was written; the identification byte cannot be overwritten.
  ASSERT_EQ(api->WriteIOBackplane(0, 0x220, 0x141), 0);
  // Only the low byte of 0x141 is kept, so the read gives 0x41.
  ASSERT_EQ(api->ReadIOBackplane(0, 0x220, &value), 0);
  EXPECT_EQ(value, 0x41);
  // Clock and analog boards have one register, at +1; beyond it they read 0xFF.
  ASSERT_EQ(api->WriteIOBackplane(0, 0x601, 0x5A), 0);
  ASSERT_EQ(api->WriteIOBackplane(0, 0x620, 0x5A), 0);
  ASSERT_EQ(api->ReadIOBackplane(0, 0x601, &value), 0);
  EXPECT_EQ(value, 0x5A);
  ASSERT_EQ(api->ReadIOBackplane(0, 0x620, &value), 0);
  EXPECT_EQ(value, 0xFF);
  // Writing 0 to slot 1's identification offset leaves SlotId(1) at 0x33.
  ASSERT_EQ(api->WriteIOBackplane(0, 0x200, 0x00), 0);
  EXPECT_EQ(api->SlotId(1), 0x33);
  // An empty slot floats high and keeps nothing.
  ASSERT_EQ(api->WriteIOBackplane(0, 0x801, 0x00), 0);
  ASSERT_EQ(api->ReadIOBackplane(0, 0x801, &value), 0);
  EXPECT_EQ(value, 0xFF);
  // No card is master at first, which reads as -1.
  EXPECT_EQ(api->IOMaster(), -1);
  ASSERT_EQ(api->SetIOMaster(1), 0);
  EXPECT_EQ(api->IOMaster(), 1);
}

TEST(FennMixer, CoefficientsMutesAndModes) {
  auto api = MakeRunningCards(1);
  // The coefficient is set in half 1 only; the same input and output in half 0 stay 0.
  ASSERT_EQ(api->WriteMixerCoefficient(0, 1, 7, 15, -0.5), 0);
  EXPECT_EQ(api->MixerCoefficient(0, 1, 7, 15), -0.5);
  EXPECT_EQ(api->MixerCoefficient(0, 0, 7, 15), 0.0);
  ASSERT_EQ(api->ApplyMuteMask(0, 0x81, 4 | 32), 0);
  ASSERT_EQ(api->ApplyUnmuteMask(0, 0x01, 4), 0);
  EXPECT_EQ(api->MuteReasons(0, 0), 32u);
  EXPECT_EQ(api->MuteReasons(0, 7), 36u);
  EXPECT_EQ(api->MuteReasons(0, 1), 0u);
  // Double speed halves the line count, from 16 to 8.
  EXPECT_EQ(api->GetAlgLineCount(), 16u);
  EXPECT_FALSE(api->GetDoublespeedMixer());
  ASSERT_EQ(api->SetDoubleSpeed(0, 1), 0);
  EXPECT_TRUE(api->GetDoublespeedMixer());
  EXPECT_EQ(api->GetAlgLineCount(), 8u);
  EXPECT_TRUE(api->DoubleSpeed(0));
  ASSERT_EQ(api->EnableWordclockProcessing(0, 1), 0);
  EXPECT_TRUE(api->WordclockProcessing(0));
  u32 on = 1;
  ASSERT_EQ(api->EnableCMIXEngine(0, 1, 1, &on, -1), 0);
  EXPECT_TRUE(api->CmixEngine(0));
}

TEST(FennZ80Records, CommandsProgramsAndResets) {
  auto api = MakeRunningCards(1);
  const u8 command[3] = {0x21, 0x01, 0x02};
  const int program = 0, kernel = 0;
  // Commands are kept per chip as the bytes sent. Z80 0 received none, so its list stays empty.
  ASSERT_EQ(api->SendZ80Command(0, 1, 0, command, 3), 0);
  ASSERT_EQ(api->SendZ80Command(0, 1, 2, command, 1), 0);
  EXPECT_EQ(api->Z80Commands(0, 1, 0), (std::vector<std::vector<u8>>{{0x21, 0x01, 0x02}}));
  EXPECT_EQ(api->Z80Commands(0, 1, 2), (std::vector<std::vector<u8>>{{0x21}}));
  EXPECT_TRUE(api->Z80Commands(0, 0, 0).empty());
  ASSERT_EQ(api->LoadChipProgram(0, 1, 1, &program), 0);
  ASSERT_EQ(api->LoadExtensionKernel(0, 1, 1, &kernel), 0);
  ASSERT_EQ(api->StopBackground(0, 1, 1), 0);
  const FennChipRecord chip = api->ChipRecord(0, 1, 1);
  // The record keeps the pointers passed in, which is why the test compares addresses.
  EXPECT_EQ(chip.program, &program);
  EXPECT_EQ(chip.kernel, &kernel);
  EXPECT_EQ(chip.programLoads, 1u);
  EXPECT_TRUE(chip.backgroundStopped);
  EXPECT_FALSE(api->Z80InReset(0, 0));  // the standard code runs from Init on
  EXPECT_TRUE(api->Z80StandardCode(0, 0));
  ASSERT_EQ(api->HoldZ80Reset(0, 0), 0);
  EXPECT_TRUE(api->Z80InReset(0, 0));
  ASSERT_EQ(api->ReleaseZ80Reset(0, 0), 0);
  EXPECT_FALSE(api->Z80InReset(0, 0));
  EXPECT_TRUE(api->Z80StandardCode(0, 0));
  ASSERT_EQ(api->HoldChipReset(0, 0), 0);
  EXPECT_TRUE(api->ChipsInReset(0, 0));
  ASSERT_EQ(api->ReleaseChipReset(0, 0), 0);
  EXPECT_FALSE(api->ChipsInReset(0, 0));
  ASSERT_EQ(api->RunBootDiagnostics(0), 0);
  ASSERT_EQ(api->InitAudioKernel(0), 0);
  ASSERT_EQ(api->DownloadCode(0), 0);
  // Each of the three actions is counted once for the card.
  EXPECT_EQ(api->BootDiagnosticsRuns(0), 1u);
  EXPECT_TRUE(api->AudioKernelRunning(0));
  EXPECT_EQ(api->CodeDownloads(0), 1u);
}

}  // namespace
