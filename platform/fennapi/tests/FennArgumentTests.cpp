// Bad arguments give the card's error codes and change nothing on the card.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "platform/fennapi/tests/FennTestSupport.h"

namespace {

// One refused call: the name is printed when a check fails, the lambda makes the call on the card,
// and expected is the exact error code it must return.
struct BadCall {
  const char* name;
  std::function<ERRVAL(cFennAPI&)> call;
  ERRVAL expected;
};

// Sized 64 so that the 33-byte cases could read from it without running off its end if they were
// accepted; that way only the length decides the result.
const u8 kBytes[64] = {1, 2, 3, 4, 5, 6, 7, 8};
// Every read case reads into this buffer. Its first byte is set to 0xA5 before each case, so a
// refused read that still wrote would show.
u8 gReadBuffer[64];
// Only its address is used, as a non-null program or kernel pointer; its value is never read.
int gProgram;

// Everything a bad call could have touched, read through the test API.
std::string Fingerprint(const cFennAPI& api) {
  // Turns sampled card state into comma-separated decimals. Comparing two strings checks every
  // sample at once, and a failure prints both strings.
  std::string text;
  auto add = [&](u64 value) { text += std::to_string(value) + ","; };
  for (u32 card = 0; card < FENN_MAX_CARDS; ++card) {
    for (u32 space = 0; space < FENN_MEMORY_SPACES; ++space) {
      // The samples include the addresses the bad cases aim at, such as 0x10 and the highest
      // 24-bit address 0xFFFFFF, in every memory space of every card, fitted or not.
      for (u32 address : {0u, 1u, 0x10u, 0x9D0000u, 0x9D1000u, 0x83C000u, 0xFFFFFFu}) add(api.CardWord(card, space, address));
    }
    for (u32 z80 = 0; z80 < FENN_Z80_COUNT; ++z80) {
      for (u32 bank = 0; bank < FENN_Z80_BANKS; ++bank) {
        // 0x4000 and 0xFFF0 are where the bad Z80 writes aim. 0x0000, 0x07FF and 0xFFFF bound the
        // Z80 address range.
        for (u16 address : {0x0000, 0x07FF, 0x4000, 0xE008, 0xFFF0, 0xFFFF}) add(api.Z80Byte(card, z80, bank, address));
      }
      // Only chips 0 to 3 take commands and only chips 0 and 1 take programs, so these loops cover
      // every valid slot the chip-4 and chip-2 cases could have changed.
      for (u32 chip = 0; chip < 4; ++chip) add(api.Z80Commands(card, z80, chip).size());
      for (u32 chip = 0; chip < 2; ++chip) add(api.ChipRecord(card, z80, chip).programLoads);
      add(api.Z80InReset(card, z80));
      add(api.Z80StartAddress(card, z80));
    }
    for (u32 block = 0; block < FENN_CMIX_BLOCKS; ++block) {
      for (u32 reg = 0; reg < FENN_CMIX_REGISTERS; ++reg) add(api.CmixRegister(card, block, reg));
      for (u8 slot : api.CmixMap(card, block)) add(slot);
      add(api.CmixWord(card, block, FENN_CMIX_MEMORY_WORDS - 1));
    }
    for (u32 half = 0; half < FENN_MIXER_HALVES; ++half) {
      for (u32 input = 0; input < FENN_MIXER_INPUTS; ++input) {
        // The coefficient is a double, so it is scaled by 1e6 and rounded to a whole number before
        // add; -0.5 becomes -500000, which still gives distinct text after the conversion to u64.
        for (u32 output = 0; output < FENN_MIXER_OUTPUTS; ++output) add(std::llround(api.MixerCoefficient(card, half, input, output) * 1e6));
      }
    }
    add(api.CmixEngine(card));
  }
  // IOMaster is -1 while no card is master, so adding 1 records that state as 0.
  add(static_cast<u64>(api.IOMaster() + 1));
  // Samples every 0x20th latch below 0xA00, the first offset the backplane case passes. The +1
  // lands on the register that the clock and analog boards do have.
  for (u32 offset = 0; offset < 0xA00; offset += 0x20) add(api.BackplaneLatch(offset + 1));
  return text;
}

TEST(FennArguments, BadArgumentsGiveTheirErrorAndTouchNothing) {
  // "card above 2" and "card not fitted" both expect CARD_RANGE. Card 3 is past FENN_MAX_CARDS,
  // while card 2 is in range but not fitted, because only two cards run.
  const std::vector<BadCall> cases = {
      {"card above 2", [](cFennAPI& a) { return a.WriteCardMemory(3, 0, 0x10, 1); }, ERRVAL_FENNOC_CARD_RANGE},
      {"card not fitted", [](cFennAPI& a) { return a.WriteCardMemory(2, 0, 0x10, 1); }, ERRVAL_FENNOC_CARD_RANGE},
      {"huge card index", [](cFennAPI& a) { return a.HoldZ80Reset(0xFFFFFFFF, 0); }, ERRVAL_FENNOC_CARD_RANGE},
      {"periodic of absent card", [](cFennAPI& a) { return a.GetPeriodicData(2, gReadBuffer); }, ERRVAL_FENNOC_CARD_RANGE},
      {"memory space 3", [](cFennAPI& a) { return a.WriteCardMemory(0, 3, 0x10, 1); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"address above 24 bits", [](cFennAPI& a) { return a.WriteCardMemory(0, 0, 0x1000000, 1); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"read into null", [](cFennAPI& a) { return a.ReadCardMemory(0, 0, 0x10, nullptr); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"Z80 2", [](cFennAPI& a) { return a.WriteZ80Memory(0, 2, 0, 0x4000, 4, kBytes); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"bank 4", [](cFennAPI& a) { return a.WriteZ80Memory(0, 0, 4, 0x4000, 4, kBytes); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"Z80 write of 33", [](cFennAPI& a) { return a.WriteZ80Memory(0, 0, 0, 0x4000, 33, kBytes); }, ERRVAL_FENNOC_Z80_FORMAT},
      {"Z80 read of 33", [](cFennAPI& a) { return a.ReadZ80Memory(0, 0, 0, 0x4000, 33, gReadBuffer); }, ERRVAL_FENNOC_Z80_FORMAT},
      {"Z80 write past 0xFFFF", [](cFennAPI& a) { return a.WriteZ80Memory(0, 0, 0, 0xFFF0, 32, kBytes); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"Z80 address above 16 bits", [](cFennAPI& a) { return a.WriteZ80Memory(0, 1, 0, 0x10000, 1, kBytes); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"Z80 write from null", [](cFennAPI& a) { return a.WriteZ80Memory(0, 0, 0, 0x4000, 1, nullptr); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"command to chip 4", [](cFennAPI& a) { return a.SendZ80Command(0, 0, 4, kBytes, 4); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"command of 33 bytes", [](cFennAPI& a) { return a.SendZ80Command(0, 0, 0, kBytes, 33); }, ERRVAL_FENNOC_Z80_FORMAT},
      {"empty command", [](cFennAPI& a) { return a.SendZ80Command(0, 1, 0, kBytes, 0); }, ERRVAL_FENNOC_Z80_FORMAT},
      {"program for chip 2", [](cFennAPI& a) { return a.LoadChipProgram(0, 0, 2, &gProgram); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"null program", [](cFennAPI& a) { return a.LoadChipProgram(0, 0, 0, nullptr); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"kernel on Z80 2", [](cFennAPI& a) { return a.LoadExtensionKernel(0, 2, 0, &gProgram); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"start above 0xFFFF", [](cFennAPI& a) { return a.StartZ80Program(0, 0, 0x10000, 0, 0, 0); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"reset Z80 2", [](cFennAPI& a) { return a.ReleaseZ80Reset(0, 2); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"mixer block 3", [](cFennAPI& a) { return a.WriteCMIXRegister(0, 3, 0x10, 1, 200); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"register 256", [](cFennAPI& a) { return a.WriteCMIXRegister(0, 0, 256, 1, 200); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"register value 256", [](cFennAPI& a) { return a.WriteCMIXRegister(0, 0, 0x10, 256, 200); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"mixer memory 1024", [](cFennAPI& a) { return a.WriteCMIXMemory(0, 0, 1024, 1, 0); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"map to block 3", [](cFennAPI& a) { return a.SendCMIXMap(0, 3, kBytes); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"null input map", [](cFennAPI& a) { return a.UpdateCMIXInputMap(0, 2, nullptr, 200); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"map address below 0x80", [](cFennAPI& a) { return a.WriteCMIXMap(0, 0, kBytes, 0x7F, 1, -1); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"map write past 0xFF", [](cFennAPI& a) { return a.WriteCMIXMap(0, 0, kBytes, 0xF0, 17, -1); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"coefficient half 2", [](cFennAPI& a) { return a.WriteMixerCoefficient(0, 2, 0, 0, 0.5); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"coefficient input 8", [](cFennAPI& a) { return a.WriteMixerCoefficient(0, 0, 8, 0, 0.5); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"coefficient output 16", [](cFennAPI& a) { return a.WriteMixerCoefficient(0, 1, 0, 16, 0.5); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"coefficient not a number", [](cFennAPI& a) { return a.WriteMixerCoefficient(0, 0, 0, 0, std::nan("")); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"backplane offset 0xA00", [](cFennAPI& a) { return a.WriteIOBackplane(0, 0xA00, 1); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"backplane read into null", [](cFennAPI& a) { return a.ReadIOBackplane(0, 0x201, nullptr); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"engine flag null", [](cFennAPI& a) { return a.EnableCMIXEngine(0, 1, 1, nullptr, -1); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"configuration into null", [](cFennAPI& a) { return a.GetConfiguration(nullptr); }, ERRVAL_FENNOC_INVALID_PARAMETER},
      {"master on absent card", [](cFennAPI& a) { return a.SetIOMaster(2); }, ERRVAL_FENNOC_CARD_RANGE},
  };
  // The call log is kept so the second half of the test can check that refused calls are still
  // recorded.
  auto api = MakeRunningCards(2, WithCallLog());
  const std::string before = Fingerprint(*api);
  for (const BadCall& bad : cases) {
    // The sentinel is reset before every case, so each read case is judged on its own and not on
    // what an earlier case left behind.
    gReadBuffer[0] = 0xA5;
    EXPECT_EQ(bad.call(*api), bad.expected) << bad.name;
    EXPECT_EQ(gReadBuffer[0], 0xA5) << bad.name;
  }
  EXPECT_EQ(Fingerprint(*api), before);
  // Every refused call is still in the log, with its result.
  const auto calls = api->Calls();
  // One entry per case plus the entry for Init, so a refused call is logged exactly once, never
  // dropped and never doubled.
  ASSERT_EQ(calls.size(), cases.size() + 1);  // + Init
  // The i + 1 skips the Init entry at index 0.
  for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(calls[i + 1].result, cases[i].expected) << cases[i].name;
}

// Each call here is just inside a limit that a case above exceeds. For example, 0xFFE0 + 32 ends
// at 0xFFFF, while 0xFFF0 + 32 would pass it.
TEST(FennArguments, LargestTransfersAreAccepted) {
  auto api = MakeRunningCards(1);
  // The buffer is sized for the 128-byte map write, which is larger than the 32-byte Z80
  // transfers.
  u8 data[FENN_CMIX_MAP_BYTES] = {};
  EXPECT_EQ(api->WriteZ80Memory(0, 1, 3, 0xFFE0, 32, data), 0);
  EXPECT_EQ(api->ReadZ80Memory(0, 1, 3, 0xFFE0, 32, data), 0);
  EXPECT_EQ(api->SendZ80Command(0, 1, 3, data, 32), 0);
  // 0x80 + 128 ends at 0xFF, the last map address; the refused case 0xF0 + 17 would reach 0x100.
  EXPECT_EQ(api->WriteCMIXMap(0, 2, data, 0x80, 128, -1), 0);
  EXPECT_EQ(api->WriteCardMemory(0, 2, 0xFFFFFF, 1), 0);
}

TEST(FennArguments, CardCallsNeedAnInitialisedLibrary) {
  // Built directly, not through MakeRunningCards, so Init has not run yet and every card call must
  // fail with the INIT error.
  cFennAPI api(nullptr, 1);
  _fennconfig_ config{};
  EXPECT_EQ(api.GetConfiguration(&config), ERRVAL_FENNOC_INIT);
  EXPECT_EQ(api.WriteCardMemory(0, 0, 0x10, 1), ERRVAL_FENNOC_INIT);
  ASSERT_EQ(api.Init(), 0);
  EXPECT_EQ(api.WriteCardMemory(0, 0, 0x10, 1), 0);
  api.Shutdown();
  // After Shutdown, calls are refused again until the next Init.
  EXPECT_EQ(api.ReadCardMemory(0, 0, 0x10, &config.unit[0].cardIndex), ERRVAL_FENNOC_INIT);
}

}  // namespace
