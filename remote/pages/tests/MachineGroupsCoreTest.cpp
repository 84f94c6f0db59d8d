// Every partition group of both speeds on a started core with three simulated cards, seen
// from the remote test peer: each card is divided by a group of the core's own table, each
// machine is made current with the held Control key and its digit, and the METERS page then
// labels exactly the unit inputs that machine takes, while the machine list and the status
// bar name the machine as the group's information block does.
#include "DRAV/Algorithm/tests/StartedCoreCommands.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"
#include "remote/link/FixedScreenCommands.h"
#include "remote/pages/tests/RemoteOnCore.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RemoteObjects.h"
#include "remote/widgets/cMeterWidget.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr u32 kWaitMs = 20000;
constexpr u32 kUnits = 3;
constexpr u8 kMetersTab = 2;
constexpr u16 kMeterLabel = 1025;
constexpr u16 kMachineLine = 1025;
constexpr u16 kMachineCaption = 1036;
constexpr size_t kMachineNameField = 104;  // field 7 of a machine line
constexpr u16 kSystemMuteMark = 1035;

// Counts each card's configuration changes as the core broadcasts them.
class cConfigurationWatcher final : public cDRAVuserInterface {
 public:
  explicit cConfigurationWatcher(iDRAVcommandInterface* core) : cDRAVuserInterface(core) {}
  ~cConfigurationWatcher() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return ERRVAL_OK; }
  int LocalPrintf(const char*, ...) override { return 0; }
  void SignalConfigurationChange(DSP_UNIT_ID unit) override {
    if (unit < kUnits) ++mChanges[unit];
  }
  u32 Changes(u32 unit) const { return mChanges[unit].load(); }

 private:
  std::array<std::atomic<u32>, kUnits> mChanges{};
};

class MachineGroupsCoreTest : public DRAVTest {
 protected:
  void TearDown() override {
    remote.Close();
    watcher.reset();
    DRAVTest::TearDown();
  }

  bool Eventually(const std::function<bool()>& condition) {
    return remote.peer->WaitUntil(condition, kWaitMs);
  }

  // Divides a card by a group of the current speed and waits until the core has told its
  // user interfaces.
  void Partition(u32 unit, const PARTITION_GROUP_ROW& group) {
    cDRAVinternalSystemDatabase* database = mCore->GetSystemDatabase();
    if (database->CurrentPartitionGroup(unit) == group.id) return;
    const u32 changes = watcher->Changes(unit);
    cPartitionUnitCommand partition(unit, group.id);
    ASSERT_EQ(Send(mCore, &partition), 0) << group.name;
    ASSERT_TRUE(Eventually([&] { return watcher->Changes(unit) > changes; })) << group.name;
    ASSERT_EQ(database->CurrentPartitionCount(unit), group.machineCount) << group.name;
  }
  // The remote has handled every notification sent so far once it shows the system mute
  // that the core notifies behind them: first the mark of the mute notified last (a restore
  // notifies the stored one), then the opposite one.
  void SyncRemote() {
    const auto mark = [&] {
      return remote.Last(OBJECT_MACHINE_STATUS, kSystemMuteMark).value_or(std::vector<u8>{0, 0});
    };
    const bool mute = mCore->GetSystemDatabase()->GetSystemMute();
    ASSERT_TRUE(Eventually([&] { return mark() == std::vector<u8>{mute, 0}; }));
    cSetSystemMuteCommand toggle(!mute);
    ASSERT_EQ(Send(mCore, &toggle), 0);
    ASSERT_TRUE(Eventually([&] { return mark() == std::vector<u8>{!mute, 0}; }));
  }
  // The machines before the unit's first one in the remote's machine list.
  u32 FirstMachine(u32 unit) const {
    u32 first = 0;
    for (u32 u = 0; u < unit; ++u) first += mCore->GetSystemDatabase()->CurrentPartitionCount(u);
    return first;
  }

  // What the METERS page must show for a machine: the input that feeds each channel it takes
  // (its descriptor's input bus mask, bit c for channel c), "OFF" on the others.
  std::vector<std::string> ExpectedLabels(u32 unit, const MACHINE_DESCRIPTOR& machine) {
    cDRAVinternalSystemDatabase* database = mCore->GetSystemDatabase();
    UNIT_INPUT_REQUEST inputs{};
    EXPECT_EQ(database->CurrentUnitInputs(unit, &inputs), 0);
    std::vector<std::string> labels;
    for (u32 channel = 0; channel < 8; ++channel) {
      std::string label = "OFF";
      if ((machine[MD_INPUT_BUS_MASK] & (1u << channel)) != 0) {
        char card[64] = "";
        // Every input of a fresh unit comes from its first input choice: a used channel is
        // never "OFF", so a label on a channel the machine does not take shows.
        EXPECT_EQ(database->InputCardName(unit, inputs.cardPosition[channel], card, sizeof card), 0);
        label = (std::string(card) + ": " + std::to_string(inputs.channel[channel] + 1))
                    .substr(0, METER_LABEL_MAX);
      }
      labels.push_back(label);
    }
    return labels;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (u8 bar = 0; bar < 8; ++bar)
      labels.push_back(remote.Text(OBJECT_INPUT_METERS, kMeterLabel, {bar, 1}));
    return labels;
  }
  std::string MachineListName(u32 machine) const {
    std::optional<std::vector<u8>> line;
    remote.peer->InspectScreen([&](const cRemoteScreenModel& screen) {
      line = screen.LastCommandFor(OBJECT_MACHINE_LIST, kMachineLine, {static_cast<u8>(machine), 1});
    });
    if (!line || line->size() <= kMachineNameField) return "<none>";
    return std::string(reinterpret_cast<const char*>(line->data() + kMachineNameField));
  }
  // The status bar's caption of the current machine.
  std::string Caption() const {
    const std::optional<std::vector<u8>> caption = remote.Last(OBJECT_MACHINE_STATUS, kMachineCaption);
    return caption ? std::string(caption->begin(), std::find(caption->begin(), caption->end(), 0))
                   : "<none>";
  }
  static std::string MachineName(const PARTITION_GROUP_ROW& group, u32 partition) {
    const char* name = group.information + partition * PARTITION_GROUP_MACHINE_NAME_SIZE;
    return std::string(name, strnlen(name, PARTITION_GROUP_MACHINE_NAME_SIZE));
  }

  // Makes a machine (0 to 8) current with the held Control key and its digit.
  bool SelectMachine(u32 machine) {
    cRemotePeer& peer = *remote.peer;
    const u8 digit = static_cast<u8>(KEY_DIGIT_1 + machine);
    return peer.SendKey(KEY_CONTROL, KEY_PRESSED) && peer.SendKey(digit, KEY_PRESSED) &&
           peer.SendKey(digit, KEY_RELEASED) && peer.SendKey(KEY_CONTROL, KEY_RELEASED);
  }

  // Puts the groups on the cards, one per card, and checks every machine of each.
  void CheckGroups(const std::vector<const PARTITION_GROUP_ROW*>& groups) {
    for (u32 unit = 0; unit < groups.size(); ++unit) {
      ASSERT_NO_FATAL_FAILURE(Partition(unit, *groups[unit]));
    }
    ASSERT_NO_FATAL_FAILURE(SyncRemote());
    for (u32 unit = 0; unit < groups.size(); ++unit) {
      const PARTITION_GROUP_ROW& group = *groups[unit];
      for (u32 partition = 0; partition < group.machineCount; ++partition) {
        SCOPED_TRACE(std::string(group.name) + ", machine " + std::to_string(partition + 1) +
                     " on card " + std::to_string(unit + 1));
        const u32 machine = FirstMachine(unit) + partition;
        ASSERT_LT(machine, 9u) << "a held mode key and a digit reach machines 1 to 9";
        const std::string name = MachineName(group, partition);
        EXPECT_FALSE(name.empty());
        EXPECT_TRUE(Eventually([&] { return MachineListName(machine) == name; }))
            << MachineListName(machine);
        ASSERT_TRUE(SelectMachine(machine));
        const std::string caption = name + " on DSP Card " + std::to_string(unit + 1);
        EXPECT_TRUE(Eventually([&] { return Caption() == caption; })) << Caption();
        const std::vector<std::string> expected = ExpectedLabels(unit, group.machines[partition]);
        EXPECT_TRUE(Eventually([&] { return Labels() == expected; }))
            << ::testing::PrintToString(Labels()) << " instead of "
            << ::testing::PrintToString(expected);
      }
    }
  }

  // All groups of a speed, three to a round (fewer in the last).
  std::vector<std::vector<const PARTITION_GROUP_ROW*>> Rounds(bool doubleSpeed) const {
    std::vector<std::vector<const PARTITION_GROUP_ROW*>> rounds;
    for (u32 index = 0; const PARTITION_GROUP_ROW* row = GetPartitionGroupRow(doubleSpeed, index);
         ++index) {
      if (index % kUnits == 0) rounds.emplace_back();
      rounds.back().push_back(row);
    }
    return rounds;
  }

  // The METERS tab of Control mode.
  void ShowMeters() {
    ASSERT_TRUE(remote.Press(KEY_CONTROL));
    ASSERT_TRUE(Eventually([&] {
      return remote.Text(0, FIXED_SCREEN_SOFT_KEY_LABEL, {kMetersTab, 1}) == "METERS";
    }));
    // Pressed and released: a key still held would hold the Control key's digits off.
    ASSERT_TRUE(remote.Press(static_cast<u8>(KEY_SOFT_FIRST + kMetersTab)));
    ASSERT_TRUE(Eventually([&] { return remote.Status() == "Input Meters"; })) << remote.Status();
  }

  REMOTE_ON_CORE remote;
  std::unique_ptr<cConfigurationWatcher> watcher;
  cDRAV* mCore = nullptr;
};

TEST_F(MachineGroupsCoreTest, EachMachineOfEveryGroupMetersAndNamesItsOwnChannels) {
  mCore = MakeCore(kUnits);
  ASSERT_EQ(0, mCore->Startup());
  ASSERT_EQ(0, mCore->RestorePowerupState());
  watcher = std::make_unique<cConfigurationWatcher>(mCore);
  ASSERT_TRUE(watcher->ConnectToCommandProcessor());
  ASSERT_NO_FATAL_FAILURE(remote.Link(mRoot, mCore, kWaitMs));
  ASSERT_NO_FATAL_FAILURE(ShowMeters());

  for (bool doubleSpeed : {false, true}) {
    SCOPED_TRACE(doubleSpeed ? "double speed" : "normal speed");
    if (doubleSpeed) {
      cSetWordclockSourceCommand clock(WORD_CLOCK_INTERNAL_48K, true);
      ASSERT_EQ(Send(mCore, &clock), 0);
      ASSERT_TRUE(Eventually([&] { return mCore->GetSystemDatabase()->CurrentDoubleSpeed(); }));
    }
    for (const auto& round : Rounds(doubleSpeed)) ASSERT_NO_FATAL_FAILURE(CheckGroups(round));
  }
  remote.peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
}

}  // namespace
