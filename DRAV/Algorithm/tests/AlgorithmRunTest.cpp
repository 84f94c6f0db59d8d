// Starting, running and stopping an algorithm: the start sequence, the dirty values it
// turns into commands for the chips that carry them, and the latched DSP error.
#include "DRAV/Algorithm/tests/AlgorithmFixture.h"
#include "DRAV/Algorithm/cDSPcommand.h"
#include "platform/enums/Errval.h"

namespace {

using Bytes = std::vector<u8>;

TEST_F(AlgorithmTest, BuildTakesATagAndTheAutomationSlots) {
  // The tags, partition index and owner type checked below come from the fixture's system,
  // partition and description.
  ASSERT_EQ(0, algorithm.Build(&system, &partition, 1, &description, &automation));
  EXPECT_EQ(500u, algorithm.GetAlgorithmTag());
  EXPECT_EQ(500u, algorithm.GetObjectTag());
  EXPECT_EQ(0x77u, algorithm.GetPartitionTag());
  EXPECT_EQ(2u, algorithm.GetPartitionIndex());
  EXPECT_EQ(6u, algorithm.GetOwnerTargetType());
  EXPECT_EQ(cAlgorithm::BASE_MARK, algorithm.GetBaseMark());
  EXPECT_EQ(&algorithm, algorithm.GetAlgorithm());
  EXPECT_EQ(4u, algorithm.GetParameterCount());
  // Build reports to automation with 1, 2 and the parameter count 4.
  EXPECT_EQ(std::vector<std::string>{"main 1 2 4"}, automation.calls);
  EXPECT_EQ(20, automation.slots[1].currentValue);
}

// Chip 0 gets two patch commands (opcode 5) and chip 1 gets one; then each chip's download, the
// InitHook, a start command (opcode 1) per chip, and the running report.
TEST_F(AlgorithmTest, StartPatchesLoadsHooksStartsAndReportsRunningInThatOrder) {
  ASSERT_EQ(0, BuildAndStart(0x4000));
  std::vector<std::string> order;
  for (const CHIP_CALL& call : partition.log) {
    order.push_back(call.what + " " + std::to_string(call.chip) + " " +
                    (call.bytes.empty() ? "" : std::to_string(call.bytes[0])));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"dsp 0 5", "dsp 0 5", "dsp 1 5", "download 0 8",
                                             "download 1 8", "InitHook 0 ", "dsp 0 1", "dsp 1 1",
                                             "running 0 "}));
  EXPECT_EQ(partition.log[0].bytes, (Bytes{5, 3, 0x00, 0x41, 0, 0}));
  EXPECT_EQ(partition.log[1].bytes, (Bytes{5, 9, 0x20, 0x40, 0, 0}));
  // The download starts at the record's start word with its code.
  EXPECT_EQ(partition.log[4].bytes, (Bytes{0x08, 0xE0, 4081 & 0xFF, 0xA1}));
  // The last automation call reports the machine active (1) on the same 1, 2 as Build.
  EXPECT_EQ(automation.calls.back(), "active 1 2 1");
}

TEST_F(AlgorithmTest, DoubleSpeedStartsTheDoubleSpeedSet) {
  system.doubleSpeed = true;
  ASSERT_EQ(0, BuildAndStart());
  // Double speed picks program set 1, whose image covers chip 0 alone.
  EXPECT_EQ(&sets[1], algorithm.GetProgramSet());
  EXPECT_EQ(3u, Sent().size());  // chip 0's two patches and its start command
}

TEST_F(AlgorithmTest, ARefusingInitHookEndsTheStartBeforeTheStartCommands) {
  algorithm.initOk = false;
  // The failure ends the start right after the hook: no start command and no active report, so
  // automation holds only Build's call.
  EXPECT_EQ(ERRVAL_UNDEFINED, BuildAndStart());
  EXPECT_EQ(partition.log.back().what, "InitHook");
  EXPECT_EQ(automation.calls.size(), 1u);
}

// Each element is sent to every chip that carries it, with that chip's own element number: delay 1
// is 41 on chip 0 and 51 on chip 1, while filter 0 and coefficient 0's width exist only on chip 0.
TEST_F(AlgorithmTest, ElementsGoToEveryChipThatCarriesThemWithThatChipsId) {
  ASSERT_EQ(0, BuildAndStart());
  partition.log.clear();
  algorithm.SetDelayDirty(1, 1000);
  algorithm.SetDelayCoefficientDirty(1, 0x1C0, 4);
  algorithm.SetFilterDirty(0, 200);
  algorithm.SetHipassFilterDirty(3, 77, true);
  algorithm.SetCoefficientDirty(1, 255, 2);
  algorithm.SetWidthDirty(0, 181, 98, 0, 4);
  algorithm.SetVoiceFilterDirty(2, 33, true);
  algorithm.SetMixDirty(0.999);
  // PostProcess returns true when it sent something.
  EXPECT_TRUE(algorithm.PostProcess(true));
  const std::vector<std::pair<u32, Bytes>> expected = {
      {0, {6, 1, 41, 0xED, 3, 0, 0, 0x4C, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {1, {6, 1, 51, 0xED, 3, 0, 0, 0x4C, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      {0, {7, 1, 41, 4, 0xC0}},
      {1, {7, 1, 51, 4, 0xC0}},
      {0, {9, 1, 60, 200}},
      {0, {10, 1, 63, 77, 1}},
      {1, {10, 1, 73, 77, 1}},
      {0, {8, 61, 2, 255}},
      {1, {8, 71, 2, 255}},
      {0, {8, 62, 0, 181}},
      {0, {8, 63, 4, 98}},
      {1, {8, 73, 4, 98}},
      {0, {23, 1, 99}},
      {1, {23, 1, 99}},
      {0, {33, 1, 62, 1, 33}},
  };
  ASSERT_EQ(partition.log.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(partition.log[i].chip, expected[i].first);
    EXPECT_EQ(partition.log[i].bytes, expected[i].second);
  }
  // Everything sent is clean now.
  partition.log.clear();
  EXPECT_FALSE(algorithm.PostProcess(true));
  EXPECT_TRUE(partition.log.empty());
}

// Each index equals or exceeds the count in the fixture's program sets, so nothing is marked dirty
// and nothing is sent.
TEST_F(AlgorithmTest, IndicesBeyondTheProgramSetsCountsChangeNothing) {
  ASSERT_EQ(0, BuildAndStart());
  partition.log.clear();
  algorithm.SetDelayDirty(4, 10);  // the delay count
  algorithm.SetDelayCoefficientDirty(4, 1, 1);
  algorithm.SetFilterDirty(4, 1);
  algorithm.SetHipassFilterDirty(99, 1, true);
  algorithm.SetCoefficientDirty(2, 1, 1);  // the plain coefficient count
  algorithm.SetWidthDirty(1, 1, 1, 1, 1);  // the width count
  algorithm.SetVoiceFilterDirty(16, 1, false);
  EXPECT_FALSE(algorithm.PostProcess(false));
  EXPECT_TRUE(partition.log.empty());
}

// Each setter marks one diffusor element (0 scale, 1 mid-RT, 2 gain); RunDiffusor sends only the
// marked ones and then clears them.
TEST_F(AlgorithmTest, DiffusorElementsFollowTheirDiffusionValue) {
  ASSERT_EQ(0, BuildAndStart());
  const struct {
    const char* name;
    double gain, scale, midRt;
    std::vector<Bytes> sent;
  } cases[] = {
      // Scale exactly 0.5 sends the full value; 0.25 on multiply 100, add 10 sends 61.
      {"scale 0.5", -1, 0.5, -1, {{25, 0, 0, 200}}},
      {"scale 0.25", -1, 0.25, -1, {{25, 0, 0, 61}}},
      {"mid-RT 0.25", -1, -1, 0.25, {{25, 0, 1, 150}}},
      {"mid-RT 0.1", -1, -1, 0.1, {{25, 0, 1, 51}}},
      {"gain", 0.5, -1, -1, {{25, 0, 2, 26}}},
      {"all", 1.0, 0.0, 0.0, {{25, 0, 0, 11}, {25, 0, 1, 11}, {25, 0, 2, 51}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    partition.log.clear();
    if (c.gain >= 0) algorithm.SetDiffusGain(c.gain);
    if (c.scale >= 0) algorithm.SetDiffusScaleGain(c.scale);
    if (c.midRt >= 0) algorithm.SetDiffusMidRtGain(c.midRt);
    EXPECT_TRUE(algorithm.RunDiffusor(false));
    EXPECT_EQ(Sent(), c.sent);
    EXPECT_FALSE(algorithm.RunDiffusor(false));  // the flags were cleared
  }
}

TEST_F(AlgorithmTest, TheFirstFailedCommandIsLatchedAndNothingIsSentAfterIt) {
  ASSERT_EQ(0, BuildAndStart());
  partition.calls = 0;
  // failAtCall = 1 makes the second command fail; the mix goes to both chips, so chip 1's mix
  // fails.
  partition.failAtCall = 1;
  partition.log.clear();
  algorithm.SetMixDirty(0.5);  // two chips: the second command fails
  algorithm.SetFilterDirty(1, 5);
  algorithm.PostProcess(false);
  EXPECT_EQ(ERRVAL_FENNOC_COMMAND_TIMEOUT, algorithm.GetDSPError());
  // The failed command is still logged, so the log holds two entries; nothing after it reaches the
  // partition.
  EXPECT_EQ(2u, partition.log.size());
  // Both chips' filter commands are refused and counted rather than sent.
  EXPECT_EQ(2u, algorithm.GetRefusedCommandCount());  // the filter on both chips

  const cDSPcommand start = cDSPcommand::Start();
  // Each command path returns the latched error without sending.
  EXPECT_EQ(ERRVAL_FENNOC_COMMAND_TIMEOUT, algorithm.DSPcommand(0, &start, 1));
  EXPECT_EQ(ERRVAL_FENNOC_COMMAND_TIMEOUT, algorithm.ExtensionDSPcommand(0, "x", 1));
  EXPECT_EQ(ERRVAL_FENNOC_COMMAND_TIMEOUT, algorithm.LoadDatabase(0));
  EXPECT_EQ(3u, algorithm.GetRefusedCommandCount());
  EXPECT_EQ(2u, partition.log.size());

  // The parameters still run, post-processing never again.
  const int runs = algorithm.postProcessRuns;
  // A dirty parameter still runs (ran is set), but post-processing no longer runs and SystemRun
  // returns false.
  algorithm.FetchParameterPointer(0)->MarkDirty();
  bool ran = false;
  EXPECT_FALSE(algorithm.SystemRun(false, false, &ran));
  EXPECT_TRUE(ran);
  EXPECT_EQ(runs, algorithm.postProcessRuns);
}

TEST_F(AlgorithmTest, SystemRunRunsDirtyParametersThenPostProcess) {
  ASSERT_EQ(0, BuildAndStart());
  bool ran = false;
  algorithm.SetMixDirty(1.0);
  // The first run sends the mix and runs post-processing once; the second finds nothing dirty.
  EXPECT_TRUE(algorithm.SystemRun(false, true, &ran));
  EXPECT_TRUE(ran);  // built parameters start dirty
  EXPECT_EQ(1, algorithm.postProcessRuns);
  ran = false;
  EXPECT_FALSE(algorithm.SystemRun(false, true, &ran));
  EXPECT_FALSE(ran);
}

TEST_F(AlgorithmTest, ShutdownReportsTheStopAndARefusingHook) {
  ASSERT_EQ(0, BuildAndStart());
  EXPECT_EQ(0, algorithm.SystemShutdown());
  // A clean shutdown reports the machine inactive (0).
  EXPECT_EQ(automation.calls.back(), "active 1 2 0");
  algorithm.shutdownOk = false;
  // A refusing ShutdownHook gives ERRVAL_HOOK_FAILED.
  EXPECT_EQ(ERRVAL_HOOK_FAILED, algorithm.SystemShutdown());
}

TEST_F(AlgorithmTest, TheBaseAlgorithmHasNoTagAndNoLocalData) {
  // A default-built cAlgorithm, with no Build, still answers the hooks with success.
  cAlgorithm plain;
  EXPECT_EQ(ALGORITHM_TAG_NONE, plain.GetTypeTag());
  EXPECT_EQ(nullptr, plain.GetLocalData());
  EXPECT_FALSE(plain.PostProcess(true));
  EXPECT_TRUE(plain.InitHook(&description));
  EXPECT_TRUE(plain.ShutdownHook());
}

}  // namespace
