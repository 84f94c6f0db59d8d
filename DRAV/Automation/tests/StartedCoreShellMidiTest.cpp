// The shells' parameters under MIDI control on a started core, driven the way a sequencer
// drives the device: controllers 64 + i (input shell) and 88 + i (output shell) on a
// machine's channel, sent into the loopback cable the core's MIDI input listens on, move the
// shell's parameter i and the card's mixer follows; a level set by a command goes out on the
// cable the core's MIDI output feeds. A repartitioning gives the records the new shells'
// parameter counts and takes the lists of machines that went away.
#include "DRAV/Algorithm/tests/StartedCoreCommands.h"
#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/Automation/tests/CompletingUserInterface.h"
#include "DRAV/IO/ShellLayouts.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/midi/MidiDeviceMap.h"
#include "platform/midi/cMidiInput.h"
#include "platform/midi/cMidiOutput.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

constexpr const char* kSequencerOut = "loop:shell-midi-in";   // the core's MIDI input
constexpr const char* kSequencerIn = "loop:shell-midi-out";   // the core's MIDI output
constexpr u8 kControlChange = 0xB0;
constexpr u32 kFirstMachineChannel = 4;  // unit 0, machine 0
constexpr u32 kListAController = 64;
constexpr u32 kListBController = 88;
// Shell parameters come in threes per channel: gain, X position, Y position.
constexpr u32 kGain = 0;
constexpr u32 kPanX = 1;
constexpr u8 kMidiFull = 127;

struct CONTROLLER {
  u32 channel;
  u32 number;
  u32 value;
  bool operator==(const CONTROLLER&) const = default;
};

// What the core sends on its MIDI output: the controllers, in order.
class cControllerListener {
 public:
  bool Open(const std::string& port) {
    const MIDI_OPEN_STATUS status = mInput.Open(port, [this](const MIDI_INPUT_EVENT& event) {
      if (event.kind == MIDI_INPUT_KIND::SHORT_MESSAGE && event.count == 3 &&
          (event.bytes[0] & 0xF0) == kControlChange) {
        std::lock_guard<std::mutex> hold(mLock);
        mReceived.push_back({event.bytes[0] & 0x0Fu, event.bytes[1], event.bytes[2]});
        mArrived.notify_all();
      }
      return false;
    });
    mInput.Start();
    return status.result == MIDI_OPEN_RESULT::OPENED;
  }
  void Close() { mInput.Close(); }
  // The controllers received up to the first of (channel, number) (all that arrived when it
  // did not come within 20 s).
  std::vector<CONTROLLER> WaitFor(u32 channel, u32 number) {
    const auto match = [&](const CONTROLLER& c) { return c.channel == channel && c.number == number; };
    std::unique_lock<std::mutex> hold(mLock);
    mArrived.wait_for(hold, std::chrono::seconds(20),
                      [&] { return std::find_if(mReceived.begin(), mReceived.end(), match) != mReceived.end(); });
    const auto found = std::find_if(mReceived.begin(), mReceived.end(), match);
    return {mReceived.begin(), found == mReceived.end() ? found : found + 1};
  }

 private:
  cMidiInput mInput;
  std::mutex mLock;
  std::condition_variable mArrived;
  std::vector<CONTROLLER> mReceived;
};

class StartedCoreShellMidiTest : public DRAVTest {
 protected:
  void SetUp() override {
    DRAVTest::SetUp();
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, kSequencerOut);
    SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, kSequencerIn);
    ASSERT_TRUE(mListener.Open(kSequencerIn));
  }
  void TearDown() override {
    mUi.reset();
    DRAVTest::TearDown();
    mListener.Close();
    SetMidiDevice(MIDI_DIRECTION::INPUT, 0, "");
    SetMidiDevice(MIDI_DIRECTION::OUTPUT, 1, "");
  }

  // A started core, unit 0 as four stereo machines, a user interface and the sequencer's
  // cable into the core.
  void Start() {
    mDrav = MakeCore(1);
    ASSERT_EQ(mDrav->Startup(), 0);
    mDatabase = mDrav->GetSystemDatabase();
    ASSERT_TRUE(SplitIntoStereoMachines(mDrav));
    mUi = std::make_unique<cCompletingUserInterface>(mDrav);
    ASSERT_EQ(0, mUi->Startup());
    ASSERT_TRUE(mUi->ConnectToCommandProcessor());
    ASSERT_EQ(mSequencer.Open(kSequencerOut).result, MIDI_OPEN_RESULT::OPENED);
  }

  void Controller(u32 channel, u32 number, u32 value) {
    const u8 message[3] = {static_cast<u8>(kControlChange | channel), static_cast<u8>(number),
                           static_cast<u8>(value)};
    ASSERT_TRUE(mSequencer.Send(message, sizeof message));
  }

  // Unit 0 divided into a group's machines; waits until the group's machines are listed.
  void Repartition(PARTITION_GROUP group) {
    cPartitionUnitCommand partition(0, group);
    ASSERT_EQ(Send(mDrav, &partition), 0);
    const u32 machines = FindPartitionGroup(group, false)->machineCount;
    ASSERT_TRUE(Eventually([&] {
      return mDatabase->CurrentPartitionGroup(0) == group && mDatabase->CurrentPartitionCount(0) == machines;
    }));
  }

  // The list counts of unit 0's four records, (list A, list B) each.
  std::vector<std::pair<u32, u32>> ListCounts() {
    auto* records = static_cast<cPartitionAutomationRecords*>(mDrav->GetAutomation()->GetPartitionInterface());
    std::vector<std::pair<u32, u32>> counts;
    for (u32 partition = 0; partition < MAX_PARTITIONS_PER_UNIT; ++partition) {
      cRecordLock lock(*records, 0, partition);
      const PARTITION_AUTOMATION_RECORD* record = records->Record(0, partition);
      counts.emplace_back(record->listACount, record->listBCount);
    }
    return counts;
  }
  // What a group's shells hold: each machine's input and output shell parameter counts,
  // none for the positions the group leaves empty.
  static std::vector<std::pair<u32, u32>> ShellCounts(PARTITION_GROUP group) {
    const PARTITION_GROUP_ROW* row = FindPartitionGroup(group, false);
    std::vector<std::pair<u32, u32>> counts(MAX_PARTITIONS_PER_UNIT, {0, 0});
    for (u32 m = 0; m < row->machineCount; ++m) {
      counts[m] = {FindShellType(row->machines[m][MD_INPUT_SHELL_TYPE])->parameterCount,
                   FindShellType(row->machines[m][MD_OUTPUT_SHELL_TYPE])->parameterCount};
    }
    return counts;
  }

  cDRAV* mDrav = nullptr;
  cDRAVinternalSystemDatabase* mDatabase = nullptr;
  std::unique_ptr<cCompletingUserInterface> mUi;
  cMidiOutput mSequencer;
  cControllerListener mListener;
};

// Where a stereo machine's shell puts its first channel on the card's mixer: on its first
// bus (left) and on its second (right).
struct CHANNEL_CELLS {
  u32 half;
  u32 leftRow, leftColumn, rightRow, rightColumn;
};

CHANNEL_CELLS FirstChannelCells(const MACHINE_DESCRIPTOR& machine, bool input) {
  if (input) {
    // Input shells: the channel's unit input is the row, the layout's buses the columns.
    const u32 row = machine[MD_FIRST_UNIT_INPUT];
    const u32 column = machine[MD_INPUT_SHELL + SD_FIRST_COLUMN];
    return {0, row, column, row, column + 1};
  }
  // Output shells: the layout's buses are the rows (unit outputs), the channel the column.
  const u32 row = machine[MD_FIRST_UNIT_OUTPUT];
  const u32 column = machine[MD_OUTPUT_SHELL + SD_FIRST_COLUMN];
  return {1, row, column, row + 1, column};
}

struct SHELL_CASE {
  const char* name;
  bool input;
  u32 firstController;
};

TEST_F(StartedCoreShellMidiTest, ShellControllersMoveTheShellsAndCommandedLevelsGoOut) {
  TestPluginFolder plugins(mRoot);
  plugins.Add("plugin_0107", "a.so");
  ASSERT_NO_FATAL_FAILURE(Start());
  // The mirror serves a machine whose algorithm runs.
  ASSERT_EQ(0, mUi->LoadRawAlgorithm(0, 0, 0x107));
  const MACHINE_DESCRIPTOR& machine = FindPartitionGroup(0, false)->machines[0];

  for (const SHELL_CASE& shell : {SHELL_CASE{"input shell, list A", true, kListAController},
                                  SHELL_CASE{"output shell, list B", false, kListBController}}) {
    SCOPED_TRACE(shell.name);
    const SHELL_TYPE_ROW* type = FindShellType(machine[shell.input ? MD_INPUT_SHELL_TYPE : MD_OUTPUT_SHELL_TYPE]);
    const CHANNEL_CELLS cells = FirstChannelCells(machine, shell.input);
    const auto cell = [&](bool left) {
      return mCard->MixerCoefficient(0, cells.half, left ? cells.leftRow : cells.rightRow,
                                     left ? cells.leftColumn : cells.rightColumn);
    };
    const auto panned = [&](bool right) {
      return Eventually([&] {
        return std::abs(cell(true) - (right ? 0.0 : 1.0)) < 1e-9 && std::abs(cell(false) - (right ? 1.0 : 0.0)) < 1e-9;
      });
    };
    ParameterAttachmentStructure pan{}, gain{};
    ASSERT_EQ(0, shell.input ? mUi->AttachIOinputParameter(0, 0, kPanX, &pan)
                             : mUi->AttachIOoutputParameter(0, 0, kPanX, &pan));
    ASSERT_EQ(0, shell.input ? mUi->AttachIOinputParameter(0, 0, kGain, &gain)
                             : mUi->AttachIOoutputParameter(0, 0, kGain, &gain));
    ASSERT_TRUE(panned(false)) << "the first channel starts on the left";

    // In: the controller of the channel's X position, fully up, pans it right.
    Controller(kFirstMachineChannel, shell.firstController + kPanX, kMidiFull);
    EXPECT_TRUE(panned(true)) << "the card follows controller " << shell.firstController + kPanX;
    EXPECT_EQ(type->parameters[kPanX].maximum, SnapshotAttachment(pan).value) << "and the remote's fader";
    Controller(kFirstMachineChannel, shell.firstController + kPanX, 0);
    EXPECT_TRUE(panned(false));

    // Out: a level set by a command goes out as the gain's controller, scaled to 0..127.
    const PARAMETER_INIT_STRUCT& row = type->parameters[kGain];
    const s16 level = static_cast<s16>((row.maximum + row.minimum) / 2);
    ASSERT_EQ(0, mUi->AdjustLinearParameter(&gain, level, false));
    const u32 image = static_cast<u32>(
        std::trunc(static_cast<double>(level - row.minimum) / (row.maximum - row.minimum) * 127.0 + 0.5));
    const std::vector<CONTROLLER> received = mListener.WaitFor(kFirstMachineChannel, shell.firstController + kGain);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ((CONTROLLER{kFirstMachineChannel, shell.firstController + kGain, image}), received.back());
    // What the controllers set is not sent back.
    for (const CONTROLLER& c : received) EXPECT_NE(shell.firstController + kPanX, c.number);
    ASSERT_EQ(0, mUi->DetachParameter(&pan));
    ASSERT_EQ(0, mUi->DetachParameter(&gain));
  }
}

TEST_F(StartedCoreShellMidiTest, RepartitioningGivesTheListsTheNewShellsCounts) {
  TestPluginFolder plugins(mRoot);
  plugins.Add("plugin_0107", "a.so");
  plugins.Add("plugin_0100", "b.so");
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_EQ(ShellCounts(0), ListCounts());

  // Two machines, five-channel shells on the first: its input shell has parameters past a
  // stereo shell's, which controllers now reach; the positions that went away hold none.
  constexpr PARTITION_GROUP kFiveAndTwo = 1;
  ASSERT_NO_FATAL_FAILURE(Repartition(kFiveAndTwo));
  ASSERT_TRUE(Eventually([&] { return ListCounts() == ShellCounts(kFiveAndTwo); }));
  ASSERT_EQ(0, mUi->LoadRawAlgorithm(0, 0, 0x100));
  const u32 last = ShellCounts(kFiveAndTwo)[0].first - 1;
  ParameterAttachmentStructure farthest{};
  ASSERT_EQ(0, mUi->AttachIOinputParameter(0, 0, last, &farthest));
  const PARAMETER_SNAPSHOT before = SnapshotAttachment(farthest);
  const bool up = before.value != before.maximum;
  Controller(kFirstMachineChannel, kListAController + last, up ? kMidiFull : 0);
  EXPECT_TRUE(Eventually([&] {
    return SnapshotAttachment(farthest).value == (up ? before.maximum : before.minimum);
  })) << "controller " << kListAController + last << " reaches the five-channel shell";
  ASSERT_EQ(0, mUi->DetachParameter(&farthest));
  // Controllers for a machine that went away find nobody.
  Controller(kFirstMachineChannel + 3, kListAController, kMidiFull);

  // Back to four stereo machines: every list shrinks to a stereo shell's; the old shells'
  // parameters are gone and nothing reaches for them. The controller past the list's count
  // is ignored; the one after it still acts.
  ASSERT_NO_FATAL_FAILURE(Repartition(0));
  ASSERT_TRUE(Eventually([&] { return ListCounts() == ShellCounts(0); }));
  ASSERT_EQ(0, mUi->LoadRawAlgorithm(0, 0, 0x107));
  ParameterAttachmentStructure pan{};
  ASSERT_EQ(0, mUi->AttachIOinputParameter(0, 0, kPanX, &pan));
  Controller(kFirstMachineChannel, kListAController + last, kMidiFull);
  Controller(kFirstMachineChannel, kListAController + kPanX, kMidiFull);
  const s16 right = SnapshotAttachment(pan).maximum;
  EXPECT_TRUE(Eventually([&] { return SnapshotAttachment(pan).value == right; }));
  ASSERT_EQ(0, mUi->DetachParameter(&pan));
  auto* records = static_cast<cPartitionAutomationRecords*>(mDrav->GetAutomation()->GetPartitionInterface());
  cRecordLock lock(*records, 0, 0);
  EXPECT_EQ(0, records->Record(0, 0)->slots[AUTOMATION_LIST_A_FIRST + last].newValueWaiting)
      << "a controller past the list's count is ignored";
}

}  // namespace
