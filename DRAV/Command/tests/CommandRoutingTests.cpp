// The command road's routing: every command ends in exactly one completion, with the
// result of the first check or hop that answers it.
#include "DRAV/Command/CommandRouting.h"
#include "DRAV/Command/iCommandPartition.h"
#include "DRAV/Command/iCommandUnit.h"
#include "DRAV/interface/cParameterCommand.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveMap.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {
// The results are distinct, so each expected value shows which fake answered.
constexpr ERRVAL kSystemResult = 7000;
constexpr ERRVAL kAutomationResult = 7001;
constexpr ERRVAL kUnitResult = 7002;
constexpr ERRVAL kPartitionResult = 7003;
constexpr ERRVAL kParameterResult = 7004;
constexpr ERRVAL kAlgorithmResult = 7005;
// kAlgorithmTag is the fake's running algorithm. kPartitionTag is the only tag RunRoad resolves to
// a partition.
constexpr u32 kAlgorithmTag = 57;
constexpr u32 kPartitionTag = 33;

// Each Run call returns its own constant result. ringFull makes posting fail, and algorithmRuns
// decides whether a running algorithm is reported.
class cFakePartition final : public iCommandPartition {
 public:
  bool ringFull = false;
  bool algorithmRuns = true;
  // Records the target passed to RunParameterCommand, so the table test can check that it arrived
  // unchanged.
  u32 lastParameterTarget = 0;

  bool PostPartitionCommand(cCommand*) override { return !ringFull; }
  ERRVAL RunPartitionCommand(cCommand*) override { return kPartitionResult; }
  ERRVAL RunParameterCommand(u32 target, cCommand*) override {
    lastParameterTarget = target;
    return kParameterResult;
  }
  // The tag is written even when false is returned; only the return value says whether an
  // algorithm runs.
  bool GetRunningAlgorithmTag(u32* tag) const override {
    *tag = kAlgorithmTag;
    return algorithmRuns;
  }
  ERRVAL RunAlgorithmCommand(cCommand*) override { return kAlgorithmResult; }
};

// Keeps posted commands in a list instead of passing them to a thread, and refuses every post
// while ringFull is set.
class cFakeUnit final : public iCommandUnit {
 public:
  explicit cFakeUnit(u32 id) : mId(id) {}
  bool ringFull = false;
  cFakePartition* partition = nullptr;  // the partition that carries kPartitionTag
  std::vector<cCommand*> posted;

  u32 GetUnitID() const override { return mId; }
  bool PostUnitCommand(cCommand* command) override {
    if (ringFull) return false;
    posted.push_back(command);
    return true;
  }

 private:
  u32 mId;
};

// runnable and automationActive feed RouteCommand's first two checks. RouteFindUnit finds only the
// one unit whose ID matches, and automation commands are collected instead of run.
class cFakeContext final : public iCommandRouteContext {
 public:
  ERRVAL runnable = 0;
  bool automationActive = false;
  cFakeUnit* unit = nullptr;
  std::vector<cCommand*> automation;

  ERRVAL RouteRunnableStatus() const override { return runnable; }
  bool RouteAutomationActive() const override { return automationActive; }
  iCommandUnit* RouteFindUnit(u32 index) override {
    return unit != nullptr && unit->GetUnitID() == index ? unit : nullptr;
  }
  ERRVAL RouteSystemCommand(cCommand*) override { return kSystemResult; }
  void RouteAutomationCommand(cCommand* command) override { automation.push_back(command); }
};

// Runs a command along the whole road, playing the unit, partition and automation
// threads in turn, and records every completion.
struct RoadResult {
  std::vector<ERRVAL> completions;
};

// Each stage either yields a result, which ends the road, or hands the command on. Exactly one
// completion is pushed per run, which the table test asserts.
RoadResult RunRoad(cFakeContext& context, cCommand* command) {
  RoadResult road;
  if (auto result = RouteCommand(context, command)) {
    road.completions.push_back(*result);
    return road;
  }
  // A non-empty automation list means RouteCommand handed the command to the engine, which the
  // fake completes with kAutomationResult.
  if (!context.automation.empty()) {
    road.completions.push_back(kAutomationResult);
    return road;
  }
  // Handed to the unit thread.
  EXPECT_EQ(context.unit->posted.size(), 1u);
  // Target 1 is the unit's own command, so the road ends with the unit's result and no partition
  // lookup.
  if (command->target == TARGET_UNIT) {
    road.completions.push_back(kUnitResult);
    return road;
  }
  // Plays the unit thread's lookup: only kPartitionTag resolves, and only while the unit holds a
  // partition. A null partition leads to ERRVAL_NO_PARTITION.
  cFakePartition* partition =
      command->partitionTag == kPartitionTag ? context.unit->partition : nullptr;
  if (auto result = RouteToPartition(partition, command)) {
    road.completions.push_back(*result);
    return road;
  }
  // Reached only after a successful post, and posting succeeds only with a non-null partition.
  road.completions.push_back(ExecuteOnPartition(*partition, command));
  return road;
}

// One table row: the target, whether the unit and the partition exist, the parameter flag, the
// owner tag, and the single expected result.
struct RouteCase {
  const char* name;
  u32 target;
  bool unitPresent;
  bool partitionPresent;
  u8 parameterFlag;
  u32 ownerTag;
  ERRVAL expected;
};

// The rows cover each target, a missing unit or partition at each hop, and the owner-tag cases.
// Target 9 matches no case label and answers ERRVAL_UNKNOWN_COMMAND.
const RouteCase kCases[] = {
    {"system", TARGET_SYSTEM, false, false, 0, 0, kSystemResult},
    {"automation", TARGET_AUTOMATION, false, false, 0, 0, kAutomationResult},
    {"unknown target", 9, true, true, 0, 0, ERRVAL_UNKNOWN_COMMAND},
    {"unit", TARGET_UNIT, true, false, 0, 0, kUnitResult},
    {"missing unit", TARGET_UNIT, false, false, 0, 0, ERRVAL_UNKNOWN_TARGET},
    {"partition, missing unit", TARGET_PARTITION, false, true, 0, 0, ERRVAL_UNKNOWN_TARGET},
    {"partition command", TARGET_PARTITION, true, true, 0, 0, kPartitionResult},
    {"missing partition", TARGET_PARTITION, true, false, 0, 0, ERRVAL_NO_PARTITION},
    {"partition parameter", TARGET_PARTITION, true, true, 1, 0, kParameterResult},
    {"input shell parameter", TARGET_INPUT_SHELL, true, true, 1, 0, kParameterResult},
    {"output shell parameter", TARGET_OUTPUT_SHELL, true, true, 1, 0, kParameterResult},
    {"soft row parameter", TARGET_SOFT_ROW, true, true, 1, 0, kParameterResult},
    {"soft row without flag", TARGET_SOFT_ROW, true, true, 0, 0, kPartitionResult},
    {"target 3", TARGET_NONE, true, true, 0, 0, ERRVAL_UNKNOWN_TARGET},
    {"target 3, missing partition", TARGET_NONE, true, false, 0, 0, ERRVAL_NO_PARTITION},
    {"algorithm, tag matches", TARGET_ALGORITHM, true, true, 1, kAlgorithmTag, kAlgorithmResult},
    {"algorithm, any owner", TARGET_ALGORITHM, true, true, 1, MATCH_ANY_TAG, kAlgorithmResult},
    {"algorithm, stale tag", TARGET_ALGORITHM, true, true, 1, kAlgorithmTag + 1, ERRVAL_ALGORITHM_MISMATCH},
    {"algorithm without flag", TARGET_ALGORITHM, true, true, 0, kAlgorithmTag, ERRVAL_UNKNOWN_TARGET},
    {"algorithm, missing partition", TARGET_ALGORITHM, true, false, 1, kAlgorithmTag, ERRVAL_NO_PARTITION},
};

class RoutingTable : public testing::TestWithParam<RouteCase> {};

TEST_P(RoutingTable, CompletesOnceWithItsResult) {
  const RouteCase& c = GetParam();
  cFakePartition partition;
  cFakeUnit unit(1);
  // The unit always exists as an object; partitionPresent decides whether the kPartitionTag lookup
  // finds anything.
  unit.partition = c.partitionPresent ? &partition : nullptr;
  cFakeContext context;
  context.unit = &unit;

  // Unit index 1 matches the fake unit's ID, while 2 makes RouteFindUnit return null, which models
  // a missing unit.
  cParameterCommand command(CMD_SET_PARAMETER_VALUE, static_cast<COMMAND_TARGET>(c.target),
                            c.unitPresent ? 1 : 2, kPartitionTag, c.ownerTag, 0, 0, 0,
                            s16{5}, 0);
  // The flag is set after construction, so the same command type plays both parameter and
  // non-parameter commands.
  command.parameterFlag = c.parameterFlag;

  const RoadResult road = RunRoad(context, &command);
  ASSERT_EQ(road.completions.size(), 1u);
  EXPECT_EQ(road.completions[0], c.expected);
  // Only parameter rows check the forwarded target, for example TARGET_SOFT_ROW arriving at
  // RunParameterCommand as TARGET_SOFT_ROW.
  if (c.expected == kParameterResult) {
    EXPECT_EQ(partition.lastParameterTarget, c.target);
  }
}

// Each non-alphanumeric character becomes an underscore, because test names must be identifiers.
// For example, "target 3, missing partition" becomes target_3__missing_partition.
INSTANTIATE_TEST_SUITE_P(Targets, RoutingTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<RouteCase>& info) {
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// Tries both nonzero statuses against the system, unit, partition, automation and unknown targets.
// Each combination returns the status and posts nothing anywhere.
TEST(Routing, RunnableStatusAnswersEveryTargetFirst) {
  for (ERRVAL status : {ERRVAL_DRAV_UNAVAILABLE, ERRVAL_NO_DSP_CARDS}) {
    for (u32 target : {0u, 1u, 2u, 8u, 9u}) {
      cFakeUnit unit(0);
      cFakeContext context;
      context.unit = &unit;
      context.runnable = status;
      cCommand command(static_cast<COMMAND_TARGET>(target), CMD_PARTITION_UNIT, 0);
      EXPECT_EQ(RouteCommand(context, &command), std::optional<ERRVAL>(status));
      EXPECT_TRUE(unit.posted.empty());
      EXPECT_TRUE(context.automation.empty());
    }
  }
}

// The same command is refused while automation is active and posted once automation stops, so the
// flag alone never blocks it.
TEST(Routing, BlockedWhileAutomatedOnlyWhileAutomationIsActive) {
  cFakeUnit unit(0);
  cFakeContext context;
  context.unit = &unit;
  cCommand command(TARGET_UNIT, CMD_PARTITION_UNIT, 0);
  command.blockedWhileAutomated = 1;

  context.automationActive = true;
  EXPECT_EQ(RouteCommand(context, &command), std::optional<ERRVAL>(ERRVAL_AUTOMATION_ACTIVE));
  EXPECT_TRUE(unit.posted.empty());

  context.automationActive = false;
  EXPECT_EQ(RouteCommand(context, &command), std::nullopt);
  EXPECT_EQ(unit.posted.size(), 1u);
}

// Points the platform root at a fresh temporary directory with a C subfolder, so the error log
// lands where the test reads it back.
TEST(Routing, FullRingsAnswerTheirCodesAndAreLogged) {
  char pattern[] = "/tmp/orvex-road-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string root = pattern;
  std::filesystem::create_directories(root + "/C");
  OsSetPlatformRoot(root);
  InitCorvathErrorLog();

  cFakePartition partition;
  cFakeUnit unit(0);
  unit.partition = &partition;
  cFakeContext context;
  context.unit = &unit;

  unit.ringFull = true;
  cCommand unitCommand(TARGET_UNIT, CMD_PARTITION_UNIT, 0);
  EXPECT_EQ(RouteCommand(context, &unitCommand), std::optional<ERRVAL>(ERRVAL_UNIT_QUEUE_FULL));

  partition.ringFull = true;
  cCommand partitionCommand(TARGET_PARTITION, CMD_SET_PARTITION_MUTE, 0, kPartitionTag);
  EXPECT_EQ(RouteToPartition(&partition, &partitionCommand), std::optional<ERRVAL>(ERRVAL_PARTITION_QUEUE_FULL));

  // The log is closed before its file is opened and read.
  CloseCorvathErrorLog();
  std::string log;
  if (FILE* file = std::fopen((root + "/C/Corvath.log").c_str(), "rb")) {
    // NUL bytes are skipped, so the search runs over the text alone.
    for (int ch; (ch = std::fgetc(file)) != EOF;)
      if (ch != 0) log.push_back(static_cast<char>(ch));
    std::fclose(file);
  }
  EXPECT_NE(log.find("UnitCommandProcessor"), std::string::npos);
  EXPECT_NE(log.find("PartitionCommandProcessor"), std::string::npos);
  std::filesystem::remove_all(root);
}

// With no running algorithm, even a MATCH_ANY_TAG owner is refused, because the running-tag check
// comes before the owner comparison.
TEST(Routing, AlgorithmCommandWithoutRunningAlgorithmAnswers402) {
  cFakePartition partition;
  partition.algorithmRuns = false;
  cParameterCommand command(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 0, kPartitionTag,
                            MATCH_ANY_TAG, 0, 0, 0, s16{1}, 0);
  EXPECT_EQ(ExecuteOnPartition(partition, &command), ERRVAL_ALGORITHM_MISMATCH);
}
}  // namespace
