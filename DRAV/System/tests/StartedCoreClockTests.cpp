// The word clock and the I/O cards of a started core on the simulated backplane (a
// clock card, an analog input, an analog output and two AES cards): lock at 48 kHz after
// start-up, a change to AES card 1 at double speed as a user interface sees it, and a unit
// input on the analog input card reaching the card mixer on that card's bus.
#include "DRAV/Mixer/cCMIXmaps.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"
#include "uisupport/cDRAVuserInterface.h"

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr u32 kWaitMs = 20000;

// Writes one line per clock notification.
class cClockWatcher final : public cDRAVuserInterface {
 public:
  explicit cClockWatcher(iDRAVcommandInterface* core) : cDRAVuserInterface(core) {}
  ~cClockWatcher() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return ERRVAL_OK; }
  int LocalPrintf(const char*, ...) override { return 0; }
  void SignalWordclockSource(WORD_CLOCK_SOURCE source, u8 flag) override {
    mAdd("source " + std::to_string(source) + " " + std::to_string(flag));
  }
  void SignalSampleRate(SAMPLE_RATE rate) override { mAdd("rate " + std::to_string(rate)); }
  void SignalLock(u8 locked) override { mAdd("lock " + std::to_string(locked)); }

  // Waits until the lines end with these; false after kWaitMs.
  bool WaitForEnding(const std::vector<std::string>& ending) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mChanged.wait_for(lock, std::chrono::milliseconds(kWaitMs), [&] {
      return mLines.size() >= ending.size() &&
             std::equal(ending.begin(), ending.end(), mLines.end() - static_cast<long>(ending.size()));
    });
  }

 private:
  void mAdd(std::string line) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(std::move(line));
    mChanged.notify_all();
  }
  std::mutex mMutex;
  std::condition_variable mChanged;
  std::vector<std::string> mLines;
};

class StartedCoreClockTest : public DRAVTest {
 protected:
  cDRAV* Start() {
    cDRAV* drav = MakeCore(1);
    mCard->SetSlotId(4, 0x33);  // a second AES card
    mCard->SetJitterFree(true);
    EXPECT_EQ(drav->Startup(), 0);
    return drav;
  }
  ERRVAL Send(cDRAV* drav, cCommand* command) {
    void* done = CreateCorvathEvent();
    ERRVAL result = ERRVAL_UNDEFINED;
    if (drav->QueueCommand(command, done, 2) && WaitForCorvathEvent(done, kWaitMs))
      result = command->result;
    DeleteCorvathEvent(done);
    return result;
  }
};

TEST_F(StartedCoreClockTest, LocksAt48kAndSwitchesToAESCard1AtDoubleSpeed) {
  cDRAV* drav = Start();
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  ASSERT_EQ(database->InputCardCount(), 3u);  // analog input, AES 1, AES 2
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!(database->CurrentLockStatus() && database->CurrentSampleRate() == 48000)) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "lock at 48 kHz after start-up";
    std::this_thread::yield();
  }
  cClockWatcher ui(drav);
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  mCard->SetWordclockPeriod(0, 416);
  cSetWordclockSourceCommand clock(WORD_CLOCK_AES_CARD_1, true);
  ASSERT_EQ(Send(drav, &clock), 0);
  EXPECT_TRUE(ui.WaitForEnding({"source 3 1", "rate 96000", "lock 1"}));
  EXPECT_EQ(database->CurrentSampleRate(), 96000u);
  EXPECT_EQ(database->CurrentWordclockSource(), WORD_CLOCK_AES_CARD_1);
}

TEST_F(StartedCoreClockTest, AnInputOnTheAnalogInputCardReachesTheCardMixerOnItsBus) {
  cDRAV* drav = Start();
  mCard->ClearCalls();
  UNIT_INPUT_REQUEST inputs{};
  for (u32 i = 0; i < UNIT_CHANNEL_COUNT; ++i) {
    inputs.cardPosition[i] = 7;  // no card
    inputs.channel[i] = i;
  }
  inputs.cardPosition[0] = 0;  // the analog input card, the unit's first choice
  inputs.channel[0] = 3;
  cUnitSelectInputCommand select(0, inputs, false);
  ASSERT_EQ(Send(drav, &select), 0);
  UNIT_INPUT_REQUEST shown{};
  ASSERT_EQ(drav->GetSystemDatabase()->CurrentUnitInputs(0, &shown), 0);
  EXPECT_EQ(shown.cardIdentifier[0], static_cast<u32>(IO_CARD_ANALOG_IN_1));
  // The card's block-0 map takes entry 0 of the unit's input map (code 128) at the analog
  // input card's bus (5), channel 3.
  u32 position = 0;
  ASSERT_EQ(cCMIXmaps::BusPosition(5, 3, &position), 0);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (mCard->CmixMap(0, 0)[position] != 128) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the input map reaches block 0";
    std::this_thread::yield();
  }
}

}  // namespace
