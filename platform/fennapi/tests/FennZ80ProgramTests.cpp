// The diagnostics' Z80 programs on emulated Z80s, driven by card calls alone.
#include <gtest/gtest.h>

#include "platform/fennapi/tests/FennTestSupport.h"
#include "platform/fennapi/tests/FennZ80Programs.h"

using namespace fenntest;

namespace {

// Selects the Z80's bank the way the diagnostics do: the write program stores it at 0x3B7E.
bool SelectBank(cFennAPI& api, u32 z80, u8 bank) { return WriteThroughZ80(api, z80, 0x3B7E, bank); }

// Z80 1 is tested over 0xC000 to 0xFFFF in each bank. Once a stuck bit is planted, it is tested
// over 0x4000 to 0x7FFF.
TEST(FennZ80Programs, MemoryTestPassesOnEveryBankAndReportsAStuckBitExactly) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  for (u8 bank = 0; bank < FENN_Z80_BANKS; ++bank) {
    ASSERT_TRUE(SelectBank(*api, 1, bank));
    const MemoryTestResult run = RunMemoryTest(*api, 1, 0xC000, 0x4000, 100000);
    ASSERT_TRUE(run.finished) << "bank " << int(bank);
    EXPECT_EQ(run.result, 0x00) << "bank " << int(bank);
  }
  // The fault shows only in bank 2. Bank 1 passes, while bank 2 reports the address, with 0x00
  // written and 0x04 read back, the bit held at 1.
  ASSERT_TRUE(api->Describe("stuck sram:0:1:2:0x4123 0x04 1"));
  ASSERT_TRUE(SelectBank(*api, 1, 1));
  EXPECT_EQ(RunMemoryTest(*api, 1, 0x4000, 0x4000, 100000).result, 0x00);  // another bank
  ASSERT_TRUE(SelectBank(*api, 1, 2));
  const MemoryTestResult run = RunMemoryTest(*api, 1, 0x4000, 0x4000, 100000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.result, 0xFF);
  EXPECT_EQ(run.address, 0x4123);
  EXPECT_EQ(run.expected, 0x00);
  EXPECT_EQ(run.read, 0x04);
}

TEST(FennZ80Programs, MemoryTestOverAChipsControlStore) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  // The range 0x8600 to 0x8AFF lies in Z80 0's chip window at 0x8000.
  MemoryTestResult run = RunMemoryTest(*api, 0, 0x8600, 0x500, 20000);
  ASSERT_TRUE(run.finished);
  EXPECT_EQ(run.result, 0x00);
  // The fault at chip offset 0x700 is reported at 0x8000 + 0x700 = 0x8700. Its bit 0x80 held at 0
  // turns the written 0xAA into 0x2A.
  ASSERT_TRUE(api->Describe("stuck chip:0:1:0x700 0x80 0"));
  run = RunMemoryTest(*api, 0, 0x8600, 0x500, 20000);
  EXPECT_EQ(run.result, 0xFF);
  EXPECT_EQ(run.address, 0x8700);
  EXPECT_EQ(run.expected, 0xAA);
  EXPECT_EQ(run.read, 0x2A);
}

TEST(FennZ80Programs, RelocatedMemoryTestChecksTheDpramFromTheZ80Side) {
  // The empty description must be accepted too, and each pass starts from a fresh card.
  for (const char* fault : {"", "stuck dpram:0:0:0x123 0x01 1"}) {
    SCOPED_TRACE(fault);
    auto api = MakeRunningCards(1, EmulatedZ80s());
    ASSERT_TRUE(api->Describe(fault));
    Load(*api, 0, RelocatedMemoryTestProgram(), DIAG_RELOCATED_BASE);
    // The jump program goes into Z80 0's DPRAM window one byte per call, since space-0 writes into
    // the window are byte-wide.
    for (u32 i = 0; i < DIAG_JUMP_PROGRAM.size(); ++i) ASSERT_EQ(api->WriteCardMemory(0, 0, Window(0) + i, DIAG_JUMP_PROGRAM[i]), 0);
    // The parameter block at DPRAM 0x280 is written in this order, with the word at 0x280 first.
    // RunUntilDone then watches that same offset.
    const u32 parameters[][2] = {{0x280, 0xFFFFFFE7}, {0x281, 0x15}, {0x28B, 0x02}, {0x28A, 0x00}, {0x289, 0}, {0x288, 0}};
    for (const auto& [offset, value] : parameters) Poke(*api, 0, offset, value);
    ASSERT_TRUE(RunUntilDone(*api, 0, 0x280, 10000));
    // On a pass, 0x281 holds 0x00. On a fault it holds 0xFF, with the failing address at 0x284 and
    // 0x285 (low byte first) and the byte read at 0x283.
    if (*fault == '\0') {
      EXPECT_EQ(Peek(*api, 0, 0x281), 0x00);
    } else {
      EXPECT_EQ(Peek(*api, 0, 0x281), 0xFF);
      EXPECT_EQ(Peek(*api, 0, 0x284) | (Peek(*api, 0, 0x285) << 8), 0x123);
      EXPECT_EQ(Peek(*api, 0, 0x283), 0x01);
    }
  }
}

// Filled from the ADF program's parameter block: the result from 0x201, the 24-bit expected and
// actual words from 0x204 and 0x207, and the location from 0x20A.
struct AdfRun {
  bool finished = false;
  u8 result = 0;
  u32 expected = 0;
  u32 actual = 0;
  u8 location = 0;
};

// The ADF test of one chip device: prepared through the standard code, then the program.
AdfRun RunAdfTest(cFennAPI& api, u32 device) {
  const u32 z80 = device / 2;
  const u32 window = device % 2 == 0 ? 0x3000 : 0x8000;
  // Holding the Z80 and downloading the standard code first lets the chip writes below be served.
  // This holds even after an earlier run of a program of its own, which stops the standard code
  // until the next download.
  EXPECT_EQ(api.HoldZ80Reset(0, z80), 0);
  EXPECT_EQ(api.DownloadCode(0), 0);
  const u8 zero = 0;  // the chip set up for ADF work; as in the diagnostics, unchecked
  for (u32 reg : {0xB74, 0xB75, 0xB78, 0xB7F}) api.WriteZ80Memory(0, z80, 0, window + reg, 1, &zero);
  Load(api, z80, DIAG_ADF_TEST_PROGRAM);
  // The window address is split into a high byte at 0x203 and a low byte at 0x202, so 0x8000 gives
  // 0x80 and 0x00.
  const u32 parameters[][2] = {{0x200, 0xFFFFFFE7}, {0x201, 0x15}, {0x203, window >> 8}, {0x202, window & 0xFF}};
  for (const auto& [offset, value] : parameters) Poke(api, z80, offset, value);
  AdfRun run;
  run.finished = RunUntilDone(api, z80, 0x200, 20000);
  run.result = Peek(api, z80, 0x201);
  // Three parameter bytes make one word, least significant first.
  auto word = [&](u32 offset) { return Peek(api, z80, offset) | (Peek(api, z80, offset + 1) << 8) | (Peek(api, z80, offset + 2) << 16); };
  run.expected = static_cast<u32>(word(0x204));
  run.actual = static_cast<u32>(word(0x207));
  run.location = Peek(api, z80, 0x20A);
  return run;
}

TEST(FennZ80Programs, AdfTestPassesOnEveryChipAndReportsAStuckLocation) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  // Devices 0 to 3 cover both Z80s and both windows of each.
  for (u32 device = 0; device < 4; ++device) {
    const AdfRun run = RunAdfTest(*api, device);
    ASSERT_TRUE(run.finished) << "device " << device;
    EXPECT_EQ(run.result, 0x00) << "device " << device;
  }
  // The offset is 0xA1 = 4 * 0x28 + 1. Device 3, on the same Z80, still passes. Device 2 reads
  // 0x11 | 0x20 = 0x31 in the middle byte, so 0x111111 comes back as 0x113111.
  ASSERT_TRUE(api->Describe("stuck chip:0:2:0xA1 0x20 1"));  // ADF location 0x28, middle byte
  EXPECT_EQ(RunAdfTest(*api, 3).result, 0x00);
  const AdfRun run = RunAdfTest(*api, 2);
  EXPECT_EQ(run.result, 0xFF);
  EXPECT_EQ(run.location, 0x28);
  EXPECT_EQ(run.expected, 0x111111u);
  EXPECT_EQ(run.actual, 0x113111u);
}

TEST(FennZ80Programs, TheBootSignalAndWaitProgramsRunOutOfReset) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  // Boot program: stores 0xAA at 000Ch and halts.
  Load(*api, 1, DIAG_BOOT_PROGRAM);
  // The result is checked as soon as ReleaseZ80Reset returns, with no RunUntilDone.
  ASSERT_EQ(api->ReleaseZ80Reset(0, 1), 0);
  EXPECT_EQ(Peek(*api, 1, 0x0C), 0xAA);
  // Signal program: writes 07FFh, which raises the 56k's status bit of the Z80.
  Load(*api, 0, DIAG_SIGNAL_PROGRAM);
  ASSERT_EQ(api->ReleaseZ80Reset(0, 0), 0);
  EXPECT_TRUE(Handshake(*api, 0, 4095));
  // Wait program: writes a chip's registers, reads one back and reports.
  Load(*api, 1, DIAG_WAIT_PROGRAM);
  // The wait program's parameter block starts at 0xC0. Only bit 0 of the reply at 0xC1 is checked,
  // and the test expects it clear.
  const u32 parameters[][2] = {{0xC0, 0xFFFFFFE7}, {0xC1, 0x15}, {0xC3, 0x80}, {0xC2, 0x00}, {0xC5, 3}, {0xC4, 1000}};
  for (const auto& [offset, value] : parameters) Poke(*api, 1, offset, value);
  ASSERT_TRUE(RunUntilDone(*api, 1, 0xC0, 10000));
  EXPECT_EQ(Peek(*api, 1, 0xC1) & 1, 0);
  // Both registers are read in bank 0 of Z80 1, inside its chip window at 0x8000.
  EXPECT_EQ(api->Z80Byte(0, 1, 0, 0x8B3A), 0x07);
  EXPECT_EQ(api->Z80Byte(0, 1, 0, 0x8B7A), 0x07);
}

// Two separate cards with call logs run the same ADF test on device 1. Every logged call must
// match in operation, arguments and result.
TEST(FennZ80Programs, OneCallSequenceGivesTheSameLogTwice) {
  std::vector<FennCall> logs[2];
  for (auto& log : logs) {
    auto api = MakeRunningCards(1, WithCallLog(EmulatedZ80s()));
    RunAdfTest(*api, 1);
    log = api->Calls();
  }
  ASSERT_EQ(logs[0].size(), logs[1].size());
  for (std::size_t i = 0; i < logs[0].size(); ++i) {
    EXPECT_EQ(logs[0][i].op, logs[1][i].op);
    EXPECT_EQ(logs[0][i].args, logs[1][i].args) << i;
    EXPECT_EQ(logs[0][i].result, logs[1][i].result) << i;
  }
}

TEST(FennZ80Programs, AProgramOfItsOwnStopsTheStandardCodeUntilTheNextDownload) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  const u8 byte = 0x5A;
  const int source = 0;
  // Running a program of its own on Z80 0 leaves that Z80's standard code unable to serve, so each
  // of the four calls below times out.
  ASSERT_TRUE(WriteThroughZ80(*api, 0, 0x4000, 0x11));
  EXPECT_EQ(api->WriteZ80Memory(0, 0, 0, 0x4000, 1, &byte), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  EXPECT_EQ(api->SendZ80Command(0, 0, 0, &byte, 1), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  EXPECT_EQ(api->LoadChipProgram(0, 0, 1, &source), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  EXPECT_EQ(api->StartZ80Program(0, 0, 0x4000, 0, 0, 0), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  EXPECT_EQ(api->WriteZ80Memory(0, 1, 0, 0x4000, 1, &byte), 0);  // the other Z80 still serves
  // A download brings the standard code back, and the byte the program wrote at 0x4000 is still
  // there.
  ASSERT_EQ(api->DownloadCode(0), 0);
  EXPECT_EQ(api->WriteZ80Memory(0, 0, 0, 0x4001, 1, &byte), 0);
  EXPECT_EQ(api->Z80Byte(0, 0, 0, 0x4000), 0x11);
  // Held and released with the standard code's mark intact, the standard code resumes.
  ASSERT_EQ(api->HoldZ80Reset(0, 0), 0);
  // While the Z80 is held, its standard code does not serve.
  EXPECT_EQ(api->WriteZ80Memory(0, 0, 0, 0x4001, 1, &byte), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  ASSERT_EQ(api->ReleaseZ80Reset(0, 0), 0);
  EXPECT_EQ(api->WriteZ80Memory(0, 0, 0, 0x4001, 1, &byte), 0);
}

TEST(FennZ80Programs, ReleasingAZ80ThatIsNotHeldChangesNothing) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  // A program that counts in DPRAM byte 0x40 for ever.
  const std::array<u8, 7> counter = {0xF3, 0x21, 0x40, 0x00, 0x34, 0x18, 0xFD};
  Load(*api, 0, counter);
  ASSERT_EQ(api->ReleaseZ80Reset(0, 0), 0);
  const u8 before = Peek(*api, 0, 0x40);
  // A second release of a running Z80 must leave it counting. The byte moves on from its value
  // between the releases, and the Z80 is not marked as running standard code.
  ASSERT_EQ(api->ReleaseZ80Reset(0, 0), 0);
  EXPECT_NE(Peek(*api, 0, 0x40), 0);
  EXPECT_NE(Peek(*api, 0, 0x40), before);  // still counting, not restarted from 0
  EXPECT_FALSE(api->Z80StandardCode(0, 0));
}

TEST(FennZ80Programs, TheBankRegisterSelectsTheZ80sViewAndSurvivesAReset) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  // Bank 2 is selected through Z80 0 itself, so its write at 0xC010 lands in bank 2 and bank 0
  // stays 0.
  ASSERT_TRUE(SelectBank(*api, 0, 2));
  EXPECT_EQ(api->Z80Bank(0, 0), 2u);
  ASSERT_TRUE(WriteThroughZ80(*api, 0, 0xC010, 0x77));
  EXPECT_EQ(api->Z80Byte(0, 0, 2, 0xC010), 0x77);
  EXPECT_EQ(api->Z80Byte(0, 0, 0, 0xC010), 0x00);
  EXPECT_EQ(api->Z80Bank(0, 0), 2u);  // kept over the resets of each program run
  EXPECT_EQ(api->Z80Bank(0, 1), 0u);
  // The download sets the bank register back to 0.
  ASSERT_EQ(api->DownloadCode(0), 0);
  EXPECT_EQ(api->Z80Bank(0, 0), 0u);
  // A routine started through the standard code runs in bank 0 whatever the register says.
  const u8 bank3 = 3;
  // Writing 3 through the standard code sets the register. The started routine still runs in bank
  // 0, and the register reads 0 afterwards. Holding the Z80 shows 3 again.
  ASSERT_EQ(api->WriteZ80Memory(0, 0, 0, 0x3B7E, 1, &bank3), 0);
  EXPECT_EQ(api->Z80Bank(0, 0), 3u);
  const u8 routine[] = {0x3E, 0x5A, 0x32, 0x00, 0x41, 0x76};  // stores 0x5A at 4100h, halts
  ASSERT_EQ(api->WriteZ80Memory(0, 0, 0, 0x4020, sizeof routine, routine), 0);
  ASSERT_EQ(api->StartZ80Program(0, 0, 0x4020, 0, 0, 0), 0);
  EXPECT_EQ(api->Z80Byte(0, 0, 0, 0x4100), 0x5A);
  EXPECT_EQ(api->Z80Bank(0, 0), 0u);
  ASSERT_EQ(api->HoldZ80Reset(0, 0), 0);
  EXPECT_EQ(api->Z80Bank(0, 0), 3u);
}

TEST(FennZ80Programs, TheMailboxFlagShowsInChipZeroUntilTheZ80ReadsIt) {
  // The mailbox is the second-last DPRAM byte, at dpram - 2: 1022 for 1024 bytes and 2046 for
  // 2048.
  for (u32 dpram : {1024u, 2048u}) {
    auto api = MakeRunningCards(1, EmulatedZ80s());
    api->SetDpramBytes(dpram);
    // Waits while 0x3B18 bit 6 is set, reads the mailbox, stores 0xAA at 0x14 and loops.
    Load(*api, 1, DIAG_COMMAND_PROGRAM);
    ASSERT_EQ(api->ReleaseZ80Reset(0, 1), 0);
    // Before the host writes the mailbox, the program has stored nothing at 0x14.
    EXPECT_EQ(Peek(*api, 1, 0x14), 0x00);
    ASSERT_EQ(api->WriteCardMemory(0, 0, Window(1) + (dpram == 1024 ? 1022 : 2046), 0), 0);
    EXPECT_EQ(Peek(*api, 1, 0x14), 0xAA) << dpram;
    u8 status = 0;
    // After a hold and a download, the flag read through the standard code has bit 6 set again.
    ASSERT_EQ(api->HoldZ80Reset(0, 1), 0);
    ASSERT_EQ(api->DownloadCode(0), 0);
    ASSERT_EQ(api->ReadZ80Memory(0, 1, 0, 0x3B18, 1, &status), 0);
    EXPECT_EQ(status & 0x40, 0x40);  // nothing pending
  }
}

TEST(FennZ80Programs, ALostSignalOrMailboxWriteFailsOnlyItsOwnZ80) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  // The lost signal fails only Z80 1. The dead mailbox affects only Z80 0, whose mailbox still
  // reads 0 after the host's write of 0x33.
  ASSERT_TRUE(api->Describe("nosignal 0 1"));
  EXPECT_TRUE(WriteThroughZ80(*api, 0, 0x4000, 1));
  EXPECT_FALSE(WriteThroughZ80(*api, 1, 0x4000, 1));
  ASSERT_TRUE(api->Describe("deadmailbox 0 0"));
  ASSERT_EQ(api->WriteCardMemory(0, 0, Window(0) + 0x7FE, 0x33), 0);
  EXPECT_EQ(Peek(*api, 0, 0x7FE), 0x00);
}

TEST(FennZ80Programs, AHungZ80RunsNoProgramButItsStandardCodeServes) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  ASSERT_TRUE(api->Describe("hang z80 0 0"));
  // The hung Z80 0 does not finish within 2000, while Z80 1 does. After a download, Z80 0's
  // standard code still serves a write.
  const MemoryTestResult run = RunMemoryTest(*api, 0, 0x4000, 0x100, 2000);
  EXPECT_FALSE(run.finished);
  EXPECT_TRUE(RunMemoryTest(*api, 1, 0x4000, 0x100, 2000).finished);
  ASSERT_EQ(api->DownloadCode(0), 0);
  const u8 byte = 7;
  EXPECT_EQ(api->WriteZ80Memory(0, 0, 0, 0x4000, 1, &byte), 0);
}

TEST(FennZ80Programs, AHungChipBusStopsChipAccessesOfItsZ80Only) {
  auto api = MakeRunningCards(1, EmulatedZ80s());
  // Only Z80 1's chip window times out. Its SRAM and Z80 0's chip window still take writes, and
  // the ADF test of device 3, on Z80 1, does not finish while device 1's does.
  ASSERT_TRUE(api->Describe("hang chipbus 0 1"));
  const u8 byte = 7;
  EXPECT_EQ(api->WriteZ80Memory(0, 1, 0, 0x8B0A, 1, &byte), ERRVAL_FENNOC_COMMAND_TIMEOUT);
  EXPECT_EQ(api->WriteZ80Memory(0, 1, 0, 0x4000, 1, &byte), 0);
  EXPECT_EQ(api->WriteZ80Memory(0, 0, 0, 0x8B0A, 1, &byte), 0);
  EXPECT_FALSE(RunAdfTest(*api, 3).finished);
  EXPECT_TRUE(RunAdfTest(*api, 1).finished);
}

TEST(FennZ80Map, ChipsAreMappedAndTheRestOfTheCommonAreaIsEmpty) {
  // Cards without EmulatedZ80s, so the map is checked through memory calls alone.
  auto api = MakeRunningCards(1);
  const u8 data[3] = {0x11, 0x22, 0x33};
  // Location 5 sits at 0x3000 + 20 with bytes least significant first, so AdfWord gives 0x332211.
  ASSERT_EQ(api->WriteZ80Memory(0, 0, 0, 0x3000 + 4 * 5, 3, data), 0);  // ADF location 5
  EXPECT_EQ(api->AdfWord(0, 0, 5), 0x332211u);
  const u8 latch = 5;
  ASSERT_EQ(api->WriteZ80Memory(0, 0, 0, 0x3B0A, 1, &latch), 0);
  u8 read[3] = {};
  ASSERT_EQ(api->ReadZ80Memory(0, 0, 0, 0x3000, 3, read), 0);  // the read port gives the latched one
  EXPECT_EQ(std::vector<u8>(read, read + 3), std::vector<u8>(data, data + 3));
  // Each listed address takes a write and still reads back 0xFF.
  for (u32 address : {0x0800u, 0x2FFFu, 0x3C00u, 0x8C00u, 0xBFFFu}) {
    ASSERT_EQ(api->WriteZ80Memory(0, 1, 0, address, 1, data), 0);
    ASSERT_EQ(api->ReadZ80Memory(0, 1, 0, address, 1, read), 0);
    EXPECT_EQ(read[0], 0xFF) << std::hex << address;
  }
}

TEST(FennChipDram, PortWordsAndTheChipsFillAndSum) {
  auto api = MakeRunningCards(1);
  // Z80 1's window at 0x8000 belongs to device 3, so DramWord(0, 3, …) shows what the port wrote.
  auto poke = [&](u32 offset, std::vector<u8> bytes) {
    ASSERT_EQ(api->WriteZ80Memory(0, 1, 0, 0x8000 + offset, static_cast<u32>(bytes.size()), bytes.data()), 0);
  };
  poke(0xB80, {0x00, 0x10, 0x56, 0x34, 0x12});  // word 0x1000 = 0x123456
  EXPECT_EQ(api->DramWord(0, 3, 0x1000), 0x123456u);
  poke(0xB80, {0x00, 0x00, 0x01, 0x00, 0x00});  // address 0, data 1 (not stored: no high byte)
  poke(0xB86, {0x00, 0x01});                    // 256 words
  poke(0xB84, {0x00});                          // stores word 0 = 1, address 1
  poke(0xB80, {0x00, 0x00});
  poke(0xB88, {1});                             // fill words 0..255 with 1
  poke(0xB88, {2});                             // sum them
  u8 sum[4] = {};
  ASSERT_EQ(api->ReadZ80Memory(0, 1, 0, 0x8B8C, 4, sum), 0);
  // Only the low two bytes of the sum are checked: 256 words of 1 add up to 256.
  EXPECT_EQ(sum[0] | (sum[1] << 8), 256);
  // Planted through the test API as through a description line: the sum shows the stuck bit.
  api->StickBits(FennPlace{FennStore::Dram, 0, 3}, 0x20, 0x000100, true);
  poke(0xB80, {0x00, 0x00});
  poke(0xB88, {2});
  ASSERT_EQ(api->ReadZ80Memory(0, 1, 0, 0x8B8C, 4, sum), 0);
  EXPECT_EQ(sum[0] | (sum[1] << 8), 256 + 256);
  EXPECT_EQ(api->DramWord(0, 3, 0x20), 0x000101u);
  // Once reset is held with argument 1, the chip port behind Z80 1's window reads 0xFF.
  ASSERT_EQ(api->HoldChipReset(0, 1), 0);
  ASSERT_EQ(api->ReadZ80Memory(0, 1, 0, 0x8B82, 1, sum), 0);
  EXPECT_EQ(sum[0], 0xFF);  // a chip in reset serves no port
}

TEST(FennZ80Map, AnIgnoredAddressBitFoldsTheStoreOntoItself) {
  auto api = MakeRunningCards(1);
  // Bit 12 is ignored in bank 3 of Z80 1's SRAM. 0x4010 and 0x5010 differ only in 0x1000, so the
  // second write replaces the first.
  api->AliasBit(FennPlace{FennStore::Sram, 0, 1, 3}, 12);
  const u8 first = 0x21, second = 0x42;
  ASSERT_EQ(api->WriteZ80Memory(0, 1, 3, 0x4010, 1, &first), 0);
  ASSERT_EQ(api->WriteZ80Memory(0, 1, 3, 0x5010, 1, &second), 0);
  EXPECT_EQ(api->Z80Byte(0, 1, 3, 0x4010), 0x42);
  // The same write in bank 2 leaves 0x4010 at 0, so the fold stays within bank 3.
  ASSERT_EQ(api->WriteZ80Memory(0, 1, 2, 0x5010, 1, &first), 0);
  EXPECT_EQ(api->Z80Byte(0, 1, 2, 0x4010), 0x00);  // other banks keep their bit
}

}  // namespace
