// The set of machines with their threads: a one-unit system creates, opens and drives its
// four machines, and the machines of the missing units are neither asked nor awaited.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/Automation/ProgramFileMachineManager/tests/MachineFixture.h"
#include "foundation/Errval.h"

namespace {

class MachineSetTest : public MachineFixture {};

TEST_F(MachineSetTest, AOneUnitSystemDrivesItsFourMachines) {
  cProgramFileMachineSet set;
  ASSERT_EQ(0, set.Build(mContext, 1));
  EXPECT_TRUE(set.Machine(0, 3)->HasThread());
  EXPECT_FALSE(set.Machine(1, 0)->HasThread());
  for (u32 partition = 0; partition < 4; ++partition)
    ASSERT_EQ(0, set.CreateMachine(0, partition, 0, 1, false));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, set.CreateMachine(1, 0, 0, 1, false));
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, set.SetPartitionState(0, 4, 0, 1, 0));
  ASSERT_EQ(0, set.OpenAll());
  ASSERT_EQ(0, set.SetPartitionState(0, kPartition, 0, PARTITION_WRITE_PASS, 9));
  EXPECT_EQ((CORE_NOTICE{RESPONSE_PARTITION_AUTOMATION_STATE, PARTITION_WRITE_PASS, 9}),
            mCore.Notices().back());
  set.MasterStateChanged(0, AUTOMATION_WRITE);
  for (s32 position = 0; position <= 500; position += 5) set.Frame(position, position != 0);
  EXPECT_EQ((std::vector<u8>{0, 0, 0, 2, 0, 10, 0, 1, 20, 0}), ReadHost("TPar"));
  set.MasterStateChanged(500, AUTOMATION_READ);
  set.StopAndCommit(500);
  EXPECT_EQ(1u, mCommit.commits.size()) << "only the machine with a pass commits";
  set.Locate(100);
  set.ResetAll();
  EXPECT_FALSE(std::filesystem::exists(HostPath("Prog")));
}

}  // namespace
