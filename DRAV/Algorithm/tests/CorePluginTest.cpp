// A started core with test plug-ins in its algorithm folder: the system database's
// algorithm table, the algorithm commands, a chip that fails start-up, and the plug-ins
// unloaded with the core.
#include <algorithm>

#include "DRAV/Algorithm/tests/StartedCoreCommands.h"
#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"

namespace {

TEST_F(DRAVTest, StartedCoreServesThePluginsAndUnloadsEachOnceWhenDeleted) {
  TestPluginFolder plugins(mRoot);
  plugins.Add("plugin_0200", "a.so");
  plugins.Add("plugin_0107", "b.so");
  plugins.Add("plugin_0100", "c.so");
  plugins.Add("plugin_long_name", "d.so");
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);

  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  // Startup loads the four plug-ins into the system database's table, in the library's family
  // order.
  ASSERT_EQ(database->AlgorithmCount(), 4u);
  std::vector<s32> ids;
  for (u32 i = 0; i < 4; ++i) ids.push_back(database->AlgorithmID(i, nullptr, nullptr));
  EXPECT_EQ(ids, (std::vector<s32>{0x100, 0x200, 0x107, 0x121}));
  PARTITION_TYPE type{};
  const char* name = nullptr;
  // The output arguments give the entry's type and its name, cut to 32 characters.
  EXPECT_EQ(database->AlgorithmID(3, &type, &name), 0x121);
  EXPECT_STREQ(name, "Forty characters of a long algor");

  cAlgorithmInfoCommand found(0x107);
  EXPECT_EQ(Send(drav, &found), 0);
  ASSERT_NE(found.description, nullptr);
  EXPECT_EQ(found.description->id, 0x107u);
  cAlgorithmInfoCommand missing(0x999);
  // An id that is not loaded answers ERRVAL_NOT_FOUND and leaves description null.
  EXPECT_EQ(Send(drav, &missing), ERRVAL_NOT_FOUND);
  EXPECT_EQ(missing.description, nullptr);

  PresetInfoStructure preset{};
  preset.valid = 1;
  preset.info.algorithmFamily = 0x100;
  struct CASE {
    PARTITION_TYPE type;
    u8 willRun;
  };
  // A valid preset of family 0x100 is expected to run on four- and five-channel partitions, not on
  // eight.
  for (CASE c : {CASE{PARTITION_TYPE_FOUR_CHANNEL, 1}, CASE{PARTITION_TYPE_FIVE_CHANNEL, 1},
                 CASE{PARTITION_TYPE_EIGHT_CHANNEL, 0}}) {
    cCheckPresetRunStatusCommand check(preset, c.type);
    EXPECT_EQ(Send(drav, &check), 0);
    EXPECT_EQ(check.willRun, c.willRun) << c.type;
  }

  // Nothing is unloaded while the core lives; deleting it unloads each of the four once, in an
  // order the test does not fix, hence the sort.
  EXPECT_TRUE(TakeUnloaded().empty());
  drav->DeleteDRAV();
  std::vector<u32> unloaded = TakeUnloaded();
  std::sort(unloaded.begin(), unloaded.end());
  EXPECT_EQ(unloaded, (std::vector<u32>{0x100, 0x107, 0x121, 0x200}));
}

TEST_F(DRAVTest, AlgorithmLoadedOnAMachineIsGoneBeforeItsPluginIsUnloaded) {
  TestPluginFolder plugins(mRoot);
  plugins.Add("plugin_0107", "a.so");  // stereo
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  ASSERT_TRUE(SplitIntoStereoMachines(drav));

  // 0x107 loads on machine 1 of unit 0; 0x108 is not a loaded id.
  cLoadRawAlgorithmCommand load(0, database->CurrentPartitionTag(0, 1), 0x107);
  ASSERT_EQ(Send(drav, &load), 0);
  EXPECT_EQ(database->CurrentAlgorithmID(0, 1), 0x107);
  cLoadRawAlgorithmCommand missing(0, database->CurrentPartitionTag(0, 1), 0x108);
  EXPECT_EQ(Send(drav, &missing), ERRVAL_NOT_FOUND);

  TakePluginEvents();
  drav->DeleteDRAV();
  // 'A' for the algorithm on the machine comes before 'U', the unload of its plug-in.
  const std::vector<std::pair<char, u32>> expected = {{'A', 0x107}, {'U', 0x107}};
  EXPECT_EQ(TakePluginEvents(), expected);
}

TEST_F(DRAVTest, MachineLoadsSavesAndReloadsThroughThePresetLibrary) {
  TestPluginFolder plugins(mRoot);
  plugins.Add("plugin_0107", "a.so");  // stereo
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(drav->Startup(), 0);
  cDRAVinternalSystemDatabase* database = drav->GetSystemDatabase();
  ASSERT_TRUE(SplitIntoStereoMachines(drav));
  const u32 tag = database->CurrentPartitionTag(0, 2);

  cLoadRawAlgorithmCommand algorithm(0, tag, 0x107);
  ASSERT_EQ(Send(drav, &algorithm), 0);
  // Saved as program 3 of bank 2048 in the user register, then loaded back; program 4 was never
  // saved.
  cSaveProgramCommand save(0, tag, 2048, 3, "Room", "test", REGISTER_USER, true);
  ASSERT_EQ(Send(drav, &save), 0);
  cLoadProgramCommand load(0, tag, 2048, 3, REGISTER_USER);
  ASSERT_EQ(Send(drav, &load), 0);
  EXPECT_EQ(database->CurrentAlgorithmID(0, 2), 0x107);
  cLoadProgramCommand missing(0, tag, 2048, 4, REGISTER_USER);
  EXPECT_EQ(Send(drav, &missing), ERRVAL_NOT_FOUND);
}

TEST_F(DRAVTest, ChipBeyondTheImageCapacityFailsLoadingObjects) {
  TestPluginFolder plugins(mRoot);
  plugins.Add("plugin_0100", "a.so");
  plugins.Add("plugin_too_big", "b.so");
  cDRAV* drav = MakeCore(1);
  // The image failure fails Startup and stays as the runnable status; the log names the loading
  // step and the table stays empty.
  EXPECT_EQ(drav->Startup(), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(drav->GetRunnableStatus(), ERRVAL_OUT_OF_RANGE);
  EXPECT_NE(ReadLog().find("Loading objects"), std::string::npos);
  EXPECT_EQ(drav->GetSystemDatabase()->AlgorithmCount(), 0u);
}

}  // namespace
