// A user interface attached to a started core with simulated cards.
#include <gtest/gtest.h>

#include "DRAV/System/tests/DRAVTestFixture.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Enums.h"
#include "platform/enums/Errval.h"
#include "uisupport/cDRAVuserInterface.h"

namespace {

// Signals an event when the notifications under test arrive on the core's thread.
class cWaitingUserInterface final : public cDRAVuserInterface {
 public:
  explicit cWaitingUserInterface(iDRAVcommandInterface* core)
      : cDRAVuserInterface(core),
        systemMute(CreateCorvathEvent()),
        text(CreateCorvathEvent()),
        firstMachineGlobalIO(CreateCorvathEvent()) {}
  ~cWaitingUserInterface() override {
    DisconnectFromCommandProcessor();
    DeleteCorvathEvent(systemMute);
    DeleteCorvathEvent(text);
    DeleteCorvathEvent(firstMachineGlobalIO);
  }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
  void SignalSystemMute(u8 mute) override {
    mutedByCore = mute;
    SetCorvathEvent(systemMute);
  }
  void SignalTextMessage(const char* message) override {
    lastText = message;
    SetCorvathEvent(text);
  }

  void SignalGlobalIO(DSP_UNIT_ID unit, u32 partition, u8) override {
    if (unit == 0 && partition == 0) SetCorvathEvent(firstMachineGlobalIO);
  }

  void* systemMute;
  void* text;
  void* firstMachineGlobalIO;
  u8 mutedByCore = 0;
  std::string lastText;
};

class CoreIntegrationTest : public DRAVTest {};

TEST_F(CoreIntegrationTest, CommandsNotificationsAndDatabaseReachTheUserInterface) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  cWaitingUserInterface ui(drav);
  ASSERT_EQ(0, ui.Startup());
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  EXPECT_EQ(0, ui.GetRunnableStatus());
  EXPECT_EQ(1u, ui.UnitCount());
  EXPECT_EQ(4u, ui.VersionMajor());

  EXPECT_EQ(0, ui.SetSystemMute(true));
  ASSERT_TRUE(WaitForCorvathEvent(ui.systemMute, 10000));
  EXPECT_EQ(1, ui.mutedByCore);
  EXPECT_TRUE(ui.CurrentSystemMute());

  ui.BroadcastText("hello");
  ASSERT_TRUE(WaitForCorvathEvent(ui.text, 10000));
  EXPECT_EQ("hello", ui.lastText);

  // An unknown partition is refused before anything is sent.
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.LoadProgram(0, 3, 1, 1, REGISTER_USER));

  // The core going away detaches the user interface: it answers 22 and its defaults.
  drav->DeleteDRAV();
  EXPECT_FALSE(ui.GetConnectionStatus());
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, ui.SetSystemMute(false));
  EXPECT_EQ(0u, ui.UnitCount());
}

// The partition mute record and its executor agree on the byte order: an unmute request
// really unmutes the machine.
TEST_F(CoreIntegrationTest, APartitionIsMutedAndUnmutedThroughTheUserInterface) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  cWaitingUserInterface ui(drav);
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  ASSERT_EQ(0, ui.PartitionUnit(0, 1));
  // The unit partitions in the background and restores each machine's stored mute, then
  // its globals: once the first machine's globals are announced, its mute is restored.
  ASSERT_TRUE(WaitForCorvathEvent(ui.firstMachineGlobalIO, 20000));
  ASSERT_EQ(2u, ui.CurrentPartitionCount(0));
  EXPECT_EQ(0, ui.SetPartitionMute(0, 0, true));
  EXPECT_TRUE(ui.CurrentPartitionMute(0, 0));
  EXPECT_EQ(0, ui.SetPartitionMute(0, 0, false));
  EXPECT_FALSE(ui.CurrentPartitionMute(0, 0));
}

TEST_F(CoreIntegrationTest, ACommandBeforeConnectingIsRefusedAndLoggedOnce) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  cWaitingUserInterface ui(drav);
  const std::string line = std::string(": ") + FindErrvalString(ERRVAL_DRAV_UNAVAILABLE) + "::Uptime";
  const std::string before = ReadLog();
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, ui.FormatFloppy());
  const std::string after = ReadLog();
  auto count = [&](const std::string& log) {
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(count(before) + 1, count(after));
}

}  // namespace
