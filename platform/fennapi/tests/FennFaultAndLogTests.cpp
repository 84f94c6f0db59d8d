// Injected faults, the call log, the factory and the Z80 execution seam.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/enums/Errval.h"
#include "platform/fennapi/FennAPIFactory.h"
#include "platform/fennapi/tests/FennTestSupport.h"

namespace {

// Makes the given number of calls on one card and returns their results in order.
std::vector<ERRVAL> RunBootDiagnosticsTimes(cFennAPI& api, u32 card, int times) {
  std::vector<ERRVAL> results;
  for (int i = 0; i < times; ++i) results.push_back(api.RunBootDiagnostics(card));
  return results;
}

TEST(FennFaults, NthCallAlwaysAndNextCalls) {
  constexpr ERRVAL T = ERRVAL_FENNOC_COMMAND_TIMEOUT;
  struct Case {
    const char* name;
    FennFaultMode mode;
    u32 count;
    std::vector<ERRVAL> expected;
  };
  // OnNthCall fails only the count-th call. NextCalls fails the next count calls. Always ignores
  // count, given here as 0.
  const std::vector<Case> cases = {
      {"third call", FennFaultMode::OnNthCall, 3, {0, 0, T, 0, 0}},
      {"always", FennFaultMode::Always, 0, {T, T, T, T, T}},
      {"next two", FennFaultMode::NextCalls, 2, {T, T, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    auto api = MakeRunningCards(2);
    api->InjectFault({FennOp::RunBootDiagnostics, 1, c.mode, c.count, T});
    EXPECT_EQ(RunBootDiagnosticsTimes(*api, 1, 5), c.expected) << c.name;
    // Another card and another operation are not affected.
    EXPECT_EQ(RunBootDiagnosticsTimes(*api, 0, 3), (std::vector<ERRVAL>{0, 0, 0})) << c.name;
    EXPECT_EQ(api->InitAudioKernel(1), 0) << c.name;
  }
}

TEST(FennFaults, AFailedCallChangesNothingAndIsLogged) {
  auto api = MakeRunningCards(1, WithCallLog());
  // A card of -1 matches the card-0 write here. The returned id is what RemoveFault takes.
  const u32 id = api->InjectFault({FennOp::WriteCardMemory, -1, FennFaultMode::Always, 0, ERRVAL_FENNOC_QUEUE_FULL});
  EXPECT_EQ(api->WriteCardMemory(0, 0, 0x10, 5), ERRVAL_FENNOC_QUEUE_FULL);
  EXPECT_EQ(api->CardWord(0, 0, 0x10), 0u);
  api->RemoveFault(id);
  EXPECT_EQ(api->WriteCardMemory(0, 0, 0x10, 5), 0);
  EXPECT_EQ(api->CardWord(0, 0, 0x10), 5u);
  const auto calls = api->Calls();
  // The log holds Init plus the failed write and the good write.
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[1].result, ERRVAL_FENNOC_QUEUE_FULL);
  EXPECT_EQ(calls[2].result, 0);
}

TEST(FennFaults, InitCanFail) {
  cFennAPI api(nullptr, 1);
  api.InjectFault({FennOp::Init, -1, FennFaultMode::NextCalls, 1, ERRVAL_UNDEFINED});
  EXPECT_EQ(api.Init(), ERRVAL_UNDEFINED);
  EXPECT_FALSE(api.Initialised());
  EXPECT_EQ(api.Init(), 0);
}

TEST(FennCallLog, RecordsWhatWasWrittenInOrder) {
  auto api = MakeRunningCards(1, WithCallLog());
  // Clearing drops the Init entry, so the calls below start at index 0.
  api->ClearCalls();
  const u8 bytes[4] = {9, 8, 7, 6};
  api->WriteZ80Memory(0, 1, 1, 0xE008, 4, bytes);
  api->WriteCMIXRegister(0, 2, 126, 12, 200);
  api->WriteMixerCoefficient(0, 0, 3, 5, 0.25);
  api->GetAlgLineCount();
  u32 value = 0;
  api->ReadCardMemory(0, 1, 1, &value);
  const auto calls = api->Calls();
  ASSERT_EQ(calls.size(), 5u);
  EXPECT_EQ(calls[0].op, FennOp::WriteZ80Memory);
  EXPECT_EQ(calls[0].card, 0);
  // The card is kept apart from args; data holds the bytes written.
  EXPECT_EQ(calls[0].args, (std::vector<s64>{1, 1, 0xE008, 4}));
  EXPECT_EQ(calls[0].data, (std::vector<u8>{9, 8, 7, 6}));
  EXPECT_EQ(calls[1].args, (std::vector<s64>{2, 126, 12, 200}));
  EXPECT_EQ(calls[2].gain, 0.25);
  // GetAlgLineCount names no card, so it is logged with -1.
  EXPECT_EQ(calls[3].card, -1);
  // For a read, the value read is logged as the last argument.
  EXPECT_EQ(calls[4].args, (std::vector<s64>{1, 1, 0}));  // space, address, value read
  EXPECT_STREQ(FennOpName(calls[4].op), "ReadCardMemory");
  api->ClearCalls();
  EXPECT_TRUE(api->Calls().empty());
}

TEST(FennCallLog, KeepsOnlyTheNewestEntries) {
  FennSetup setup;
  setup.callLogCapacity = 3;
  auto api = MakeRunningCards(1, setup);
  // Five writes with a capacity of 3 leave the writes to addresses 2, 3 and 4, and args[1] holds
  // the address.
  for (u32 i = 0; i < 5; ++i) api->WriteCardMemory(0, 0, i, i);
  const auto calls = api->Calls();
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].args[1], 2);
  EXPECT_EQ(calls[2].args[1], 4);
}

// A card made as the host makes it keeps no log; a test switches it on, from then on.
TEST(FennCallLog, IsKeptOnlyOnceATestSwitchesItOn) {
  auto api = CreateFennAPI(nullptr, 1);
  ASSERT_EQ(api->Init(), 0);
  api->WriteCardMemory(0, 0, 1, 1);
  // While the log is off, Calls throws rather than returning an empty list.
  EXPECT_THROW(api->Calls(), std::logic_error);
  api->KeepCalls();
  EXPECT_TRUE(api->Calls().empty()) << "nothing was kept while the log was off";
  api->WriteCardMemory(0, 0, 2, 2);
  ASSERT_EQ(api->Calls().size(), 1u);
  EXPECT_EQ(api->Calls()[0].args, (std::vector<s64>{0, 2, 2}));
  // KeepCalls(0) switches the log off again, and Calls throws once more.
  api->KeepCalls(0);
  EXPECT_THROW(api->Calls(), std::logic_error);
}

TEST(FennFactory, TestsCanReplaceTheFactory) {
  auto plain = CreateFennAPI(nullptr, 2);
  ASSERT_EQ(plain->Init(), 0);
  _fennconfig_ config{};
  ASSERT_EQ(plain->GetConfiguration(&config), 0);
  EXPECT_EQ(config.unitCount, 2);

  cFennAPI* made = nullptr;
  // The factory receives the card count given to CreateFennAPI, which is 3 here, and fills every
  // slot from 1 on with 0xF0.
  SetFennAPIFactory([&](FENN_PRINTF print, u32 cardCount) {
    FennSetup setup;
    setup.cardCount = cardCount;
    setup.slotIds = {0x02, 0xF0, 0xF0, 0xF0, 0xF0};
    auto api = std::make_unique<cFennAPI>(print, setup);
    made = api.get();
    return api;
  });
  auto replaced = CreateFennAPI(nullptr, 3);
  // Passing null restores the default factory, which is why the last line reads 0x33 again for
  // slot 1.
  SetFennAPIFactory(nullptr);
  EXPECT_EQ(replaced.get(), made);
  EXPECT_EQ(replaced->SlotId(1), FENN_EMPTY_SLOT_ID);
  EXPECT_EQ(CreateFennAPI(nullptr, 1)->SlotId(1), 0x33);
}

// Stands in for the Z80 emulator: records what the card asks of it.
class cRecordingEngine : public iZ80Engine {
 public:
  explicit cRecordingEngine(iZ80Bus& bus) : mBus(bus) {}
  void Start(u16 address) override { starts.push_back(address); }
  void Run(u32 instructions) override {
    executed += instructions;
    // Writes 1 at 0x07FF through the card's bus on every Run. After the runs, the test expects
    // HostStatus to report Z80 1.
    mBus.WriteByte(0x07FF, 1);  // as a program signalling the 56k would
  }
  std::vector<u16> starts;
  u32 executed = 0;

 private:
  iZ80Bus& mBus;
};

TEST(FennZ80Seam, ReleasedZ80sRunAFixedShareOfEachCardCall) {
  std::vector<cRecordingEngine*> engines;
  FennSetup setup;
  // Each card call gives every running Z80 a share of 50 instructions.
  setup.z80InstructionsPerCall = 50;
  setup.z80Engine = [&](iZ80Bus& bus) {
    auto engine = std::make_unique<cRecordingEngine>(bus);
    engines.push_back(engine.get());
    return engine;
  };
  auto api = MakeRunningCards(1, setup);
  // An engine is made for every Z80 of every possible card, even with only one card running.
  ASSERT_EQ(engines.size(), FENN_MAX_CARDS * FENN_Z80_COUNT);
  cRecordingEngine& z80 = *engines[1];  // card 0, Z80 1
  api->RunBootDiagnostics(0);
  EXPECT_EQ(z80.executed, 0u);  // the standard code runs no Z80 code
  api->HoldZ80Reset(0, 1);
  api->WriteCardMemory(0, 0, FENN_DPRAM_WINDOW_Z80_1, 0x76);  // a program of its own in the DPRAM
  api->ReleaseZ80Reset(0, 1);
  api->DownloadCode(0);
  api->StartZ80Program(0, 1, 0x4020, 0, 0, 0);
  api->RunBootDiagnostics(0);
  // The release starts Z80 1 at 0x0000, and StartZ80Program starts it again at 0x4020.
  EXPECT_EQ(z80.starts, (std::vector<u16>{0x0000, 0x4020}));
  // 150 is three shares of 50.
  EXPECT_EQ(z80.executed, 150u);  // release, then start and one more call (the download stops it)
  EXPECT_EQ(engines[0]->executed, 0u);
  EXPECT_EQ(api->HostStatus(0), FENN_HOST_STATUS_Z80_1);
  api->HoldZ80Reset(0, 1);
  // Held in reset, Z80 1 executes nothing, so the count stays at 150.
  api->RunBootDiagnostics(0);
  EXPECT_EQ(z80.executed, 150u);
}

}  // namespace
