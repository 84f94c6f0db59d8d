// The MIDI mode: what a machine's record holds pending goes out once on its channel, and
// incoming MIDI becomes requests in the record of the machine its channel names.
#include "DRAV/Automation/cMidiMirror.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"

#include <gtest/gtest.h>

namespace {
constexpr u32 kUnit = 1, kPartition = 2;
// Each unit takes four channels after the first four: (1 + 1) * 4 + 2 = 10, and unit 0, partition
// 1 gives 5.
constexpr u32 kChannel = (kUnit + 1) * 4 + kPartition;  // 10

// Records with their locks, a mirror that reads them, and one active machine whose request block
// and 20-slot main list the tests write directly.
class MidiMirrorTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(mRecords.CreateLocks());
    mMirror.SetParser(&mParser);
    mRequest = mRecords.AttachPartition(kUnit, kPartition, &mPartition);
    u8* dirty = nullptr;
    mSlots = mRecords.SetMainList(kUnit, kPartition, 20, &dirty);
    mRecords.SetActive(kUnit, kPartition, true);
    mRecord = mRecords.Record(kUnit, kPartition);
  }

  // Every row position starts empty. Each pair puts its main-list index at row position i, so {3,
  // 7} maps position 3 to slot 7.
  void SoftRow(std::initializer_list<std::pair<u32, u32>> slots) {
    SOFT_ROW_SLOT row[SOFT_ROW_SLOT_COUNT];
    for (SOFT_ROW_SLOT& slot : row) slot = {SOFT_ROW_EMPTY_OWNER, 0, 0};
    for (const auto& [i, index] : slots) row[i] = {TARGET_ALGORITHM, 1, index};
    mRecords.SetGlobalSlots(kUnit, kPartition, row);
  }

  cPartitionAutomationRecords mRecords;
  cMidiMirror mMirror{mRecords};
  cRecordingParser mParser;
  cRecordingPartition mPartition;
  PARTITION_AUTOMATION_REQUEST* mRequest = nullptr;
  PARAMETER_AUTOMATION_SLOT* mSlots = nullptr;
  PARTITION_AUTOMATION_RECORD* mRecord = nullptr;
};

// Controllers follow from positions: list A index 2 goes out as 66, list B's first slot as 88, and
// main slot 7 at row position 3 as 36. Bank 130 splits as 130 / 128 = 1 and 130 % 128 = 2.
TEST_F(MidiMirrorTest, PendingChangesGoOutOnceAsControllersAndProgramChanges) {
  SoftRow({{0, 5}, {3, 7}});
  mRequest->ownProgramChange = 1;
  mRequest->ownBank = 130;   // controller 0 value 1, controller 32 value 2
  mRequest->ownProgram = 4;
  mRecord->listACount = 3;
  mRecord->listADirty = 1;
  mRecord->slots[AUTOMATION_LIST_A_FIRST + 2] = {};
  mRecord->slots[AUTOMATION_LIST_A_FIRST + 2].changed = 1;
  mRecord->slots[AUTOMATION_LIST_A_FIRST + 2].midiImage = 99;
  mRecord->listBCount = 1;
  mRecord->listBDirty = 1;
  mRecord->slots[AUTOMATION_LIST_B_FIRST].changed = 1;
  mRecord->slots[AUTOMATION_LIST_B_FIRST].midiImage = 11;
  mRecord->mainDirty = 1;
  mSlots[7].changed = 1;
  mSlots[7].midiImage = 127;
  mSlots[9].changed = 1;  // no global slot points at it
  mRequest->ownMuteChange = 1;
  mRequest->ownMuteValue = 1;

  // The second Run sends nothing, so the first consumes each pending flag.
  mMirror.Run();
  mMirror.Run();
  const std::vector<MIDI_MESSAGE> expected = {
      {kChannel, false, 0, 1},  {kChannel, false, 32, 2}, {kChannel, true, 4, 0},
      {kChannel, false, 66, 99}, {kChannel, false, 88, 11}, {kChannel, false, 36, 127},
      {kChannel, false, 112, 64}};
  EXPECT_EQ(expected, mParser.Sent());
  // Slot 7 is cleared once sent. Slot 9, which no row position names, keeps its flag.
  EXPECT_EQ(0, mSlots[7].changed);
  EXPECT_EQ(1, mSlots[9].changed);
}

TEST_F(MidiMirrorTest, InactiveRecordsSendNothing) {
  mRecords.SetActive(kUnit, kPartition, false);
  mRequest->ownMuteChange = 1;
  mMirror.Run();
  EXPECT_TRUE(mParser.Sent().empty());
}

// Programs 0 to 8 arrive as 1 to 9 and program 9 as 0. Program 10 and channels 3 and 0 are
// ignored. Each taken change signals the machine once and passes the bank through unchanged.
TEST_F(MidiMirrorTest, ProgramChangesBecomeProgramRequests) {
  struct {
    u32 channel;
    u32 program;
    bool taken;
    u32 expected;
  } cases[] = {
      {kChannel, 0, true, 1}, {kChannel, 8, true, 9}, {kChannel, 9, true, 0},
      {kChannel, 10, false, 0}, {3, 2, false, 0}, {0, 2, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.program);
    mRequest->programRequest = 0;
    mPartition.signals = 0;
    mMirror.ProgramChange(c.channel, 0x1234, c.program);
    EXPECT_EQ(c.taken ? 1 : 0, mRequest->programRequest);
    EXPECT_EQ(c.taken ? 1u : 0u, mPartition.signals.load());
    if (c.taken) {
      EXPECT_EQ(c.expected, mRequest->program);
      EXPECT_EQ(0x1234u, mRequest->bank);
    }
  }
  // The machine is woken with the MIDI automation flag.
  EXPECT_EQ(iAutomatedPartition::FLAG_MIDI_AUTOMATION, mPartition.flagsSeen.load());
}

TEST_F(MidiMirrorTest, ControllersReachSlotsOnlyWithinTheirLists) {
  SoftRow({{0, 130}, {1, 4}, {2, 4}});  // 130 lies past the main list; two name row 4
  // Position 0 is dropped as past the list, and position 2 because position 1 already names slot
  // 4.
  EXPECT_EQ(nullptr, mRecord->globalSlots[0]);
  EXPECT_EQ(&mSlots[4], mRecord->globalSlots[1]);
  EXPECT_EQ(nullptr, mRecord->globalSlots[2]);
  // Controller 33 plus a row position reaches main slots, 64 plus an index reaches list A, and 88
  // reaches list B's first slot, each only below its count. So 66 is past listACount 2, 88 finds
  // listBCount 0, and 20 matches nothing.
  mRecord->listACount = 2;
  mRecord->listBCount = 0;
  struct {
    u32 controller;
    PARAMETER_AUTOMATION_SLOT* slot;
  } cases[] = {
      {33, nullptr}, {34, &mSlots[4]}, {35, nullptr},
      {65, &mRecord->slots[AUTOMATION_LIST_A_FIRST + 1]}, {66, nullptr}, {88, nullptr},
      {20, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.controller);
    for (PARAMETER_AUTOMATION_SLOT& slot : mRecord->slots) slot.newValueWaiting = 0;
    mPartition.signals = 0;
    mMirror.ControlChange(kChannel, c.controller, 77);
    EXPECT_EQ(c.slot != nullptr ? 1u : 0u, mPartition.signals.load());
    if (c.slot != nullptr) {
      EXPECT_EQ(1, c.slot->newValueWaiting);
      EXPECT_EQ(77, c.slot->deliveredValue);
    }
  }
  // Controller 112 is mute: value 64 sets it and 63 clears it.
  mMirror.ControlChange(kChannel, 112, 64);
  EXPECT_EQ(1, mRequest->muteRequest);
  EXPECT_EQ(1, mRequest->muteValue);
  mMirror.ControlChange(kChannel, 112, 63);
  EXPECT_EQ(0, mRequest->muteValue);
}

TEST_F(MidiMirrorTest, AMachineThatWentAwayIsNotWoken) {
  // After detaching, neither a program change nor a mute reaches the request block or wakes the
  // machine.
  mRecords.DetachPartition(kUnit, kPartition);
  mMirror.ProgramChange(kChannel, 0, 1);
  mMirror.ControlChange(kChannel, 112, 127);
  EXPECT_EQ(0u, mPartition.signals.load());
  EXPECT_EQ(0, mRequest->programRequest);
}

TEST(PartitionAutomationRecords, TheMainListHoldsAtMost128Slots) {
  cPartitionAutomationRecords records;
  u8* dirty = nullptr;
  // 200 is clamped to 128. The main list is the record's first slots, and the dirty flag returned
  // is the record's mainDirty. Unit 3 and partition 4 give nullptr.
  PARAMETER_AUTOMATION_SLOT* slots = records.SetMainList(0, 0, 200, &dirty);
  EXPECT_EQ(records.Record(0, 0)->slots, slots);
  EXPECT_EQ(128u, records.Record(0, 0)->mainCount);
  EXPECT_EQ(&records.Record(0, 0)->mainDirty, dirty);
  EXPECT_EQ(nullptr, records.SetMainList(3, 0, 1, &dirty));
  EXPECT_EQ(nullptr, records.AttachPartition(0, 4, nullptr));
}

}  // namespace
