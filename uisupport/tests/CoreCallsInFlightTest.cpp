// Calls into the core against the core's own threads: a notification delivered while the
// user interface calls the core, and the core going away while a call is inside it.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "DRAV/interface/SystemCommands.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "tests/core_fake/FakeCore.h"
#include "uisupport/cSharedCommand.h"
#include "uisupport/tests/MockSystemDatabase.h"
#include "uisupport/tests/TestUserInterface.h"

namespace {

// Long enough for any thread that is free to run to finish what it is doing.
constexpr u32 kBoundMs = 5000;
// How long a call stays inside the core for a deletion that must wait for it.
constexpr u32 kInsideMs = 200;

// A fake core with a broadcast mutex around every delivery, as the real one has.
class BroadcastingCore : public FakeCore {
 public:
  BroadcastingCore() : broadcastMutex(CreateCorvathMutex()), textInCore(CreateCorvathEvent()) {}
  ~BroadcastingCore() {
    DeleteCorvathMutex(broadcastMutex);
    DeleteCorvathEvent(textInCore);
  }
  void BroadcastText(const char* text) override {
    SetCorvathEvent(textInCore);
    // Bounded, so a lock-order deadlock ends and shows as a failure.
    if (!WaitForCorvathMutex(broadcastMutex, kBoundMs)) {
      broadcastTimedOut = true;
      return;
    }
    cAsynchronousDatabaseResponse response(RESPONSE_TEXT_MESSAGE);
    response.SetText(0, text, RESPONSE_PAYLOAD_SIZE);
    for (iDRAVuserInterface* ui : attached) ui->DatabaseResponseHandler(&response);
    ReleaseCorvathMutex(broadcastMutex);
  }

  void* broadcastMutex;
  void* textInCore;
  std::vector<iDRAVuserInterface*> attached;
  std::atomic<bool> broadcastTimedOut{false};
};

TEST(CoreCallsInFlight, TextBroadcastWhileTheCoreDeliversANotification) {
  BroadcastingCore core;
  TestUserInterface ui(&core);
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  core.attached.push_back(&ui);

  void* holding = CreateCorvathEvent();
  // A core thread holds the broadcast mutex and delivers a notification while the user
  // interface's text is on its way into the core.
  std::thread deliverer([&] {
    bool held = WaitForCorvathMutex(core.broadcastMutex, kBoundMs);
    EXPECT_TRUE(held);
    SetCorvathEvent(holding);
    EXPECT_TRUE(WaitForCorvathEvent(core.textInCore, kBoundMs));
    cAsynchronousDatabaseResponse mute(RESPONSE_SYSTEM_MUTE);
    mute.SetByte(0, 1);
    ui.DatabaseResponseHandler(&mute);
    if (held) ReleaseCorvathMutex(core.broadcastMutex);
  });
  EXPECT_TRUE(WaitForCorvathEvent(holding, kBoundMs));
  ui.BroadcastText("hello");
  deliverer.join();
  DeleteCorvathEvent(holding);

  EXPECT_FALSE(core.broadcastTimedOut.load());
  EXPECT_THAT(ui.calls, ::testing::ElementsAre("SystemMute 1", "Text hello"));
}

// A fake core that holds one chosen call inside it while another thread deletes the core.
class GatedCore : public FakeCore {
 public:
  enum class Call { CreateTag, QueueCommand, BroadcastText, FetchTimecode, RunnableStatus,
                    DatabaseRead, DetachUI };

  GatedCore() : entered(CreateCorvathEvent()), deletedEvent(CreateCorvathEvent()) {
    database = &db;
    ON_CALL(db, UnitCount()).WillByDefault([this] {
      Pass(Call::DatabaseRead);
      return 1u;
    });
  }
  ~GatedCore() {
    DeleteCorvathEvent(entered);
    DeleteCorvathEvent(deletedEvent);
  }

  // The gated call signals that it is inside, then stays there until the core is deleted
  // (at most kInsideMs) and records whether the deletion finished under it.
  void Pass(Call call) {
    if (call != gated || !armed.exchange(false)) return;
    SetCorvathEvent(entered);
    WaitForCorvathEvent(deletedEvent, kInsideMs);
    if (gone) usedAfterDelete = true;
  }

  void DeleteDRAV() override {
    FakeCore::DeleteDRAV();
    gone = true;
    SetCorvathEvent(deletedEvent);
  }
  u32 CreateTag() override {
    Pass(Call::CreateTag);
    return FakeCore::CreateTag();
  }
  bool QueueCommand(cCommand* command, void* event, u32 tag) override {
    Pass(Call::QueueCommand);
    return FakeCore::QueueCommand(command, event, tag);
  }
  void BroadcastText(const char* text) override {
    Pass(Call::BroadcastText);
    FakeCore::BroadcastText(text);
  }
  bool FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) override {
    Pass(Call::FetchTimecode);
    return FakeCore::FetchTimecode(time, rate);
  }
  ERRVAL GetRunnableStatus() override {
    Pass(Call::RunnableStatus);
    return FakeCore::GetRunnableStatus();
  }
  bool DetachUI(iDRAVuserInterface* ui) override {
    Pass(Call::DetachUI);
    return FakeCore::DetachUI(ui);
  }

  ::testing::NiceMock<MockSystemDatabase> db;
  Call gated = Call::CreateTag;
  std::atomic<bool> armed{false};
  void* entered;
  void* deletedEvent;
  std::atomic<bool> gone{false};
  std::atomic<bool> usedAfterDelete{false};
};

// Deleting the core detaches the user interface; the deletion must not end while a call
// of the user interface is still inside the core or its database.
TEST(CoreCallsInFlight, DeletingTheCoreWaitsForTheCallInsideIt) {
  using Call = GatedCore::Call;
  struct Case {
    const char* name;
    Call gated;
    bool connectFirst;
    std::function<void(TestUserInterface&)> call;
  };
  const Case cases[] = {
      {"ConnectToCommandProcessor", Call::CreateTag, false,
       [](TestUserInterface& ui) { ui.ConnectToCommandProcessor(); }},
      {"SendCommand", Call::QueueCommand, true,
       [](TestUserInterface& ui) { ui.SendCommand(cSharedCommand::Copy(cFormatFloppyCommand())); }},
      {"BroadcastText", Call::BroadcastText, true,
       [](TestUserInterface& ui) { ui.BroadcastText("text"); }},
      {"FetchTimecode", Call::FetchTimecode, true,
       [](TestUserInterface& ui) {
         TIMECODE_STATUS time;
         TIMECODE_RATE rate;
         ui.FetchTimecode(&time, &rate);
       }},
      {"GetRunnableStatus", Call::RunnableStatus, true,
       [](TestUserInterface& ui) { ui.GetRunnableStatus(); }},
      {"database accessor", Call::DatabaseRead, true,
       [](TestUserInterface& ui) { ui.UnitCount(); }},
      {"DisconnectFromCommandProcessor", Call::DetachUI, true,
       [](TestUserInterface& ui) { ui.DisconnectFromCommandProcessor(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GatedCore core;
    TestUserInterface ui(&core);
    if (c.connectFirst) {
      ASSERT_TRUE(ui.ConnectToCommandProcessor());
    }
    core.gated = c.gated;
    core.armed = true;

    std::thread caller([&] { c.call(ui); });
    EXPECT_TRUE(WaitForCorvathEvent(core.entered, kBoundMs));
    std::thread deleter([&] { core.DeleteDRAV(); });
    caller.join();
    deleter.join();

    EXPECT_FALSE(core.usedAfterDelete.load());
    EXPECT_FALSE(ui.GetConnectionStatus());
    EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, ui.GetRunnableStatus());
  }
}

}  // namespace
