// User interfaces attached to a started core with simulated cards: attach and detach,
// the order of notifications, the broadcasts with the values they store first, meters,
// and the core going away while user interfaces still use it.
#include "DRAV/System/UnitMeters.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/System/tests/RecordingUserInterface.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Enums.h"
#include "platform/enums/Errval.h"

#include <array>
#include <atomic>
#include <latch>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace {
class NotificationTest : public DRAVTest {
 protected:
  cDRAV* StartCore(u32 cards = 3) {
    cDRAV* drav = MakeCore(cards);
    EXPECT_EQ(drav->Startup(), 0);
    return drav;
  }
  std::unique_ptr<cRecordingUserInterface> Connect(cDRAV* drav) {
    auto ui = std::make_unique<cRecordingUserInterface>(drav);
    EXPECT_TRUE(ui->ConnectToCommandProcessor());
    return ui;
  }
};

METER_BUFFER Meters(u32 status, s32 level0, u32 over0, s32 level7) {
  METER_BUFFER meters{};
  meters.statusCount = status;
  meters.channels[0] = {level0, over0};
  meters.channels[7] = {level7, 0};
  return meters;
}

void ExpectMeters(const METER_BUFFER& actual, const METER_BUFFER& expected) {
  EXPECT_EQ(actual.statusCount, expected.statusCount);
  for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) {
    EXPECT_EQ(actual.channels[i].level, expected.channels[i].level) << i;
    EXPECT_EQ(actual.channels[i].overCount, expected.channels[i].overCount) << i;
  }
}
}  // namespace

TEST_F(NotificationTest, AttachIsOncePerUserInterfaceAndDetachEndsDeliveryAndDatabase) {
  cDRAV* drav = StartCore();
  auto ui = Connect(drav);
  auto marker = Connect(drav);
  EXPECT_TRUE(drav->AttachUI(ui.get()));  // already attached: still one node
  EXPECT_EQ(ui->UnitCount(), 3u);

  drav->BroadcastText("one");
  ASSERT_TRUE(marker->WaitForLines(1));
  EXPECT_EQ(ui->Lines(), std::vector<std::string>{"text one"});

  EXPECT_TRUE(drav->DetachUI(ui.get()));
  EXPECT_FALSE(drav->DetachUI(ui.get()));
  EXPECT_EQ(ui->UnitCount(), 0u);  // the database is no longer reachable
  // Deliveries run in list order: once the marker has the text, the detached one had its turn.
  drav->BroadcastText("two");
  ASSERT_TRUE(marker->WaitForLines(2));
  EXPECT_EQ(ui->Lines(), std::vector<std::string>{"text one"});
}

TEST_F(NotificationTest, TwoUserInterfacesGetEveryNotificationInTheSameOrder) {
  cDRAV* drav = StartCore();
  auto first = Connect(drav);
  auto second = Connect(drav);
  constexpr u32 kSenders = 3, kTexts = 30;
  std::vector<std::thread> senders;
  for (u32 s = 0; s < kSenders; ++s)
    senders.emplace_back([drav, s] {
      for (u32 i = 0; i < kTexts; ++i)
        drav->BroadcastText((std::to_string(s) + "." + std::to_string(i)).c_str());
    });
  drav->StdoutServer("out");
  for (auto& sender : senders) sender.join();
  ASSERT_TRUE(second->WaitForLines(kSenders * kTexts + 1));
  EXPECT_EQ(first->Lines(), second->Lines());
  EXPECT_EQ(first->Lines().size(), kSenders * kTexts + 1);
}

TEST_F(NotificationTest, EachBroadcastReachesItsSignalAfterTheDatabaseHoldsTheValue) {
  cDRAV* drav = StartCore();
  auto ui = Connect(drav);
  drav->BroadcastJitter(true);
  drav->BroadcastRestore(true);
  drav->BroadcastRestore(false);
  drav->SetSampleRate(44100);
  drav->BroadcastText(nullptr);
  drav->BroadcastText(std::string(300, 'x').c_str());
  ASSERT_TRUE(ui->WaitForLines(6));
  const std::vector<std::string> expected = {
      "jitter 1 db 1", "restore 1", "restore 0", "rate 44100 db 44100", "text ",
      "text " + std::string(256, 'x')};
  EXPECT_EQ(ui->Lines(), expected);
}

TEST_F(NotificationTest, ADSPfaultIsSentAsFaultAndAsTextAndLoggedVerbatim) {
  cDRAV* drav = StartCore();
  auto ui = Connect(drav);
  std::string text = "50% of Z80 ";
  while (text.size() < 300) text += "0123456789";
  const std::string cut = text.substr(0, 110);

  drav->BroadcastDSPfault(1, 0, 1, ERRVAL_FENNOC_INIT, text.c_str());
  ASSERT_TRUE(ui->WaitForLines(2));
  const std::vector<std::string> lines = ui->Lines();
  EXPECT_EQ(lines[0], "fault 1 0 1 " + std::to_string(ERRVAL_FENNOC_INIT));
  EXPECT_LT(ui->faultText.size(), 128u);
  // The uptime is whatever the process has run so far: hours, minutes and seconds.
  const std::regex uptime("^\\d+:\\d\\d:\\d\\d");
  const std::string faultPrefix = cut + "::Uptime ";
  EXPECT_EQ(ui->faultText.rfind(faultPrefix, 0), 0u) << ui->faultText;
  EXPECT_TRUE(std::regex_search(ui->faultText.substr(faultPrefix.size()), uptime)) << ui->faultText;

  const std::string body = std::string("\n  ") + FindErrvalString(ERRVAL_FENNOC_INIT) + "\n  " + cut;
  const std::string textPrefix = "text DSP FAULT:: U:1 Z:0 L:1 T:";
  EXPECT_EQ(lines[1].rfind(textPrefix, 0), 0u) << lines[1];
  EXPECT_TRUE(std::regex_search(lines[1].substr(textPrefix.size()), uptime)) << lines[1];
  EXPECT_EQ(lines[1].substr(lines[1].size() - body.size()), body);
  EXPECT_NE(ReadLog().find(cut), std::string::npos);
}

TEST_F(NotificationTest, MetersAccumulateUntilFetchedAndAreReplacedAfterAFetch) {
  cDRAV* drav = StartCore();
  auto fetching = Connect(drav);
  auto idle = Connect(drav);
  const METER_BUFFER passes[] = {Meters(1, 10, 0, 3), Meters(0, 29, 1, 7), Meters(1, 28, 1, 1)};
  for (const METER_BUFFER& pass : passes) drav->SendMetersToUIs(2, &pass);

  METER_BUFFER fetched{};
  ASSERT_TRUE(fetching->FetchMeters(2, &fetched));
  ExpectMeters(fetched, Meters(2, 29, 2, 7));
  // Nothing new: the same record again.
  METER_BUFFER again{};
  ASSERT_TRUE(fetching->FetchMeters(2, &again));
  ExpectMeters(again, fetched);
  // Another unit's record is untouched.
  ASSERT_TRUE(fetching->FetchMeters(0, &again));
  ExpectMeters(again, METER_BUFFER{});

  // After a fetch the next pass replaces the copy; the idle one keeps accumulating.
  drav->SendMetersToUIs(2, &passes[0]);
  drav->SendMetersToUIs(MAX_DSP_UNITS, &passes[1]);  // no such unit: ignored
  ASSERT_TRUE(fetching->FetchMeters(2, &fetched));
  ExpectMeters(fetched, passes[0]);
  ASSERT_TRUE(idle->FetchMeters(2, &fetched));
  ExpectMeters(fetched, Meters(3, 29, 2, 7));
}

// A user interface attached to a started core sends commands, receives the notifications
// they cause and reads meters that follow the simulated card's periodic data (handed in
// here as the unit's periodic pass does).
TEST_F(NotificationTest, AUserInterfaceSendsCommandsAndSeesNotificationsAndCardMeters) {
  cDRAV* drav = StartCore(1);
  auto ui = Connect(drav);
  EXPECT_EQ(ui->SetSystemMute(true), 0);
  ASSERT_TRUE(ui->WaitForLines(1));
  EXPECT_EQ(ui->Lines()[0], "system mute 1");
  EXPECT_TRUE(ui->CurrentSystemMute());

  auto cardPass = [&](u8 level0, u8 level7, u8 status) {
    FennPeriodicRecord record{};
    record[0] = level0;
    record[7] = level7;
    record[45] = record[46] = status;
    mCard->SetPeriodicData(0, record);
    std::array<u8, FENN_PERIODIC_BYTES> data{};
    ASSERT_EQ(mCard->GetPeriodicData(0, data.data()), 0);
    METER_BUFFER meters{};
    BuildUnitMeters(data.data(), &meters);
    drav->SendMetersToUIs(0, &meters);
  };
  cardPass(255, 100, 1);
  cardPass(60, 2, 0);
  METER_BUFFER fetched{};
  ASSERT_TRUE(ui->FetchMeters(0, &fetched));
  ExpectMeters(fetched, Meters(1, 29, 1, 14));
  cardPass(60, 2, 0);
  ASSERT_TRUE(ui->FetchMeters(0, &fetched));
  ExpectMeters(fetched, Meters(0, 10, 0, 2));
}

TEST_F(NotificationTest, DeletingTheCoreDetachesEveryUserInterfaceFirst) {
  cDRAV* drav = StartCore();
  auto first = Connect(drav);
  auto second = Connect(drav);
  drav->DeleteDRAV();
  for (auto* ui : {first.get(), second.get()}) {
    EXPECT_EQ(ui->Lines(), std::vector<std::string>{"detached"});
    EXPECT_FALSE(ui->GetConnectionStatus());
    EXPECT_EQ(ui->UnitCount(), 0u);
    EXPECT_EQ(ui->SetSystemMute(false), ERRVAL_DRAV_UNAVAILABLE);
    METER_BUFFER meters{};
    EXPECT_FALSE(ui->FetchMeters(0, &meters));
  }
  // Destroying them now does not reach the freed core.
  first.reset();
  second.reset();
}

// A user interface's detach waits for its calls in flight; a call that is waiting for the
// broadcast mutex (a text it broadcasts) must be able to end meanwhile.
TEST_F(NotificationTest, TheCoreDetachesWithoutHoldingTheBroadcastMutex) {
  cDRAV* drav = StartCore();
  auto ui = Connect(drav);
  void* delivered = CreateCorvathEvent();
  std::thread inFlight;
  ui->onDetach = [&] {
    inFlight = std::thread([&] {
      drav->BroadcastText("in flight");
      SetCorvathEvent(delivered);
    });
    EXPECT_TRUE(WaitForCorvathEvent(delivered, 10000));
  };
  drav->DeleteDRAV();
  inFlight.join();
  EXPECT_EQ(ui->Lines(), std::vector<std::string>{"detached"});
  DeleteCorvathEvent(delivered);
}

// A user interface destroyed on another thread while the core is detaching it (the core
// has taken it off its list already, so its DetachUI is refused) is freed only after the
// core's DetachFromDRAV of it has ended. The core's side gives the destruction a fifth of
// a second to end too early; the address sanitizer reports the freed object's later use.
TEST_F(NotificationTest, AUserInterfaceDestroyedWhileTheCoreDetachesItOutlivesTheDetach) {
  cDRAV* drav = StartCore(1);
  auto ui = Connect(drav);
  void* destroyed = CreateCorvathEvent();
  std::atomic<bool> destroyedDuringDetach{false};
  std::thread destroyer;
  ui->onDetach = [&] {
    destroyer = std::thread([&] {
      ui.reset();
      SetCorvathEvent(destroyed);
    });
    destroyedDuringDetach = WaitForCorvathEvent(destroyed, 200);
  };
  drav->DeleteDRAV();
  destroyer.join();
  EXPECT_FALSE(destroyedDuringDetach.load());
  EXPECT_EQ(ui, nullptr);
  DeleteCorvathEvent(destroyed);
}

// Disconnecting one user interface and destroying another race the core's deletion, in
// whatever order the threads meet: nothing is used after it is freed (the sanitizers
// watch) and the user interface that stays ends disconnected from the core.
TEST_F(NotificationTest, DisconnectAndDestructionRaceTheCoresDeletion) {
  constexpr u32 kRounds = 20;
  for (u32 round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    cDRAV* drav = StartCore(1);
    auto kept = Connect(drav);
    auto destroyed = Connect(drav);
    std::latch start(3);
    std::thread disconnecter([&] {
      start.arrive_and_wait();
      kept->DisconnectFromCommandProcessor();
    });
    std::thread destroyer([&] {
      start.arrive_and_wait();
      destroyed.reset();
    });
    start.arrive_and_wait();
    drav->DeleteDRAV();
    disconnecter.join();
    destroyer.join();
    EXPECT_FALSE(kept->GetConnectionStatus());
    EXPECT_EQ(kept->UnitCount(), 0u);
  }
}
