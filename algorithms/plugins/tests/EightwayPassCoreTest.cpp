// EightwayPass in the algorithm folder of a started core: listed in the algorithm table,
// loaded on the eight-channel machine at both speeds, with no parameters.
#include "algorithms/plugins/tests/PluginCoreFixture.h"
#include "DRAV/interface/cParameterCommand.h"

namespace {

TEST_F(PluginCoreTest, EightwayPassRunsOnTheEightChannelMachineAtBothSpeeds) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"EightwayPass"}));
  ASSERT_EQ(mDatabase->AlgorithmCount(), 1u);
  PARTITION_TYPE type{};
  const char* name = nullptr;
  EXPECT_EQ(mDatabase->AlgorithmID(0, &type, &name), 0x400);
  EXPECT_EQ(type, PARTITION_TYPE_EIGHT_CHANNEL);
  EXPECT_STREQ(name, "EightwayPass");

  for (const bool doubleSpeed : {false, true}) {
    SCOPED_TRACE(doubleSpeed);
    if (doubleSpeed) {
      ASSERT_NO_FATAL_FAILURE(SetSpeed(true));
    }
    const PARTITION_GROUP group = doubleSpeed ? 127 : 63;
    ASSERT_NO_FATAL_FAILURE(Partition(group));
    ASSERT_NO_FATAL_FAILURE(LoadAndExpectOnCard(0x400, group, 0, doubleSpeed));

    EXPECT_EQ(mDatabase->CurrentAlgorithmParameterCount(0, 0), 0u);
    const u32 tag = mDatabase->CurrentPartitionTag(0, 0);
    cParameterCommand set(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 0, tag, MATCH_ANY_TAG, 0, 0, 0, 1, 0);
    EXPECT_EQ(Send(set), ERRVAL_NO_PARAMETER);
    cParameterCommand text(CMD_GET_PARAMETER_DISPLAY, TARGET_ALGORITHM, 0, tag, MATCH_ANY_TAG, 0, 0, 0, 0, 0);
    EXPECT_EQ(Send(text), ERRVAL_NO_PARAMETER);
  }
}

}  // namespace
