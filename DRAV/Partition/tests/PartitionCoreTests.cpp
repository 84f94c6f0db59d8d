// The partitions of a started core with a simulated card: every group's machines start
// and answer the partition commands.
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/UnitCommands.h"

#include <chrono>
#include <thread>

namespace {

// Waits until the unit reports the group in the system database; false after 20 s.
bool WaitForGroup(cDRAVinternalSystemDatabase* database, PARTITION_GROUP group) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (database->CurrentPartitionGroup(0) != group) {
    if (std::chrono::steady_clock::now() > limit) return false;
    std::this_thread::yield();
  }
  return true;
}

class PartitionCoreTest : public DRAVTest {
 protected:
  ERRVAL Send(cDRAV* drav, cCommand& command) {
    void* done = CreateCorvathEvent();
    EXPECT_TRUE(drav->QueueCommand(&command, done, 2));
    EXPECT_TRUE(WaitForCorvathEvent(done, 20000)) << "command " << command.code;
    DeleteCorvathEvent(done);
    return command.result;
  }
};

TEST_F(PartitionCoreTest, EveryGroupsMachinesAnswerThePartitionCommands) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();

  const struct {
    PARTITION_GROUP group;
    u32 machines;
  } groups[] = {{0, 4}, {1, 2}, {2, 2}, {3, 2}, {63, 1}, {4, 4}, {5, 4}, {6, 2}, {7, 2}, {8, 4}};
  for (const auto& group : groups) {
    SCOPED_TRACE(group.group);
    cPartitionUnitCommand partition(0, group.group);
    ASSERT_EQ(Send(drav, partition), 0);
    ASSERT_TRUE(WaitForGroup(database, group.group)) << ReadLog();
    ASSERT_EQ(database->CurrentPartitionCount(0), group.machines);

    for (u32 machine = 0; machine < group.machines; ++machine) {
      SCOPED_TRACE(machine);
      const u32 tag = database->CurrentPartitionTag(0, machine);
      s16 values[GLOBAL_VALUE_COUNT] = {};
      cLoadProgramCommand load(0, tag, 0, 1, USER_REGISTER_TYPE{});
      EXPECT_EQ(Send(drav, load), 5) << "no algorithm plug-in is loaded";
      cSaveProgramCommand save(0, tag, 0, 1, "Name", "Comment", USER_REGISTER_TYPE{}, false);
      EXPECT_EQ(Send(drav, save), 402);
      cSetCompareModeCommand compare(0, tag, true);
      EXPECT_EQ(Send(drav, compare), 14);
      cLoadRawAlgorithmCommand raw(0, tag, 1024 + 3);
      EXPECT_EQ(Send(drav, raw), 5);
      cSetSoftRowSlotCommand slot(0, tag, 0, SOFT_ROW_SLOT{SOFT_ROW_EMPTY_OWNER, 0, 0});
      EXPECT_EQ(Send(drav, slot), 0);
      cSetPartitionMuteCommand mute(0, tag, true);
      EXPECT_EQ(Send(drav, mute), 0);
      EXPECT_TRUE(database->GetPartitionMute(0, machine));
      cSetGlobalValuesCommand globals(0, tag, values);
      EXPECT_EQ(Send(drav, globals), 0);
      cSetGlobalMixCommand mix(0, tag, true);
      EXPECT_EQ(Send(drav, mix), 0);
      cSetGlobalIOCommand io(0, tag, true);
      EXPECT_EQ(Send(drav, io), 0);
      cSetAllGlobalsCommand all(0, tag, false, false, values);
      EXPECT_EQ(Send(drav, all), 0);
      EXPECT_FALSE(database->GetGlobalMix(0, machine));
    }
  }
}

}  // namespace
