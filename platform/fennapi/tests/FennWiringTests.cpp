// Serial words between the mixer blocks and the DSP chips, set up by card calls alone as the
// serial-audio test does, and the faults that stop them.
#include <gtest/gtest.h>

#include "platform/fennapi/tests/FennTestSupport.h"

namespace {

// Indexed by [port != 0][channel]. Send plants a chip's word at the kSendMap location for port 0
// or for the other port. Receive reads the incoming word at the matching kReceiveMap location.
constexpr u8 kSendMap[2][8] = {{0x4E, 0x40, 0x42, 0x44, 0x46, 0x48, 0x4A, 0x4C}, {0x4F, 0x41, 0x43, 0x45, 0x47, 0x49, 0x4B, 0x4D}};
constexpr u8 kReceiveMap[2][8] = {{0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E, 0x50}, {0x53, 0x55, 0x57, 0x59, 0x5B, 0x5D, 0x5F, 0x51}};
// Space-0 base of the DSP RAM of mixer blocks 0 to 2, in block order. Receive reads the incoming
// word at base + 0x302.
constexpr u32 kDspRam[3] = {0x83C000, 0x83A000, 0x838000};

// One end of a route. The port is counted within its device, so {2, 4} is port 4 of block 2 and
// {3, 0} is port 0 of the first chip.
struct End {
  u32 device;  // 0-2 mixer blocks, 3-6 chips
  u32 port;
};

// Sets up one route end at a time, always on card 0, through card calls alone. An ASSERT_EQ inside
// its void helpers returns only from the helper that fails, so the failure is reported and the
// calling method goes on.
class cSerialBench {
 public:
  explicit cSerialBench(cFennAPI& api) : mApi(api) {}

  // Only block 2 gets these six register writes. A SendOver with clocks off receives 0, as the
  // second test expects.
  void StartClocks() {
    for (auto [reg, value] : {std::pair{0x7Eu, 0x00u}, {0x75u, 0xFFu}, {0x74u, 0x00u}, {0x77u, 0xFFu}, {0x76u, 0x00u}, {0x7Du, 0xCDu}}) {
      Register(2, reg, value);
    }
  }

  // A mixer block marks the sending port with 0x80, maps the channel to location 1 and holds the
  // word at 0x301 and 0x381, with zeros at 0x303 and 0x383. A chip first has all 96 of its ADF
  // locations cleared, so only the planted word is non-zero, and is then run. Devices 3 to 6
  // become chips 0 to 3.
  void Send(End from, End to, u32 channel, u32 value) {
    if (from.device < 3) {
      const u32 block = from.device;
      BlockSetUp(block);
      Register(block, 0x48 + from.port, 0x80);
      MapEntries(block, from.port, channel, 1);
      // The receiving entry on the same block is written without refilling that port's eight
      // entries. When the two ports coincide, this keeps the location-1 entry written just above.
      if (to.device == block) MapEntries(block, to.port, channel, 2, false);
      for (auto [address, word] : {std::pair{0x301u, value}, {0x303u, 0u}, {0x381u, value}, {0x383u, 0u}}) {
        ASSERT_EQ(mApi.WriteCMIXMemory(0, block, address, word, 100), 0);
      }
      RunMode(block);
      return;
    }
    const u32 device = from.device - 3;
    ChipSetUp(device);
    for (u32 location = 0; location < 96; ++location) WriteAdf(device, location, 0);
    WriteAdf(device, kSendMap[from.port != 0][channel], value);
    ChipRun(device);
  }

  // A block's word is read in configuration mode, after a spell in run mode, and the block is put
  // back in run mode before returning. For a chip, ChipSetUp rewrites only registers, so the ADF
  // location is read through the latch.
  u32 Receive(End to, u32 channel) {
    if (to.device < 3) {
      const u32 block = to.device;
      BlockSetUp(block);
      MapEntries(block, to.port, channel, 2);
      RunMode(block);
      ConfigMode(block);
      u32 value = 0;
      EXPECT_EQ(mApi.ReadCardMemory(0, 0, kDspRam[block] + 0x302, &value), 0);
      RunMode(block);
      return value;
    }
    const u32 device = to.device - 3;
    ChipSetUp(device);
    ChipRun(device);
    return ReadAdf(device, kReceiveMap[to.port != 0][channel]);
  }

  // Opens the AES board's path (the board in slot 1 of the default backplane).
  void OpenAesPath() {
    // The AES test makes card 1 the IO master and skips these writes, and its word never arrives.
    ASSERT_EQ(mApi.SetIOMaster(0), 0);
    ASSERT_EQ(mApi.WriteIOBackplane(0, 0x220, 0x01), 0);
    ASSERT_EQ(mApi.WriteIOBackplane(0, 0x280, 0x1C), 0);
  }

 private:
  void Register(u32 block, u32 reg, u32 value) { ASSERT_EQ(mApi.WriteCMIXRegister(0, block, reg, value, 300), 0); }
  void ConfigMode(u32 block) {
    for (auto [reg, value] : {std::pair{0x7Fu, 0x00u}, {0x7Du, 0x00u}, {0x7Bu, 0x18u}, {0x7Eu, 0xC0u}}) Register(block, reg, value);
  }
  void RunMode(u32 block) {
    Register(block, 0x7B, 0x00);
    Register(block, 0x7D, 0xCD);
  }
  // Ports 0 to 11 are written 0x00 and ports 12 to 23 are written 0x80. All 128 map entries from
  // 0x80 are set to 0x7F before any route entry is added.
  void BlockSetUp(u32 block) {
    ConfigMode(block);
    for (u32 port = 0; port < 24; ++port) Register(block, 0x48 + port, port < 12 ? 0x00 : 0x80);
    const std::vector<u8> null(128, 0x7F);
    ASSERT_EQ(mApi.WriteCMIXMap(0, block, null.data(), 0x80, 128, -1), 0);
  }
  // Each port owns eight entries from 0xA0 + 8 * port, so port 2 channel 5 is entry 0xB5. With
  // zeroTheRest set, the eight entries are first filled with 3.
  void MapEntries(u32 block, u32 port, u32 channel, u8 location, bool zeroTheRest = true) {
    if (zeroTheRest) {
      const std::vector<u8> zero(8, 3);
      ASSERT_EQ(mApi.WriteCMIXMap(0, block, zero.data(), 0xA0 + 8 * port, 8, -1), 0);
    }
    ASSERT_EQ(mApi.WriteCMIXMap(0, block, &location, 0xA0 + 8 * port + channel, 1, -1), 0);
  }
  // Devices 0 and 1 sit on Z80 0, and devices 2 and 3 on Z80 1. Even devices use window 0x3000 and
  // odd ones 0x8000, so device 3 is Z80 1 at 0x8000.
  u32 Z80(u32 device) const { return device / 2; }
  u32 Window(u32 device) const { return device % 2 == 0 ? 0x3000 : 0x8000; }
  void ChipRegister(u32 device, u32 offset, u8 value) {
    ASSERT_EQ(mApi.WriteZ80Memory(0, Z80(device), 0, Window(device) + offset, 1, &value), 0);
  }
  void ChipSetUp(u32 device) {
    for (u32 reg : {0xB74, 0xB75, 0xB78, 0xB7F}) ChipRegister(device, reg, 0);
    const u8 serial[][2] = {{0x60, 0x69}, {0x61, 0x1F}, {0x62, 0x1E}, {0x63, 0x1E}, {0x64, 0x69}, {0x65, 0x1F},
                            {0x66, 0x1E}, {0x67, 0x1E}, {0x68, 0x01}, {0x69, 0xFF}, {0x6A, 0x01}, {0x70, 0x03}};
    for (const auto& [reg, value] : serial) ChipRegister(device, 0xB00 + reg, value);
  }
  void ChipRun(u32 device) {
    ChipRegister(device, 0xB78, 0x20);
    ChipRegister(device, 0xB7F, 0x2F);
  }
  // Location n uses the low three of the four bytes at window + 4n, least significant first. For
  // example, location 5 is at offset 20.
  void WriteAdf(u32 device, u32 location, u32 value) {
    const u8 bytes[3] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16)};
    ASSERT_EQ(mApi.WriteZ80Memory(0, Z80(device), 0, Window(device) + 4 * location, 3, bytes), 0);
  }
  // The location must be latched at register 0xB0A first. The window's first three bytes then give
  // that location's word.
  u32 ReadAdf(u32 device, u32 location) {
    ChipRegister(device, 0xB0A, static_cast<u8>(location));
    u8 bytes[3] = {};
    EXPECT_EQ(mApi.ReadZ80Memory(0, Z80(device), 0, Window(device), 3, bytes), 0);
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
  }

  cFennAPI& mApi;
};

struct Route {
  End from;
  End to;
  bool throughAes;
};
const Route kRoutes[] = {
    {{2, 0}, {3, 0}, false}, {{2, 1}, {4, 0}, false}, {{2, 2}, {5, 0}, false}, {{2, 3}, {6, 0}, false},
    {{3, 0}, {2, 4}, false}, {{4, 0}, {2, 5}, false}, {{5, 0}, {2, 6}, false}, {{6, 0}, {2, 7}, false},
    {{3, 1}, {4, 1}, false}, {{4, 1}, {3, 1}, false}, {{5, 1}, {6, 1}, false}, {{6, 1}, {5, 1}, false},
    {{1, 8}, {0, 2}, true},  {{1, 9}, {0, 3}, true},  {{1, 2}, {0, 10}, true}, {{1, 3}, {0, 0}, true},
    {{1, 10}, {0, 11}, true}, {{1, 11}, {0, 1}, true},
};

// A fresh bench is made for each call, while the card's state carries over between calls on one
// api.
u32 SendOver(cFennAPI& api, const Route& route, u32 channel, u32 value, bool clocks = true) {
  cSerialBench bench(api);
  if (clocks) bench.StartClocks();
  if (route.throughAes) bench.OpenAesPath();
  bench.Send(route.from, route.to, channel, value);
  return bench.Receive(route.to, channel);
}

TEST(FennWiring, EveryRouteMovesAWordOnEachChannel) {
  auto api = MakeRunningCards(1);
  for (const Route& route : kRoutes) {
    for (u32 channel : {0u, 5u}) {
      // 0x2AAAAA is 0x555555 shifted right by one bit, which is what the test expects over the AES
      // path. The mask keeps the 24-bit word.
      const u32 expected = route.throughAes ? 0x2AAAAA : 0x555555;
      EXPECT_EQ(SendOver(*api, route, channel, 0x555555) & 0xFFFFFF, expected)
          << route.from.device << ":" << route.from.port << " -> " << route.to.device << ":" << route.to.port << " channel " << channel;
    }
  }
}

TEST(FennWiring, NothingMovesWithoutTheWordClocksOrWithADeadClock) {
  auto api = MakeRunningCards(1);
  // Clocks were never started on this card, so the first route yields 0. The dead clock then stops
  // route 8, between two chips, even with clocks started.
  EXPECT_EQ(SendOver(*api, kRoutes[0], 1, 0x123456, false), 0u);
  ASSERT_TRUE(api->Describe("deadclock 0"));
  EXPECT_EQ(SendOver(*api, kRoutes[8], 1, 0x123456), 0u);
}

TEST(FennWiring, TheAesRoutesNeedTheIOMasterAndAnOpenBoard) {
  auto api = MakeRunningCards(2);
  // Card 1 is made IO master and OpenAesPath is never called, so block 1's word on channel 2 does
  // not reach block 0.
  ASSERT_EQ(api->SetIOMaster(1), 0);
  cSerialBench bench(*api);
  bench.StartClocks();
  bench.Send(kRoutes[12].from, kRoutes[12].to, 2, 0x555555);
  EXPECT_EQ(bench.Receive(kRoutes[12].to, 2), 0u);
}

TEST(FennWiring, ALinkFaultChangesOnlyTheWordsOfItsOwnPort) {
  struct Case {
    const char* line;
    u32 expected;
  };
  // The stuck case sets the bits of 0x0000F0 in the word: 0x555555 | 0x0000F0 = 0x5555F5.
  const Case cases[] = {{"link 0:2:0 zero", 0}, {"link 0:2:0 none", 0}, {"link 0:2:0 stuck 0x0000F0 1", 0x5555F5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    auto api = MakeRunningCards(1);
    ASSERT_TRUE(api->Describe(c.line));
    EXPECT_EQ(SendOver(*api, kRoutes[0], 4, 0x555555), c.expected);
    // Route 1 leaves block 2 by port 1 and keeps its word under every case.
    EXPECT_EQ(SendOver(*api, kRoutes[1], 4, 0x555555), 0x555555u);
  }
}

TEST(FennWiring, AChipInResetMovesNoWord) {
  auto api = MakeRunningCards(1);
  // Holding reset with argument 1 stops route 10, between devices 5 and 6 on Z80 1. Route 8,
  // between devices 3 and 4 on Z80 0, still moves its word.
  ASSERT_EQ(api->HoldChipReset(0, 1), 0);
  EXPECT_EQ(SendOver(*api, kRoutes[10], 3, 0x555555), 0u);
  EXPECT_EQ(SendOver(*api, kRoutes[8], 3, 0x555555), 0x555555u);
}

}  // namespace
