// The partitions of a started core with simulated cards: every group's machines start
// and answer the partition commands, at normal and at double speed.
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace {
constexpr u32 kCards = 3;

// Waits until the unit reports the group in the system database; false after 20 s.
bool WaitForGroup(cDRAVinternalSystemDatabase* database, u32 unit, PARTITION_GROUP group) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (database->CurrentPartitionGroup(unit) != group) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

struct GroupCase {
  PARTITION_GROUP group;
  u32 machines;
};
const GroupCase kNormalGroups[] = {{0, 4}, {1, 2}, {2, 2}, {3, 2}, {63, 1},
                                   {4, 4}, {5, 4}, {6, 2}, {7, 2}, {8, 4}};
const GroupCase kDoubleGroups[] = {{64, 2}, {65, 1}, {66, 1}, {67, 1},
                                   {127, 1}, {68, 2}, {72, 2}};

class PartitionCoreTest : public DRAVTest {
 protected:
  ERRVAL Send(cDRAV* drav, cCommand& command) {
    void* done = CreateCorvathEvent();
    EXPECT_TRUE(drav->QueueCommand(&command, done, 2));
    EXPECT_TRUE(WaitForCorvathEvent(done, 20000)) << "command " << command.code;
    DeleteCorvathEvent(done);
    return command.result;
  }

  // The speed reaches each card on its periodic pass; false when a card has not
  // switched after 20 s.
  bool WaitForSpeed(bool doubleSpeed) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (u32 card = 0; card < kCards; ++card) {
      while (mCard->DoubleSpeed(card) != doubleSpeed) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::yield();
      }
    }
    return true;
  }

  // Partitions the unit into the group on command and waits until it reports it.
  void Partition(cDRAV* drav, u32 unit, const GroupCase& group) {
    cPartitionUnitCommand partition(unit, group.group);
    ASSERT_EQ(Send(drav, partition), 0);
    cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
    ASSERT_TRUE(WaitForGroup(database, unit, group.group)) << ReadLog();
    ASSERT_EQ(database->CurrentPartitionCount(unit), group.machines);
  }

  // Every partition command (200 to 209) reaches the machine and gets its answer.
  void ExpectMachineAnswers(cDRAV* drav, u32 unit, u32 machine) {
    SCOPED_TRACE(testing::Message() << "unit " << unit << " machine " << machine);
    cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
    const u32 tag = database->CurrentPartitionTag(unit, machine);
    s16 values[GLOBAL_VALUE_COUNT] = {};
    cLoadProgramCommand load(unit, tag, 0, 1, USER_REGISTER_TYPE{});
    EXPECT_EQ(Send(drav, load), ERRVAL_NOT_FOUND) << "no algorithm plug-in is loaded";
    cSaveProgramCommand save(unit, tag, 0, 1, "Name", "Comment", USER_REGISTER_TYPE{}, false);
    EXPECT_EQ(Send(drav, save), ERRVAL_ALGORITHM_MISMATCH);
    cSetCompareModeCommand compare(unit, tag, true);
    EXPECT_EQ(Send(drav, compare), ERRVAL_COMPARE_MODE);
    cLoadRawAlgorithmCommand raw(unit, tag, 1024 + 3);
    EXPECT_EQ(Send(drav, raw), ERRVAL_NOT_FOUND);
    cSetSoftRowSlotCommand slot(unit, tag, 0, SOFT_ROW_SLOT{SOFT_ROW_EMPTY_OWNER, 0, 0});
    EXPECT_EQ(Send(drav, slot), 0);
    cSetPartitionMuteCommand mute(unit, tag, true);
    EXPECT_EQ(Send(drav, mute), 0);
    EXPECT_TRUE(database->GetPartitionMute(unit, machine));
    cSetGlobalValuesCommand globals(unit, tag, values);
    EXPECT_EQ(Send(drav, globals), 0);
    cSetGlobalMixCommand mix(unit, tag, true);
    EXPECT_EQ(Send(drav, mix), 0);
    cSetGlobalIOCommand io(unit, tag, true);
    EXPECT_EQ(Send(drav, io), 0);
    cSetAllGlobalsCommand all(unit, tag, false, false, values);
    EXPECT_EQ(Send(drav, all), 0);
    EXPECT_FALSE(database->GetGlobalMix(unit, machine));
  }

  // Restores the power-up state (every card in group 1), then switches to double speed
  // the way a user does, with the word-clock command: the cards are restored again at
  // double speed, each in the default group 65.
  cDRAV* StartAtDoubleSpeed() {
    cDRAV* drav = MakeCore(kCards);
    EXPECT_EQ(drav->Startup(), 0);
    EXPECT_EQ(drav->RestorePowerupState(), 0);
    for (u32 unit = 0; unit < kCards; ++unit)
      EXPECT_EQ(drav->GetSystemDatabase()->CurrentPartitionGroup(unit), 1u);
    cSetWordclockSourceCommand clock(WORD_CLOCK_SOURCE{1}, true);
    EXPECT_EQ(Send(drav, clock), 0);
    return drav;
  }
};

TEST_F(PartitionCoreTest, EveryGroupsMachinesAnswerThePartitionCommands) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  for (const GroupCase& group : kNormalGroups) {
    SCOPED_TRACE(group.group);
    ASSERT_NO_FATAL_FAILURE(Partition(drav, 0, group));
    for (u32 machine = 0; machine < group.machines; ++machine)
      ExpectMachineAnswers(drav, 0, machine);
  }
}

// A command that a user interface sends once the machines exist is carried out after the
// machines' restore, so the restore never undoes it. Holding the saved state stops the
// unit's restore right after it has published the machines and told the user interfaces.
TEST_F(PartitionCoreTest, ACommandSentWhileTheMachinesAreRestoredIsCarriedOutAfterIt) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  void* state = drav->GetSystemStateMutex();
  ASSERT_TRUE(WaitForCorvathMutex(state, CORVATH_INFINITE));
  cPartitionUnitCommand partition(0, 1);
  ASSERT_EQ(Send(drav, partition), 0);
  ASSERT_TRUE(WaitForGroup(database, 0, 1));

  cSetPartitionMuteCommand mute(0, database->CurrentPartitionTag(0, 0), true);
  void* muted = CreateCorvathEvent();
  ASSERT_TRUE(drav->QueueCommand(&mute, muted, 2));
  // A unit command queued behind it is answered once the unit thread has passed both.
  cCommand behind(TARGET_UNIT, CMD_LOAD_PROGRAM, 0);
  EXPECT_EQ(Send(drav, behind), ERRVAL_UNKNOWN_COMMAND);
  EXPECT_FALSE(WaitForCorvathEvent(muted, 0)) << "held until the machines are restored";

  ReleaseCorvathMutex(state);
  ASSERT_TRUE(WaitForCorvathEvent(muted, 20000));
  DeleteCorvathEvent(muted);
  EXPECT_EQ(mute.result, 0);
  EXPECT_TRUE(database->GetPartitionMute(0, 0));
}

TEST_F(PartitionCoreTest, AtDoubleSpeedEveryCardTakesEveryDoubleSpeedGroup) {
  cDRAV* drav = StartAtDoubleSpeed();
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  for (u32 unit = 0; unit < kCards; ++unit) {
    SCOPED_TRACE(unit);
    EXPECT_EQ(database->CurrentPartitionGroup(unit), 65u);
    EXPECT_EQ(database->CurrentPartitionCount(unit), 1u);
  }
  ASSERT_TRUE(WaitForSpeed(true));
  EXPECT_TRUE(drav->GetDoublespeed());
  for (u32 unit = 0; unit < kCards; ++unit) {
    SCOPED_TRACE(unit);
    // The daughter card's double-speed program.
    EXPECT_EQ(mCard->CmixRegister(unit, 2, 126), 12);
    EXPECT_EQ(mCard->CmixRegister(unit, 2, 117), 127);
    EXPECT_EQ(mCard->CmixRegister(unit, 2, 119), 127);
    // The current group answers 501, a normal-speed group is not in the table: 6.
    cPartitionUnitCommand current(unit, 65);
    EXPECT_EQ(Send(drav, current), ERRVAL_ALREADY_PARTITIONED);
    cPartitionUnitCommand normal(unit, 0);
    EXPECT_EQ(Send(drav, normal), ERRVAL_OUT_OF_RANGE);
  }
  for (const GroupCase& group : kDoubleGroups) {
    if (group.group == 65) continue;  // already current
    SCOPED_TRACE(group.group);
    for (u32 unit = 0; unit < kCards; ++unit) {
      ASSERT_NO_FATAL_FAILURE(Partition(drav, unit, group));
      for (u32 machine = 0; machine < group.machines; ++machine)
        ExpectMachineAnswers(drav, unit, machine);
    }
  }
  // Back to normal speed: every card is restored into its stored normal-speed group.
  cSetWordclockSourceCommand clock(WORD_CLOCK_SOURCE{1}, false);
  EXPECT_EQ(Send(drav, clock), 0);
  EXPECT_TRUE(WaitForSpeed(false));
  EXPECT_FALSE(drav->GetDoublespeed());
  for (u32 unit = 0; unit < kCards; ++unit)
    EXPECT_EQ(database->CurrentPartitionGroup(unit), 1u);
}

// Senders keep commands going to the machines of all three cards, by tag through the
// command and unit threads and by position straight to the partition, while the cards
// are partitioned again and again at double speed: every command is answered, either by
// its machine or with 403 for a machine that has gone.
TEST_F(PartitionCoreTest, DoubleSpeedRepartitionUnderLoadAnswersEveryCommand) {
  cDRAV* drav = StartAtDoubleSpeed();
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  std::atomic<bool> stop{false};
  std::atomic<u32> sent{0}, answered{0}, unexpected{0};
  auto sender = [&](u32 seed) {
    void* done = CreateCorvathEvent();
    for (u32 round = 0; !stop.load(); ++round) {
      const u32 unit = (round + seed) % kCards;
      cSetPartitionMuteCommand mute(unit, 0, (round & 1) != 0);
      bool queued = false;
      if ((round + seed) % 2 == 0) {
        mute.partitionTag = database->CurrentPartitionTag(unit, round % 2);
        queued = drav->QueueCommand(&mute, done, 2);
      } else {
        queued = drav->QueuePartitionCommand(&mute, unit, round % 2, done);
      }
      if (!queued) continue;
      ++sent;
      if (!WaitForCorvathEvent(done, 20000)) break;
      ++answered;
      if (mute.result != 0 && mute.result != ERRVAL_NO_PARTITION) ++unexpected;
    }
    DeleteCorvathEvent(done);
  };
  std::vector<std::thread> senders;
  for (u32 seed = 0; seed < 3; ++seed) senders.emplace_back(sender, seed);
  const GroupCase rounds[] = {{64, 2}, {72, 2}, {68, 2}, {65, 1}, {64, 2}};
  for (const GroupCase& group : rounds)
    for (u32 unit = 0; unit < kCards; ++unit) ASSERT_NO_FATAL_FAILURE(Partition(drav, unit, group));
  stop = true;
  for (std::thread& thread : senders) thread.join();
  EXPECT_GT(sent.load(), 0u);
  EXPECT_EQ(answered.load(), sent.load());
  EXPECT_EQ(unexpected.load(), 0u);
}

}  // namespace
