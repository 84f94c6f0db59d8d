// Card memory: the dual-port RAM windows, the host-status word, the CMIX ports and memories,
// the Z80 memory map and the plain 24-bit words.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/fennapi/tests/FennTestSupport.h"

namespace {

struct WindowCase {
  u32 z80;
  u32 window;
};

class FennMemory : public ::testing::TestWithParam<WindowCase> {};

TEST_P(FennMemory, DpramIsOneMemoryThroughBothSpacesAndTheZ80) {
  const auto [z80, window] = GetParam();
  auto api = MakeRunningCards(1);
  // Written through space 0, read through space 1 and by the Z80 in every bank.
  ASSERT_EQ(api->WriteCardMemory(0, 0, window + 0x123, 0x1AA), 0);
  u32 value = 0;
  ASSERT_EQ(api->ReadCardMemory(0, 1, window + 0x123, &value), 0);
  EXPECT_EQ(value, 0xAAu);  // byte-wide
  for (u32 bank = 0; bank < FENN_Z80_BANKS; ++bank) {
    u8 byte = 0;
    ASSERT_EQ(api->ReadZ80Memory(0, z80, bank, 0x123, 1, &byte), 0);
    EXPECT_EQ(byte, 0xAA) << "bank " << bank;
  }
  // Written through space 1 (a parameter write of the diagnostics), read through space 0.
  ASSERT_EQ(api->WriteCardMemory(0, 1, window + 0x80, 0xFFFFFFE7), 0);
  ASSERT_EQ(api->ReadCardMemory(0, 0, window + 0x80, &value), 0);
  EXPECT_EQ(value, 0xE7u);
  // Written by the host through Z80 memory, read through space 0.
  const u8 program[3] = {0xC3, 0x00, 0x02};
  ASSERT_EQ(api->WriteZ80Memory(0, z80, 2, 0x7FD, 3, program), 0);
  ASSERT_EQ(api->ReadCardMemory(0, 0, window + 0x7FF, &value), 0);
  EXPECT_EQ(value, 0x02u);
  // The other Z80's window is untouched, and so is the word just past the window.
  const u32 otherWindow = z80 == 0 ? FENN_DPRAM_WINDOW_Z80_1 : FENN_DPRAM_WINDOW_Z80_0;
  EXPECT_EQ(api->CardWord(0, 0, otherWindow + 0x123), 0u);
  EXPECT_EQ(api->CardWord(0, 0, window + FENN_DPRAM_BYTES), 0u);
}

INSTANTIATE_TEST_SUITE_P(BothZ80s, FennMemory,
                         ::testing::Values(WindowCase{0, FENN_DPRAM_WINDOW_Z80_0}, WindowCase{1, FENN_DPRAM_WINDOW_Z80_1}));

TEST(FennMemoryHostStatus, Z80MailboxWriteRaisesItsBitAndTheHostAcknowledges) {
  auto api = MakeRunningCards(1);
  api->Z80Bus(0, 1).WriteByte(0x07FF, 0x55);
  EXPECT_EQ(api->HostStatus(0), FENN_HOST_STATUS_Z80_1);
  api->Z80Bus(0, 0).WriteByte(0x07FF, 0x00);
  u32 status = 0;
  ASSERT_EQ(api->ReadCardMemory(0, 1, 1, &status), 0);
  EXPECT_EQ(status, FENN_HOST_STATUS_Z80_0 | FENN_HOST_STATUS_Z80_1);
  // The handshake: clear the mailbox, then write the status back without the Z80's bit.
  ASSERT_EQ(api->WriteCardMemory(0, 1, FENN_DPRAM_WINDOW_Z80_1 + 0x7FE, 0), 0);
  ASSERT_EQ(api->WriteCardMemory(0, 1, 1, status & ~FENN_HOST_STATUS_Z80_1), 0);
  EXPECT_EQ(api->HostStatus(0), FENN_HOST_STATUS_Z80_0);
  // A host write into the window does not raise anything; space 0 address 1 is plain memory.
  ASSERT_EQ(api->WriteCardMemory(0, 0, FENN_DPRAM_WINDOW_Z80_0 + 0x7FF, 1), 0);
  ASSERT_EQ(api->WriteCardMemory(0, 0, 1, 0x123456), 0);
  EXPECT_EQ(api->HostStatus(0), FENN_HOST_STATUS_Z80_0);
}

TEST(FennMemoryCmix, RegistersReadBackThroughTheBlockPorts) {
  auto api = MakeRunningCards(1);
  for (u32 block = 0; block < FENN_CMIX_BLOCKS; ++block) {
    const u32 port = FENN_CMIX_PORT_BLOCK_0 + FENN_CMIX_PORT_STRIDE * block;
    ASSERT_EQ(api->WriteCMIXRegister(0, block, 0x7B, 0x10 + block, 300), 0);
    ASSERT_EQ(api->WriteCardMemory(0, 0, port, 0x7B), 0);
    u32 value = 0;
    ASSERT_EQ(api->ReadCardMemory(0, 0, port + 1, &value), 0);
    EXPECT_EQ(value & 0xFF, 0x10 + block) << "block " << block;
    // A write through the data port reaches the register.
    ASSERT_EQ(api->WriteCardMemory(0, 0, port + 1, 0xCD), 0);
    EXPECT_EQ(api->CmixRegister(0, block, 0x7B), 0xCD);
  }
}

TEST(FennMemoryCmix, BlockMemoryIsTheDspRamInSpaceZero) {
  auto api = MakeRunningCards(1);
  const u32 ramBase[FENN_CMIX_BLOCKS] = {0x83C000, 0x83A000, 0x838000};
  for (u32 block = 0; block < FENN_CMIX_BLOCKS; ++block) {
    ASSERT_EQ(api->WriteCMIXMemory(0, block, 0x301, 0x1ABCDEF, 100), 0);
    u32 value = 0;
    ASSERT_EQ(api->ReadCardMemory(0, 0, ramBase[block] + 0x301, &value), 0);
    EXPECT_EQ(value, 0xFFABCDEFu) << "block " << block;  // the 24-bit word, sign-extended
    ASSERT_EQ(api->WriteCardMemory(0, 0, ramBase[block] + 0x2FF, 0x555555), 0);
    EXPECT_EQ(api->CmixWord(0, block, 0x2FF), 0x555555u);
  }
}

TEST(FennMemoryCmix, MapsAreWrittenWholeOrByMapAddress) {
  auto api = MakeRunningCards(1);
  std::array<u8, FENN_CMIX_MAP_BYTES> map{};
  for (u32 i = 0; i < map.size(); ++i) map[i] = static_cast<u8>(255 - i);
  ASSERT_EQ(api->SendCMIXMap(0, 1, map.data()), 0);
  EXPECT_EQ(api->CmixMap(0, 1), map);
  const u8 entries[2] = {0x01, 0x7F};
  ASSERT_EQ(api->WriteCMIXMap(0, 1, entries, 0xA0 + 8 * 2 + 3, 2, -1), 0);  // port 2, channel 3
  EXPECT_EQ(api->CmixMap(0, 1)[32 + 8 * 2 + 3], 0x01);
  EXPECT_EQ(api->CmixMap(0, 1)[32 + 8 * 2 + 4], 0x7F);
  ASSERT_EQ(api->UpdateCMIXInputMap(0, 2, map.data(), 200), 0);
  EXPECT_EQ(api->CmixMap(0, 2), map);
  EXPECT_EQ(api->CmixMap(0, 0)[0], 0);
}

TEST(FennMemoryZ80, BankedAndCommonAreasAndTheImageDownload) {
  auto api = MakeRunningCards(1);
  const u8 piece[24] = {0xE0, 0xE1, 0xE2};
  // The image of chip 1 goes into bank 1 at 0xE008; bank 0 does not see it.
  ASSERT_EQ(api->WriteZ80Memory(0, 0, 1, 0xE008, 24, piece), 0);
  EXPECT_EQ(api->Z80Byte(0, 0, 1, 0xE009), 0xE1);
  EXPECT_EQ(api->Z80Byte(0, 0, 0, 0xE009), 0x00);
  // The low banked area is banked too.
  ASSERT_EQ(api->WriteZ80Memory(0, 0, 3, 0x4000, 1, piece), 0);
  EXPECT_EQ(api->Z80Byte(0, 0, 2, 0x4000), 0x00);
  // The chip windows at 0x3000 and 0x8000 are common to every bank.
  ASSERT_EQ(api->WriteZ80Memory(0, 0, 0, 0x8B0A, 1, piece), 0);
  EXPECT_EQ(api->Z80Byte(0, 0, 3, 0x8B0A), 0xE0);
  // Each Z80 has its own memory.
  EXPECT_EQ(api->Z80Byte(0, 1, 0, 0x8B0A), 0x00);
  u8 back[24] = {};
  ASSERT_EQ(api->ReadZ80Memory(0, 0, 1, 0xE008, 24, back), 0);
  EXPECT_EQ(0, std::memcmp(back, piece, 24));
}

TEST(FennMemoryWords, WordsAreSparse24BitPerCardAndSpace) {
  auto api = MakeRunningCards(2);
  ASSERT_EQ(api->WriteCardMemory(0, 2, 15, 0xFF123456), 0);
  EXPECT_EQ(api->CardWord(0, 2, 15), 0x123456u);
  EXPECT_EQ(api->CardWord(0, 0, 15), 0u);
  EXPECT_EQ(api->CardWord(1, 2, 15), 0u);
  EXPECT_EQ(api->CardWord(0, 2, 0xABCDEF), 0u);
}

}  // namespace
