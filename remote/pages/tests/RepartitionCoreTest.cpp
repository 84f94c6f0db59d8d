// The remote on a started core with three simulated cards, linked up with the test peer: the
// status line once the link-up is done, the captions of the lists that the pages create, and
// what the machine page and the Programs page show when a card is divided anew. The groups
// come from the core's own table of partition groups.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RemoteObjects.h"

namespace {

constexpr u32 kWaitMs = 20000;
constexpr u32 kCards = 3;
constexpr u16 kMachineLine = 1025;
constexpr u16 kMachineMarker = 1027;
constexpr u16 kParameterCaption = 1025;
constexpr u16 kPlacementCaption = 1026;
constexpr u16 kBankNote = 1027;  // the information line of a bank browser and a bank list
constexpr u16 kBrowserCursor = 1029;
const std::vector<u8> kDrawn{1, 0};  // part 1 of a command that carries only the draw flag
const char* const kNotConfigured = "NOTE: Device not configured!";
constexpr u16 kMarker = 4095;  // a fixed-screen command that nothing else sends

// The first normal-speed group that passes the test.
const PARTITION_GROUP_ROW* FindGroup(const std::function<bool(const PARTITION_GROUP_ROW&)>& fits) {
  for (u32 index = 0; const PARTITION_GROUP_ROW* row = GetPartitionGroupRow(false, index); ++index) {
    if (fits(*row)) return row;
  }
  return nullptr;
}

class RepartitionCoreTest : public PluginCoreTest {
 protected:
  void TearDown() override {
    remote.Close();
    PluginCoreTest::TearDown();
  }

  void Start() {
    mDrav = MakeCore(kCards);
    ASSERT_EQ(mDrav->Startup(), 0) << ReadLog();
    ASSERT_EQ(mDrav->RestorePowerupState(), 0);
    mDatabase = mDrav->GetSystemDatabase();
  }

  // The machines of every card, as the core counts them.
  u32 MachineCount() const {
    u32 count = 0;
    for (u32 unit = 0; unit < kCards; ++unit) count += mDatabase->CurrentPartitionCount(unit);
    return count;
  }

  bool Eventually(const std::function<bool()>& condition) { return remote.peer->WaitUntil(condition, kWaitMs); }
  // The peer has every record the bridge has sent so far: a marker command, which the remote
  // keeps as it keeps any command to its fixed screen, goes out behind them on their queue.
  bool CaughtUp() {
    const u8 none = 0;
    if (remote.bridge->LinkSender().SendObjectCommand(0, kMarker, 0, nullptr, 1, &none, 1, 0) != 0) return false;
    ++mMarkers;
    return Eventually([&] { return Sent(0, kMarker).size() == mMarkers; });
  }
  std::string Status() const { return remote.Status(); }

  // The machine number on a line of the machine page ("" for a cleared line).
  std::string LineNumber(u8 row) const {
    return remote.Text(OBJECT_MACHINE_LIST, kMachineLine, {row, 1});
  }
  // The texts (up to their first NUL) of every such command sent to an object, oldest first;
  // object 0 is the fixed screen.
  std::vector<std::string> Sent(u8 id, u16 command) const {
    std::vector<std::string> texts;
    remote.peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      std::vector<PEER_OBJECT_COMMAND> commands;
      if (id == 0) {
        commands = screen.FixedScreenCommands();
      } else if (const auto object = screen.Object(id)) {
        commands = object->commands;
      }
      for (const PEER_OBJECT_COMMAND& sent : commands) {
        if (sent.command != command) continue;
        texts.emplace_back(sent.part2.begin(), std::find(sent.part2.begin(), sent.part2.end(), 0));
      }
    });
    return texts;
  }
  size_t NotConfiguredNotes() const {
    size_t notes = 0;
    for (u8 id : {OBJECT_PROGRAM_BANK_BROWSER, OBJECT_PROGRAM_LIST}) {
      for (const std::string& text : Sent(id, kBankNote)) notes += text.rfind(kNotConfigured, 0) == 0;
    }
    return notes;
  }

  REMOTE_ON_CORE remote;
  size_t mMarkers = 0;
};

// The link-up selects the first machine after it has entered Program mode, so once everything
// it sent has arrived the status line names the machine, not the mode; the parameter list and
// both placements carry their captions.
TEST_F(RepartitionCoreTest, TheLinkUpEndsOnTheFirstMachineAndTheListsHaveTheirCaptions) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs));
  ASSERT_TRUE(Eventually([&] { return remote.Settled(); }));
  ASSERT_TRUE(CaughtUp());
  EXPECT_EQ(Status(), "Machine 1");

  EXPECT_EQ(remote.Text(OBJECT_PARAMETER_LIST, kParameterCaption, kDrawn), "ALGORITHM PARAMETERS");
  EXPECT_EQ(remote.Text(OBJECT_INPUT_PLACEMENT, kPlacementCaption, kDrawn), "INPUT PLACEMENT");
  EXPECT_EQ(remote.Text(OBJECT_OUTPUT_PLACEMENT, kPlacementCaption, kDrawn), "OUTPUT PLACEMENT");
  EXPECT_EQ(0, remote.bridge->Stop());
}

// A card that goes from two machines to one leaves the machine page one line shorter: the
// line of the machine that is gone is cleared, and the second marker is taken off.
TEST_F(RepartitionCoreTest, TheMachinePageClearsTheLineOfAMachineThatIsGone) {
  const PARTITION_GROUP_ROW* two = FindGroup([](const PARTITION_GROUP_ROW& row) { return row.machineCount == 2; });
  const PARTITION_GROUP_ROW* one = FindGroup([](const PARTITION_GROUP_ROW& row) { return row.machineCount == 1; });
  ASSERT_TRUE(two != nullptr && one != nullptr);
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Partition(two->id));
  const u32 before = MachineCount();
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs));
  ASSERT_TRUE(remote.Press(KEY_MACHINE));
  ASSERT_TRUE(Eventually([&] { return remote.Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {0, 1}) == "ALL"; }));
  ASSERT_TRUE(Eventually([&] { return LineNumber(static_cast<u8>(before - 1)) == std::to_string(before); }));
  const size_t markers = Sent(OBJECT_MACHINE_LIST, kMachineMarker).size();

  ASSERT_NO_FATAL_FAILURE(Partition(one->id));
  const u32 after = MachineCount();
  ASSERT_EQ(after, before - 1);
  EXPECT_TRUE(Eventually([&] {
    return LineNumber(static_cast<u8>(after)).empty() &&
           Sent(OBJECT_MACHINE_LIST, kMachineMarker).size() > markers;
  })) << LineNumber(static_cast<u8>(after));
  EXPECT_EQ(remote.Last(OBJECT_MACHINE_LIST, kMachineMarker), (std::vector<u8>{255, 0}));
  for (u32 row = 0; row < after; ++row) EXPECT_EQ(LineNumber(static_cast<u8>(row)), std::to_string(row + 1));
  remote.peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

// A card divided anew (its first machine keeps its type) still has a partition group: the
// Programs page shows no "not configured" notes and stays on the bank the user browsed to.
TEST_F(RepartitionCoreTest, TheProgramsPageKeepsTheBrowsedBankOverARepartition) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const PARTITION_GROUP_ROW* current = FindPartitionGroup(mDatabase->CurrentPartitionGroup(0), false);
  ASSERT_NE(current, nullptr);
  const u32 type = current->machines[0][MD_TYPE];
  const PARTITION_GROUP_ROW* other = FindGroup([&](const PARTITION_GROUP_ROW& row) {
    return row.id != current->id && row.machines[0][MD_TYPE] == type;
  });
  ASSERT_NE(other, nullptr);
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mDrav, kWaitMs, true));
  ASSERT_TRUE(Eventually([&] { return remote.Settled(); }));
  ASSERT_TRUE(CaughtUp());
  ASSERT_TRUE(Eventually([&] { return remote.TimerRunning(TIMER_MODE_SWITCH); }));
  ASSERT_TRUE(remote.peer->FireTimer(TIMER_MODE_SWITCH));
  ASSERT_TRUE(remote.Press(KEY_LAST_MODE));
  ASSERT_TRUE(Eventually([&] { return Status() == "Banks"; })) << Status();
  ASSERT_TRUE(remote.Press(KEY_NEXT));
  ASSERT_TRUE(Eventually([&] {
    return Status().rfind("02 - ", 0) == 0 && remote.TimerRunning(TIMER_PROGRAM_BROWSE);
  })) << Status();
  ASSERT_TRUE(remote.peer->FireTimer(TIMER_PROGRAM_BROWSE));
  const std::vector<u8> browsedRow{1, 0};
  ASSERT_EQ(remote.Last(OBJECT_PROGRAM_BANK_BROWSER, kBrowserCursor), browsedRow);
  const size_t notes = NotConfiguredNotes();
  const size_t lines = Sent(OBJECT_MACHINE_LIST, kMachineLine).size();

  ASSERT_NO_FATAL_FAILURE(Partition(other->id));
  // The machine list's refill and the machine change it posts have been handled.
  ASSERT_TRUE(Eventually([&] { return Sent(OBJECT_MACHINE_LIST, kMachineLine).size() > lines && remote.Settled(); }));
  ASSERT_TRUE(CaughtUp());
  EXPECT_EQ(NotConfiguredNotes(), notes);
  EXPECT_EQ(remote.Last(OBJECT_PROGRAM_BANK_BROWSER, kBrowserCursor), browsedRow);
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
