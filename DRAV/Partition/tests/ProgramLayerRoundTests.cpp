// The background rounds and the automation requests of the program layer: changes that
// reach the dirty pass, the backup three seconds after the last change, a busy or failing
// library, a failed chip, the automation flag bits with a real record lock, and sessions.
#include <algorithm>
#include <cmath>
#include <mutex>

#include "DRAV/Partition/tests/ProgramLayerFixture.h"
#include "DRAV/interface/cParameterCommand.h"
#include "foundation/tests/LogCapture.h"

namespace {

// The automation engine's side for one partition: a record and its lock.
class cAutomationDouble final : public iPartitionAutomation {
 public:
  PARAMETER_AUTOMATION_SLOT* SetMainList(u32, u32, u32, u8** dirtyFlag) override {
    *dirtyFlag = &mDirty;
    return mSlots;
  }
  void SetActive(u32, u32, bool) override {}
  PARTITION_AUTOMATION_REQUEST* AttachPartition(u32, u32, iAutomatedPartition*) override {
    return &record;
  }
  void DetachPartition(u32, u32) override {}
  PARAMETER_AUTOMATION_SLOT* SetList(u32, u32, u32, bool, u8**) override { return nullptr; }
  void ClearList(u32, u32, bool) override {}
  void SetGlobalSlots(u32, u32, const SOFT_ROW_SLOT[SOFT_ROW_SLOT_COUNT]) override {}
  void ClearGlobalSlots(u32, u32) override {}
  void GrabRecord(u32, u32) override { lock.lock(); }
  void ReleaseRecord(u32, u32) override { lock.unlock(); }

  // Changes the record as the engine would, holding its lock.
  template <typename F>
  void Change(F&& change) {
    std::lock_guard guard(lock);
    change(record);
  }

  std::mutex lock;
  PARTITION_AUTOMATION_REQUEST record{};

 private:
  PARAMETER_AUTOMATION_SLOT mSlots[64] = {};
  u8 mDirty = 0;
};

template <typename CONDITION>
bool Eventually(CONDITION condition) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

class ProgramLayerRoundTest : public ProgramLayerTest {
 protected:
  ERRVAL SetValue(u32 index, s16 value) {
    const u32 algorithmTag = partition->GetRunningAlgorithm()->GetAlgorithmTag();
    cParameterCommand set(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 0, partition->GetTag(),
                          algorithmTag, MATCH_ANY_TAG, 0, index, value, 0);
    return Run(set);
  }
  u32 Backups() { return store.TempWrites("BCK0003_0000_S_"); }

  cAutomationDouble automationDouble;
};

TEST_F(ProgramLayerRoundTest, ValueSetByCommandReachesTheCardWithinTwoRounds) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  WaitRounds(2);
  const AES_VALIDITY_RECORD none[kAESinputs] = {};
  const auto cells = [&] {
    mixer.RunPeriodicPass(none);
    return std::vector<double>{card.MixerCoefficient(0, 0, 0, 0), card.MixerCoefficient(0, 0, 0, 1)};
  };
  EXPECT_EQ(cells(), (std::vector<double>{1.0, 0.0})) << "channel 0 on the left";
  // Input-shell parameter 1: channel 0's position, to the right.
  cParameterCommand set(CMD_SET_PARAMETER_VALUE, TARGET_INPUT_SHELL, 0, partition->GetTag(),
                        MATCH_ANY_TAG, MATCH_ANY_TAG, 0, 1, 100, 0);
  ASSERT_EQ(Run(set), 0);
  WaitRounds(2);
  const std::vector<double> after = cells();
  EXPECT_NEAR(after[0], 0.0, 1e-9);
  EXPECT_NEAR(after[1], 1.0, 1e-9);
}

TEST_F(ProgramLayerRoundTest, InputAssignmentResendsTheInputShellInTheNextPass) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  WaitRounds(2);
  const AES_VALIDITY_RECORD none[kAESinputs] = {};
  const auto cells = [&] {
    mixer.RunPeriodicPass(none);
    return std::vector<double>{card.MixerCoefficient(0, 0, 0, 0), card.MixerCoefficient(0, 0, 0, 1),
                               card.MixerCoefficient(0, 0, 1, 0), card.MixerCoefficient(0, 0, 1, 1)};
  };
  EXPECT_EQ(cells(), (std::vector<double>{1.0, 0.0, 0.0, 1.0}));
  u32 busses[UNIT_BUS_COUNT];
  std::fill(std::begin(busses), std::end(busses), UNIT_BUS_NONE);
  busses[0] = 1;  // the machine's two unit inputs swap their buses
  busses[1] = 0;
  partition->SignalInputBusses(busses);
  WaitRounds(3);
  EXPECT_EQ(cells(), (std::vector<double>{0.0, 1.0, 1.0, 0.0}));
}

TEST_F(ProgramLayerRoundTest, OneBackupThreeSecondsAfterTheLastOfTenChanges) {
  unit.mGroup.store(3);
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  WaitRounds(2);
  for (s16 i = 0; i < 10; ++i) {
    ASSERT_EQ(SetValue(0, static_cast<s16>(10 + i)), 0);
    WaitRounds(2);
    FakeSleep(250);
  }
  WaitRounds(2);
  EXPECT_EQ(Backups(), 0u);
  FakeSleep(3000 - 250 - 1);  // one millisecond short of 3000 after the last change
  WaitRounds(2);
  EXPECT_EQ(Backups(), 0u);
  FakeSleep(1);
  ASSERT_TRUE(Eventually([&] { return Backups() == 1; }));
  FakeSleep(5000);
  WaitRounds(3);
  EXPECT_EQ(Backups(), 1u);

  // The backup is what a load from backup takes.
  cLoadProgramCommand fromBackup(0, partition->GetTag(), PROGRAM_FAMILY_ALGORITHM, 1,
                                 USER_REGISTER_TYPE{});
  fromBackup.fromBackup = 1;
  EXPECT_EQ(Run(fromBackup), 0);
}

TEST_F(ProgramLayerRoundTest, BusyLibraryIsRetriedEveryRoundAndAFailedWriteWaitsForAChange) {
  unit.mGroup.store(3);
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  ASSERT_TRUE(store.TryGrab());  // another thread holds the library
  ASSERT_EQ(SetValue(0, 50), 0);
  WaitRounds(2);
  FakeSleep(3000);
  WaitRounds(3);
  EXPECT_EQ(Backups(), 0u);
  store.Release();
  ASSERT_TRUE(Eventually([&] { return Backups() == 1; }));

  store.failTempWrites.store(1);
  const u32 attempts = store.TempWriteAttempts();
  ASSERT_EQ(SetValue(0, 60), 0);
  WaitRounds(2);
  FakeSleep(3000);
  ASSERT_TRUE(Eventually([&] { return store.TempWriteAttempts() == attempts + 1; }));
  store.failTempWrites.store(0);
  FakeSleep(3000);
  WaitRounds(3);
  EXPECT_EQ(store.TempWriteAttempts(), attempts + 1) << "no retry without a change";
  ASSERT_EQ(SetValue(0, 70), 0);
  WaitRounds(2);
  FakeSleep(3000);
  ASSERT_TRUE(Eventually([&] { return Backups() == 2; }));
}

TEST_F(ProgramLayerRoundTest, AfterAFailedChipCommandPassesAreSkippedAndCommandsRefused) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  FennFault fault{};
  fault.op = FennOp::SendZ80Command;
  card.InjectFault(fault);
  const u8 command[] = {9, 0, 1, 2};
  EXPECT_EQ(partition->DSPcommand(0, command, sizeof command), fault.error);
  WaitRounds(3);
  EXPECT_GT(partition->GetSkippedRuns(), 0u);
  EXPECT_EQ(partition->DSPcommand(1, command, sizeof command), fault.error);
  EXPECT_EQ(partition->GetRefusedChipCommands(), 1u);
  card.ClearFaults();
  EXPECT_EQ(LoadAlgorithm(2), fault.error) << "the partition's error stays latched";
}

// MIDI (bit 2): a mute, then a program, each with the bit set again after it. The load
// unmutes only what it muted itself: once its unmute countdown has run, the machine and
// every channel of its shells stay muted.
TEST_F(ProgramLayerRoundTest, MidiRequestsTakeEffectAndTheLoadKeepsTheirMute) {
  automation = &automationDouble;
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  const auto loadsEnded = [&] {
    const std::vector<NOTICE> notices = system.Notices();
    return std::count_if(notices.begin(), notices.end(),
                         [](const NOTICE& notice) { return notice.type == RESPONSE_PROGRAM_CHANGE; });
  };
  const auto before = loadsEnded();

  automationDouble.Change([](PARTITION_AUTOMATION_REQUEST& r) {
    r.muteRequest = 1;
    r.muteValue = 1;
    r.programRequest = 1;
    r.bank = PROGRAM_FAMILY_ALGORITHM;
    r.program = 2;
  });
  partition->SignalAutomation(iAutomatedPartition::FLAG_MIDI_AUTOMATION);
  ASSERT_TRUE(Eventually([&] { return partition->IsMuted() && unit.mRecordMute.load() == 1; }));
  ASSERT_TRUE(Eventually([&] { return loadsEnded() == before + 1; }));
  EXPECT_EQ(system.StoredAlgorithmId(), 2);
  // The countdown's last round disarms it, then unmutes: the next round starts after that.
  ASSERT_TRUE(Eventually([&] { return !layer.IsUnmuteArmed(); }));
  WaitRounds(1);

  EXPECT_TRUE(partition->IsMuted());
  const AES_VALIDITY_RECORD none[kAESinputs] = {};
  mixer.RunPeriodicPass(none);
  const u32 channels = partition->GetMachineWord(MD_INPUT_MUTE_MASK) |
                       partition->GetMachineWord(MD_OUTPUT_MUTE_MASK);
  ASSERT_NE(channels, 0u);
  for (u32 channel = 0; channel < 32; ++channel) {
    if ((channels >> channel & 1) == 0) continue;
    EXPECT_EQ(card.MuteReasons(0, channel), MUTE_PARTITION) << "channel " << channel;
  }
}

// Time code (bit 1, only while the record flag is set): an inactive mute state clears the
// request and changes nothing; an active one applies it. Then a state change (bit 4).
TEST_F(ProgramLayerRoundTest, TimecodeAndStateChangeRequestsTakeEffect) {
  automation = &automationDouble;
  Start(0);
  ASSERT_EQ(LoadAlgorithm(2), 0);
  partition->SetAutomationRecordFlag(true);
  const auto tick = [&](u8 value, u8 active) {
    automationDouble.Change([&](PARTITION_AUTOMATION_REQUEST& r) {
      r.muteRequest = 1;
      r.muteValue = value;
      r.muteRecordingState = active;
    });
    partition->SignalAutomation(iAutomatedPartition::FLAG_TIMECODE_TICK);
    return Eventually([&] {
      std::lock_guard guard(automationDouble.lock);
      return automationDouble.record.muteRequest == 0;
    });
  };
  ASSERT_TRUE(tick(1, 1));
  ASSERT_TRUE(Eventually([&] { return partition->IsMuted(); }));
  ASSERT_TRUE(tick(0, 0));
  EXPECT_TRUE(partition->IsMuted()) << "an inactive mute state changes nothing";
  ASSERT_TRUE(tick(0, 1));
  ASSERT_TRUE(Eventually([&] { return !partition->IsMuted(); }));

  // State change: the wanted program differs from the last one loaded.
  automationDouble.Change([](PARTITION_AUTOMATION_REQUEST& r) {
    r.bank = PROGRAM_FAMILY_ALGORITHM;
    r.program = 1;
    r.ownBank = PROGRAM_FAMILY_ALGORITHM;
    r.ownProgram = 2;
    r.muteValue = 1;
    r.programRecordingState = 1;
  });
  partition->SignalAutomation(iAutomatedPartition::FLAG_STATE_CHANGE);
  ASSERT_TRUE(Eventually([&] { return partition->IsMuted() && system.StoredAlgorithmId() == 1; }));
}

// A session created while the machine ran an algorithm loaded without a program plays that
// algorithm back; under automation its load would be refused (41), so it is no change: the
// algorithm keeps running and nothing is logged.
TEST_F(ProgramLayerRoundTest, APlayedAlgorithmWithoutAProgramIsNoChangeUnderAutomation) {
  LogCapture log;
  OsSetTickSource(FakeTick);
  OsSetSleepHook(FakeSleep);
  automation = &automationDouble;
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  partition->SetAutomationRecordFlag(true);
  partition->SetAutomationFlag(true);
  const auto play = [&](auto request) {
    automationDouble.Change(request);
    partition->SignalAutomation(iAutomatedPartition::FLAG_TIMECODE_TICK);
  };
  play([](PARTITION_AUTOMATION_REQUEST& r) {
    r.programRequest = 1;
    r.programRecordingState = 1;
    r.bank = PROGRAM_FAMILY_ALGORITHM;
    r.program = 2;
  });
  ASSERT_TRUE(Eventually([&] {
    std::lock_guard guard(automationDouble.lock);
    return automationDouble.record.programRequest == 0;
  }));
  // A mute played once the program change is taken is handled after it.
  play([](PARTITION_AUTOMATION_REQUEST& r) {
    r.muteRequest = 1;
    r.muteValue = 1;
    r.muteRecordingState = 1;
  });
  ASSERT_TRUE(Eventually([&] { return partition->IsMuted(); }));
  EXPECT_EQ(system.StoredAlgorithmId(), 1);
  EXPECT_EQ(std::string::npos, log.Logged().find("Automation program change")) << log.Logged();
}

// A state change (bit 4) takes up at once what automation plays, and what it took up no
// longer waits for the time-code ticks (whose second load of the program would put the
// stored values back over the parameters just played). Where nothing plays (a machine gone
// idle or writing), the machine keeps its mute and program.
TEST_F(ProgramLayerRoundTest, AStateChangeTakesUpWhatPlaysAtOnceAndNothingElse) {
  automation = &automationDouble;
  Start(0);
  ASSERT_EQ(LoadAlgorithm(2), 0);
  partition->SetAutomationRecordFlag(true);
  const auto muteNotices = [&] {
    const std::vector<NOTICE> notices = system.Notices();
    return std::count_if(notices.begin(), notices.end(),
                         [](const NOTICE& notice) { return notice.type == RESPONSE_PARTITION_MUTE; });
  };

  automationDouble.Change([](PARTITION_AUTOMATION_REQUEST& r) {
    r.programRecordingState = r.muteRecordingState = 1;
    r.bank = PROGRAM_FAMILY_ALGORITHM;
    r.program = 1;
    r.programRequest = r.muteRequest = r.parametersPlayed = 1;
    r.muteValue = 1;
  });
  auto notices = muteNotices();
  partition->SignalAutomation(iAutomatedPartition::FLAG_STATE_CHANGE);
  ASSERT_TRUE(Eventually([&] { return muteNotices() > notices && system.StoredAlgorithmId() == 1; }));
  EXPECT_TRUE(partition->IsMuted());
  automationDouble.Change([](PARTITION_AUTOMATION_REQUEST& r) {
    EXPECT_EQ(0, r.programRequest);
    EXPECT_EQ(0, r.muteRequest);
    EXPECT_EQ(0, r.parametersPlayed);
  });

  automationDouble.Change([](PARTITION_AUTOMATION_REQUEST& r) {
    r.programRecordingState = r.muteRecordingState = 0;
    r.program = 2;
    r.muteValue = 0;
  });
  notices = muteNotices();
  partition->SignalAutomation(iAutomatedPartition::FLAG_STATE_CHANGE);
  ASSERT_TRUE(Eventually([&] { return muteNotices() > notices; }));
  EXPECT_TRUE(partition->IsMuted()) << "nothing plays the mute";
  EXPECT_EQ(system.StoredAlgorithmId(), 1) << "nothing plays the program";
}

TEST_F(ProgramLayerRoundTest, CompareIsRefusedOnlyWhileAutomationDrivesThePartition) {
  automation = &automationDouble;
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  // The engine marks every record whose algorithm runs active; played back, it drives it.
  automationDouble.Change([](PARTITION_AUTOMATION_REQUEST& r) {
    r.active = 1;
    r.drivenByPlayback = 1;
  });
  cSetCompareModeCommand driven(0, partition->GetTag(), true);
  EXPECT_EQ(ERRVAL_AUTOMATION_ACTIVE, Run(driven));
  automationDouble.Change([](PARTITION_AUTOMATION_REQUEST& r) { r.drivenByPlayback = 0; });
  cSetCompareModeCommand on(0, partition->GetTag(), true);
  EXPECT_EQ(0, Run(on));
  EXPECT_TRUE(partition->GetCompareMode());
}

TEST_F(ProgramLayerRoundTest, SessionCloseKeepsABankProgramAndReplacesAnAlgorithmOnlyOne) {
  Start(0);
  ASSERT_EQ(LoadAlgorithm(1), 0);
  ASSERT_EQ(Save(0, 1), 0);  // the program a closed session falls back to
  ASSERT_EQ(Save(5, 2), 0);
  unit.mRecordFamily.store(0);
  ASSERT_TRUE(partition->PostSessionClose());
  ASSERT_TRUE(Eventually([&] { return unit.mRecordFamily.load() == 5; }));

  ASSERT_EQ(LoadAlgorithm(2), 0);
  ASSERT_TRUE(partition->PostSessionClose());
  ASSERT_TRUE(Eventually([&] {
    return partition->GetProgramFamily() == 0 && partition->GetProgramNumber() == 1;
  }));
  EXPECT_EQ(partition->GetRunningAlgorithm()->GetAlgInitStruct()->id, 1u);
}

}  // namespace
