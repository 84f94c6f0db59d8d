// EightwayPass: the base algorithm with no parameters, and the routing that takes each of
// the eight channels through one chip.
#include <gtest/gtest.h>

#include <memory>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "algorithms/plugins/tests/LoadedModule.h"

namespace {

// The factory in the description must be the very function the module exports under this symbol;
// the test then calls it and owns the algorithm it creates.
TEST(EightwayPassTest, AlgorithmIsTheBaseWithoutTagLocalDataOrPostProcessing) {
  LoadedModule module("EightwayPass");
  ASSERT_NE(module.description, nullptr);
  EXPECT_EQ(module.description->parameterCount, 0u);
  EXPECT_EQ(module.description->parameterTable, nullptr);
  auto create = module.Symbol<cAlgorithm* (*)()>("_Z18CreateEightwayPassv");
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(module.description->factory, create);
  std::unique_ptr<cAlgorithm> algorithm(create());
  ASSERT_NE(algorithm, nullptr);
  EXPECT_EQ(algorithm->GetTypeTag(), ALGORITHM_TAG_NONE);
  EXPECT_EQ(algorithm->GetLocalData(), nullptr);
  EXPECT_FALSE(algorithm->PostProcess(false));
  EXPECT_TRUE(algorithm->InitHook(module.description));
  EXPECT_TRUE(algorithm->ShutdownHook());
  EXPECT_EQ(algorithm->GetBaseMark(), cAlgorithm::BASE_MARK);
}

TEST(EightwayPassTest, ChannelsCAndCPlusFourPassChipCAtBothSpeeds) {
  LoadedModule module("EightwayPass");
  ASSERT_NE(module.description, nullptr);
  for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
    const ALG_ROUTING_RECORD& routing = *module.description->routing[speed];
    for (u32 c = 0; c < 4; ++c) {
      for (u32 k = 0; k < ALG_ROUTING_SLOTS; ++k) {
        // Channel c enters in slots 0 and 1 and leaves through outputs 16 + c and 20 + c. For c =
        // 2 that is inputs 2 and 6 and outputs 18 and 22; every other slot is empty.
        EXPECT_EQ(routing.inputs[c][k], k == 0 ? c : k == 1 ? c + 4 : ALG_ROUTING_EMPTY);
        EXPECT_EQ(routing.outputs[c][k], k == 0 ? 16 + c : k == 1 ? 20 + c : ALG_ROUTING_EMPTY);
      }
      // No channel has an extension kernel at either speed.
      EXPECT_EQ(routing.extensionKernels[c], nullptr);
    }
  }
}

}  // namespace
