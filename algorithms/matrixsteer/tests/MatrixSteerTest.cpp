// The decoder on a recording machine: what its passes send to chip 0's extension channel,
// its parameters' texts, and its refusals.
#include <gtest/gtest.h>

#include "algorithms/matrixsteer/MatrixSteerTable.h"
#include "algorithms/matrixsteer/cMatrixSteer.h"
#include "algorithms/parameters/tests/ParameterRig.h"

namespace {

// Copies the constexpr table into the vector the rig takes.
std::vector<PARAMETER_INIT_STRUCT> TableRows() {
  const auto table = MatrixSteerTable();
  return {table.begin(), table.end()};
}

class MatrixSteerTest : public testing::Test {
 protected:
  // The rate is in hertz, and the double-speed fixture passes 96000.
  explicit MatrixSteerTest(u32 sampleRate = 44100) : rig(TableRows(), CreateMatrixSteerAlgorithm, sampleRate) {}

  // The extension commands of one pass, each with its chip, and the pass's answer.
  std::vector<Bytes> Pass(bool* answer = nullptr) {
    // Only this pass's calls are kept, so start-up traffic is dropped.
    rig.partition.log.clear();
    bool ran = false;
    const bool sent = rig.algorithm->SystemRun(false, false, &ran);
    if (answer != nullptr) *answer = sent;
    std::vector<Bytes> commands;
    for (const CHIP_CALL& call : rig.partition.log) {
      // Every call the decoder makes must be an extension command to chip 0.
      EXPECT_EQ(call.what, "ext");
      EXPECT_EQ(call.chip, 0u);
      commands.push_back(call.bytes);
    }
    return commands;
  }

  ParameterRig rig;
};

TEST_F(MatrixSteerTest, FirstPassSendsEveryItemTheRateAndTheStartThenOnlyChanges) {
  ASSERT_EQ(rig.Start(), 0);
  bool answer = false;
  // The table's defaults for rows 0 to 7 come first, then 44 for 44100 Hz, then the start notice
  // with 0.
  const std::vector<Bytes> first = {{0, 0}, {1, 30}, {2, 0}, {3, 1}, {4, 7}, {5, 7},
                                    {6, 0}, {7, 0}, {8, 44}, {9, 0}};
  EXPECT_EQ(Pass(&answer), first);
  EXPECT_TRUE(answer);
  // With nothing dirty the pass sends no commands and answers false.
  EXPECT_EQ(Pass(&answer), std::vector<Bytes>{});
  EXPECT_FALSE(answer);

  ASSERT_EQ(rig.Set(6, 40), 0);
  EXPECT_EQ(Pass(), (std::vector<Bytes>{{6, 40}}));
  // Changing only the rate sends only the rate command, with 48000 carried as 48.
  rig.system.sampleRate = 48000;
  EXPECT_EQ(Pass(), (std::vector<Bytes>{{8, 48}}));

  EXPECT_EQ(rig.algorithm->SystemShutdown(), 0);
  // The start was already sent, so shutdown yields only the stop notice.
  EXPECT_EQ(Pass(&answer), (std::vector<Bytes>{{10, 0}}));
  EXPECT_TRUE(answer);
}

class MatrixSteerAtDoubleSpeedTest : public MatrixSteerTest {
 protected:
  MatrixSteerAtDoubleSpeedTest() : MatrixSteerTest(96000) {}
};

TEST_F(MatrixSteerAtDoubleSpeedTest, FirstPassCarriesTheRateInKilohertz) {
  ASSERT_EQ(rig.Start(), 0);
  const std::vector<Bytes> sent = Pass();
  ASSERT_EQ(sent.size(), 10u);
  // 96000 Hz goes as 96, which still fits in one byte.
  EXPECT_EQ(sent[8], (Bytes{8, 96}));
}

TEST_F(MatrixSteerTest, ARefusedCommandEndsThePassAndEveryLaterOne) {
  ASSERT_EQ(rig.Start(), 0);
  // The calls before the first pass: address patches, downloads and start commands.
  rig.partition.failAtCall = rig.partition.calls + 3;
  bool answer = false;
  // Items after the refusal are not tried, so the log stops at item 3. The answer stays true
  // because earlier items went out.
  EXPECT_EQ(Pass(&answer), (std::vector<Bytes>{{0, 0}, {1, 30}, {2, 0}, {3, 1}}));
  EXPECT_TRUE(answer);
  ASSERT_EQ(rig.Set(6, 40), 0);
  // After a refusal even a fresh change sends nothing, and the algorithm reports a DSP error.
  EXPECT_EQ(Pass(&answer), std::vector<Bytes>{});
  EXPECT_FALSE(answer);
  EXPECT_NE(rig.algorithm->GetDSPError(), 0);
}

TEST_F(MatrixSteerTest, SettingsShowTheirTexts) {
  ASSERT_EQ(rig.Start(), 0);
  struct CASE {
    u32 row;
    s16 value;
    const char* shortText;
    const char* longText;
  };
  const CASE cases[] = {
      {0, 0, "Unlocked", "Unlocked"}, {0, 1, "Locked", "Locked"},
      {1, 0, "LR", "LR"},             {1, 45, "Center", "Center"},   {1, 20, "  20", "  20"},
      {2, 0, "Normal", "Normal"},     {2, 1, "Wide", "Wide"},
      {3, 0, "Rear", "Rear"},         {3, 1, "Neutral", "Neutral"},  {3, 2, "Front", "Front"},
      {4, 0, "2.2 4.9", "2.2KHz 4.9KHz"}, {4, 5, "3.8 12.0", "3.8KHz 12KHz"},
      {4, 15, "9.0 20.0", "9.0KHz 20KHz"},
      {5, 0, "Low", "Low"},           {5, 15, "High", "High"},       {5, 7, "   7", "   7"},
      {6, 40, "  40 MS", "  40  MS"},
      {7, 0, "Normal", "Normal"},     {7, 1, "Bypass", "Bypass"},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " value " << c.value);
    ASSERT_EQ(rig.Set(c.row, c.value), 0);
    EXPECT_EQ(rig.ShortText(c.row), c.shortText);
    EXPECT_EQ(rig.LongText(c.row), c.longText);
  }
  for (u32 row : {0u, 2u, 3u, 4u, 7u}) {
    EXPECT_EQ(rig.Display(row, -1), "???") << row;
  }
}

TEST(MatrixSteerTagTest, ADecoderParameterOnAnotherAlgorithmFailsTheStart) {
  // The rig's algorithm carries the reverb tag, so each decoder parameter's InitHook refuses it.
  ParameterRig rig(TableRows(), 44100, ALGORITHM_TAG_REVERB);
  EXPECT_EQ(rig.Start(), ERRVAL_HOOK_FAILED);
}

}  // namespace
