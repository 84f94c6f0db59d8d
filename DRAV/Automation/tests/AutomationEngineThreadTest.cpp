// The engine with its frame thread: start and stop, the modes, the MIDI mirror on its
// 30 ms pass, time code fed from another thread, and MIDI input racing a partition's
// record lock, its parameter runs and its going away.
#include "DRAV/Automation/cAutomationEngine.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "DRAV/Parameter/tests/ParameterDoubles.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
constexpr u32 kTag = 41;
constexpr u8 kCode30 = 3;


class AutomationEngineTest : public testing::Test {
 protected:
  void TearDown() override { mEngine.Stop(); }
  ERRVAL Start() { return mEngine.Start(&mCore, &mParser); }

  cRecordingCore mCore;
  cRecordingParser mParser;
  cAutomationEngine mEngine;
};

TEST(AutomationEngineLifecycle, StopIsSafeWithoutStartAndTwice) {
  cAutomationEngine engine;
  engine.Stop();
  cRecordingCore core;
  cRecordingParser parser;
  parser.startResult = ERRVAL_NO_RESOURCE;
  EXPECT_EQ(ERRVAL_NO_RESOURCE, engine.Start(&core, &parser));
  engine.Stop();
  engine.Stop();
  EXPECT_EQ(0, parser.stops);
}

TEST_F(AutomationEngineTest, StartsMidiWithItselfAsSinkAndStopsIt) {
  ASSERT_EQ(0, Start());
  EXPECT_EQ(static_cast<iMIDIautomationInput*>(&mEngine), mParser.sink);
  EXPECT_EQ(cAutomationEngine::kModeMidi, mEngine.GetMode());
  mEngine.Stop();
  EXPECT_EQ(1, mParser.stops);
}

TEST_F(AutomationEngineTest, OpeningASessionSwitchesModeRegistersAndUnits) {
  ASSERT_EQ(0, Start());
  EXPECT_EQ(ERRVAL_NO_SESSION, mEngine.SetMasterState(AUTOMATION_READ, kTag));
  mEngine.SetEnabled(true, kTag);
  EXPECT_TRUE(mEngine.IsAutomationActive());
  EXPECT_TRUE(mCore.Database()->TimecodeAutomationEnabled());
  EXPECT_EQ(1, mCore.sessionRegisters);
  EXPECT_EQ(1, mCore.unitsAutomated);
  EXPECT_EQ((CORE_NOTICE{RESPONSE_AUTOMATION_RUNNING, 1, kTag}), mCore.Notices().back());
  EXPECT_EQ(0, mEngine.SetMasterState(AUTOMATION_READ, kTag));
  EXPECT_EQ(static_cast<u32>(AUTOMATION_READ), mEngine.GetMasterState());
  mEngine.Suspend();
  EXPECT_EQ(cAutomationEngine::kModeSuspended, mEngine.GetMode());
  mEngine.SetEnabled(false, kTag);
  EXPECT_EQ(cAutomationEngine::kModeMidi, mEngine.GetMode());
  EXPECT_EQ(0, mCore.unitsAutomated);
  EXPECT_EQ(0, mCore.sessionRegisters);
}

TEST_F(AutomationEngineTest, TheMidiPassSendsAMachinesMute) {
  ASSERT_EQ(0, Start());
  iPartitionAutomation* records = mEngine.GetPartitionInterface();
  cRecordingPartition partition;
  PARTITION_AUTOMATION_REQUEST* request = records->AttachPartition(0, 1, &partition);
  records->SetActive(0, 1, true);
  {
    cRecordLock lock(*records, 0, 1);
    request->ownMuteValue = 1;
    request->ownMuteChange = 1;
  }
  ASSERT_TRUE(WaitUntil([&] { return !mParser.Sent().empty(); }));
  EXPECT_EQ((MIDI_MESSAGE{5, false, 112, 64}), mParser.Sent().front());
  // Incoming MIDI in this mode reaches the machine.
  mEngine.ProgramChange(5, 3, 2);
  EXPECT_EQ(iAutomatedPartition::FLAG_MIDI_AUTOMATION, partition.flagsSeen.load());
  records->DetachPartition(0, 1);
}

// Controllers 64 to 87 reach list A and 88 to 111 list B only below the counts their
// lists were set to; the mirror sends a list's changed slots on the same controllers.
TEST_F(AutomationEngineTest, ListControllersActOnlyWhileTheirListIsSet) {
  ASSERT_EQ(0, Start());
  constexpr u32 kChannel = 5;  // unit 0, machine 1
  iPartitionAutomation& records = *mEngine.GetPartitionInterface();
  cRecordingPartition partition;
  records.AttachPartition(0, 1, &partition);
  struct DETACH {
    iPartitionAutomation& records;
    ~DETACH() { records.DetachPartition(0, 1); }
  } detach{records};
  u8* dirtyA = nullptr;
  u8* dirtyB = nullptr;
  PARAMETER_AUTOMATION_SLOT* listA = records.SetList(0, 1, 2, true, &dirtyA);
  PARAMETER_AUTOMATION_SLOT* listB = records.SetList(0, 1, 1, false, &dirtyB);
  ASSERT_NE(nullptr, listA);
  ASSERT_NE(nullptr, listB);
  ASSERT_NE(dirtyA, dirtyB);
  // What one slot holds after a controller reached it, read under the record lock.
  auto delivered = [&](PARAMETER_AUTOMATION_SLOT& slot) {
    cRecordLock lock(records, 0, 1);
    const s16 value = slot.newValueWaiting != 0 ? slot.deliveredValue : -1;
    slot.newValueWaiting = 0;
    return value;
  };

  mEngine.ControlChange(kChannel, 65, 99);
  mEngine.ControlChange(kChannel, 66, 98);  // past list A's two slots
  mEngine.ControlChange(kChannel, 88, 97);
  mEngine.ControlChange(kChannel, 89, 96);  // past list B's one slot
  EXPECT_EQ(99, delivered(listA[1]));
  EXPECT_EQ(-1, delivered(listA[2]));
  EXPECT_EQ(97, delivered(listB[0]));
  EXPECT_EQ(-1, delivered(listB[1]));
  EXPECT_EQ(2u, partition.signals.load());

  // The machine's own change of list A's first slot goes out as controller 64.
  records.SetActive(0, 1, true);
  {
    cRecordLock lock(records, 0, 1);
    listA[0].midiImage = 42;
    listA[0].changed = 1;
    *dirtyA = 1;
  }
  ASSERT_TRUE(WaitUntil([&] { return !mParser.Sent().empty(); }));
  EXPECT_EQ((std::vector<MIDI_MESSAGE>{{kChannel, false, 64, 42}}), mParser.Sent());

  // Setting a list again starts its slots clean.
  {
    cRecordLock lock(records, 0, 1);
    listB[0].changed = 1;
    listB[0].newValueWaiting = 1;
  }
  records.SetList(0, 1, 1, false, &dirtyB);
  EXPECT_EQ(0, listB[0].changed);
  EXPECT_EQ(-1, delivered(listB[0]));

  records.ClearList(0, 1, true);
  mEngine.ControlChange(kChannel, 64, 90);
  EXPECT_EQ(-1, delivered(listA[0]));
  mEngine.ControlChange(kChannel, 88, 91);
  EXPECT_EQ(91, delivered(listB[0])) << "list B is still set";
}

// The global slots follow the soft row until they are cleared.
TEST_F(AutomationEngineTest, GlobalControllersStopWhenTheGlobalSlotsAreCleared) {
  ASSERT_EQ(0, Start());
  iPartitionAutomation& records = *mEngine.GetPartitionInterface();
  cRecordingPartition partition;
  records.AttachPartition(2, 0, &partition);
  u8* dirty = nullptr;
  PARAMETER_AUTOMATION_SLOT* slots = records.SetMainList(2, 0, 4, &dirty);
  SOFT_ROW_SLOT row[SOFT_ROW_SLOT_COUNT];
  for (SOFT_ROW_SLOT& slot : row) slot = {SOFT_ROW_EMPTY_OWNER, 0, 0};
  row[1] = {TARGET_ALGORITHM, 0, 3};
  records.SetGlobalSlots(2, 0, row);
  constexpr u32 kChannel = 12;  // unit 2, machine 0
  mEngine.ControlChange(kChannel, 34, 70);
  EXPECT_EQ(1, slots[3].newValueWaiting);
  EXPECT_EQ(70, slots[3].deliveredValue);
  slots[3].newValueWaiting = 0;
  records.ClearGlobalSlots(2, 0);
  mEngine.ControlChange(kChannel, 34, 71);
  EXPECT_EQ(0, slots[3].newValueWaiting);
  EXPECT_EQ(1u, partition.signals.load());
  records.DetachPartition(2, 0);
}

TEST_F(AutomationEngineTest, TimeCodeRunsAndStopsTheAxisOnlyInASession) {
  ASSERT_EQ(0, Start());
  TIMECODE_STATUS time = 0;
  TIMECODE_RATE rate{};
  // Outside a session time code is ignored.
  mEngine.QuarterFrameTime(kCode30, MakeTimecode(0, 0, 1, 0));
  EXPECT_FALSE(mEngine.FetchTimecode(&time, &rate));
  EXPECT_EQ(0u, time);

  mEngine.SetEnabled(true, kTag);
  // Rising times until the axis runs; times the frame thread has not yet taken are
  // replaced by later ones, which still advance.
  std::atomic<bool> running{false};
  std::thread midi([&] {
    for (s32 frame = 108000; !running; frame += 2) {
      mEngine.QuarterFrameTime(kCode30, FramesToTimecode(frame, ARITHMETIC_30));
      mEngine.QuarterFrameTick();
    }
  });
  const bool started = WaitUntil([&] { return mEngine.FetchTimecode(&time, &rate); });
  running = true;
  midi.join();
  ASSERT_TRUE(started);
  EXPECT_EQ(static_cast<TIMECODE_RATE>(kCode30), rate);
  // Silence stops it again.
  ASSERT_TRUE(WaitUntil([&] { return !mEngine.FetchTimecode(&time, &rate); }));
  const std::vector<CORE_NOTICE> notices = mCore.Notices();
  EXPECT_NE(std::find(notices.begin(), notices.end(), CORE_NOTICE{RESPONSE_TIMECODE_LOCK, 0, 0}),
            notices.end());
  // An MTC time that cannot be is not taken.
  mEngine.FullFrame(kCode30, MakeTimecode(0, 61, 0, 0));
  mEngine.SetEnabled(false, kTag);
}

// MTC carries hours 0 to 31; the engine takes them modulo a day. A full frame at 24 to 31
// hours locates to the same time a day earlier; quarter frames past a day run there.
TEST_F(AutomationEngineTest, TimeCodeHoursPastADayAreTakenModuloTheDay) {
  ASSERT_EQ(0, Start());
  mEngine.SetEnabled(true, kTag);
  auto located = [&](TIMECODE_STATUS time) {
    const std::vector<CORE_NOTICE> notices = mCore.Notices();
    return std::find(notices.begin(), notices.end(), CORE_NOTICE{RESPONSE_TIMECODE_LOCATE, time, 0}) !=
           notices.end();
  };
  for (u8 hours = 24; hours < 32; ++hours) {
    SCOPED_TRACE(static_cast<int>(hours));
    mEngine.FullFrame(kCode30, MakeTimecode(hours, 1, 2, 3));
    EXPECT_TRUE(WaitUntil([&] { return located(MakeTimecode(hours - 24, 1, 2, 3)); }));
  }

  // Rising quarter-frame times at 31 hours until the axis runs: it runs at 7 hours.
  std::atomic<bool> running{false};
  std::thread midi([&] {
    for (u32 frame = 0; !running; frame += 2) {
      mEngine.QuarterFrameTime(kCode30, MakeTimecode(31, static_cast<u8>(frame / 1800 % 60),
                                                     static_cast<u8>(frame / 30 % 60), static_cast<u8>(frame % 30)));
      mEngine.QuarterFrameTick();
    }
  });
  TIMECODE_STATUS time = 0;
  TIMECODE_RATE rate{};
  const bool started = WaitUntil([&] { return mEngine.FetchTimecode(&time, &rate); });
  running = true;
  midi.join();
  ASSERT_TRUE(started);
  EXPECT_EQ(7, HoursOf(time));
  mEngine.SetEnabled(false, kTag);
}

// The partition side of the record lock, as a parameter sees it.
class RecordPartition final : public ParameterPartitionDouble<> {
 public:
  RecordPartition(iPartitionAutomation& records, u32 unit, u32 partition)
      : mRecords(records), mUnit(unit), mPartition(partition) {}
  void GrabAutomationRecord() override { mRecords.GrabRecord(mUnit, mPartition); }
  void ReleaseAutomationRecord() override { mRecords.ReleaseRecord(mUnit, mPartition); }

 private:
  iPartitionAutomation& mRecords;
  u32 mUnit;
  u32 mPartition;
};

TEST_F(AutomationEngineTest, MidiInputRacesRecordLocksParameterRunsAndRepartitioning) {
  ASSERT_EQ(0, Start());
  constexpr u32 kUnit = 2, kPartition = 3, kChannel = 15;
  iPartitionAutomation& records = *mEngine.GetPartitionInterface();
  cRecordingPartition partition;
  records.AttachPartition(kUnit, kPartition, &partition);

  ParameterSystemDouble<> system{100};
  RecordPartition parameterPartition(records, kUnit, kPartition);
  TestOwner owner(&system, &parameterPartition);
  const std::vector<PARAMETER_INIT_STRUCT> table = {Row("Level", 0, 100, 10),
                                                    Row("Decay", 0, 100, 20)};
  u8* dirty = nullptr;
  PARAMETER_AUTOMATION_SLOT* slots = records.SetMainList(kUnit, kPartition, 2, &dirty);
  ASSERT_EQ(0, owner.BuildParameterList(2, table.data(), slots, dirty));
  ASSERT_EQ(0, owner.InitParameterList());
  SOFT_ROW_SLOT row[SOFT_ROW_SLOT_COUNT];
  for (SOFT_ROW_SLOT& slot : row) slot = {SOFT_ROW_EMPTY_OWNER, 0, 0};
  row[0] = {TARGET_ALGORITHM, 1, 0};
  records.SetGlobalSlots(kUnit, kPartition, row);
  records.SetActive(kUnit, kPartition, true);

  std::atomic<bool> stop{false};
  std::thread midiIn([&] {
    for (u32 i = 0; !stop; ++i) {
      mEngine.ControlChange(kChannel, 33, i % 128);
      mEngine.ProgramChange(kChannel, 0, i % 10);
    }
  });
  std::thread partitionThread([&] {
    for (s16 i = 0; !stop; ++i) {
      owner.RunMidiParameters();
      cParameterCommand command(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 1, 77, 55, 1, 0, 0,
                                static_cast<s16>(i % 100), 0);
      owner.ParameterCommand(&command, false);
      cRecordLock lock(records, kUnit, kPartition);
    }
  });
  std::thread repartition([&] {
    while (!stop) {
      records.DetachPartition(kUnit, kPartition);
      records.AttachPartition(kUnit, kPartition, &partition);
      records.SetGlobalSlots(kUnit, kPartition, row);
    }
  });
  // Long enough for the mirror's frame thread to send what the parameter changed.
  ASSERT_TRUE(WaitUntil([&] {
    for (const MIDI_MESSAGE& m : mParser.Sent())
      if (m.channel == kChannel && m.number == 33) return true;
    return false;
  }));
  stop = true;
  midiIn.join();
  partitionThread.join();
  repartition.join();
  records.DetachPartition(kUnit, kPartition);
  mEngine.Stop();
}

}  // namespace
