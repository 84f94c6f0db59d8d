/*
 * The description has four parameter rows and one program set per speed; the speed 0 set spans
 * both chips and the others only chip 0. Every chip call, InitHook call and running or stopped
 * notice lands in partition.log in call order. BuildAndStart runs Build and, only when it
 * succeeds, SystemInit. Sent() reads back just the DSP commands.
 */
#pragma once
// A test description with two chips, a recording partition, system and automation
// doubles, and an algorithm whose hooks and post-processing are logged beside the chip
// commands, so that tests see exactly what reaches the card and in which order.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Algorithm/iAlgorithmAutomation.h"
#include "DRAV/Algorithm/tests/RecordingPartition.h"
#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Parameter/tests/ParameterSystemDouble.h"

class TestAutomation : public iAlgorithmAutomation {
public:
  PARAMETER_AUTOMATION_SLOT* SetMainList(u32 unit, u32 partition, u32 count,
                                         u8** dirtyFlag) override {
    // Calls are kept as text so tests can compare both their order and their arguments.
    calls.push_back("main " + std::to_string(unit) + " " + std::to_string(partition) + " " +
                    std::to_string(count));
    *dirtyFlag = &dirty;
    return slots;
  }
  void SetActive(u32 unit, u32 partition, bool active) override {
    calls.push_back("active " + std::to_string(unit) + " " + std::to_string(partition) + " " +
                    std::to_string(active));
    // The notice also goes into the partition log, so its order relative to chip commands can be
    // checked.
    if (log != nullptr) log->push_back({active ? "running" : "stopped", 0, {}});
  }

  std::vector<std::string> calls;
  std::vector<CHIP_CALL>* log = nullptr;
  PARAMETER_AUTOMATION_SLOT slots[8] = {};
  u8 dirty = 0;
};

// An algorithm that logs its hooks and sends everything dirty in PostProcess.
class LoggingAlgorithm : public cAlgorithm {
public:
  explicit LoggingAlgorithm(std::vector<CHIP_CALL>* log) : mLog(log) {}
  // The result follows initOk, so a test can make initialisation fail.
  bool InitHook(ALG_INIT_STRUCT*) override {
    mLog->push_back({"InitHook", 0, {}});
    return initOk;
  }
  bool ShutdownHook() override { return shutdownOk; }
  bool PostProcess(bool post) override {
    ++postProcessRuns;
    // The order of the passes fixes the order of commands in the log: delays, filters, gains, mix,
    // voice filters, diffusors.
    bool sent = RunPostDelays(post);
    sent |= RunPostFilters(post);
    sent |= RunPostGains(post);
    sent |= RunMix(post);
    sent |= RunPostVoiceFilters(post);
    sent |= RunDiffusor(post);
    return sent;
  }

  bool initOk = true;
  bool shutdownOk = true;
  int postProcessRuns = 0;

private:
  std::vector<CHIP_CALL>* mLog;
};

// The element tables of the test chips: chip 0 carries every element, chip 1 only the
// odd ones, each with its own DSP ids.
struct TestChips {
  TestChips() {
    for (u32 c = 0; c < 2; ++c) {
      ALG_CHIP_PROGRAM& chip = records[c];
      chip.chipNumber = c;
      // Chip 0 lists both patches, numbers 3 and 9; chip 1 lists only its first, number 4.
      patches[c][0] = {static_cast<u8>(3 + c), {}, 0x100};
      patches[c][1] = {static_cast<u8>(9), {}, 0x20};
      chip.addressPatches = {c == 0 ? 2u : 1u, patches[c]};
      for (u32 i = 0; i < 4; ++i) {
        // Chip 0 marks every index present, chip 1 only indexes 1 and 3, so a value for index 0 or
        // 2 reaches chip 0 alone.
        const u8 present = c == 0 || (i % 2) == 1;
        // Delay DSP ids are 40 to 43 on chip 0 and 51 and 53 on chip 1; the other elements use 60
        // to 63 and 71 and 73.
        delays[c][i] = {2, present, {}, 40 + 10 * c + i, taps[c]};
        elements[c][i] = {present, {}, static_cast<u8>(60 + 10 * c + i), {}, 0, nullptr};
      }
      taps[c][0] = {0, 5, 0};
      taps[c][1] = {0, 100, 0};
      chip.delays = {4, delays[c]};
      chip.coefficients = {4, elements[c]};
      // One element table serves coefficients, filters, high-pass filters and voice filters, so
      // every kind shares the same DSP ids.
      chip.filters = {4, elements[c]};
      chip.hipassFilters = {4, elements[c]};
      chip.voiceFilters = {4, elements[c]};
      chip.startWord = 0xE008;
      chip.codeLength = 4081;
      // The first code byte differs per chip, so the two downloaded images can be told apart.
      chip.code[0] = static_cast<u8>(0xA0 + c);
    }
    diffusors[0] = {0, 0, 200.0, 10.0, 100.0, 0, 0, DIFFUSOR_FOLLOWS_SCALE, {}, {}};
    diffusors[1] = {0, 0, 150.0, 10.0, 100.0, 0, 0, DIFFUSOR_FOLLOWS_MID_RT, {}, {}};
    diffusors[2] = {0, 0, 99.0, 1.0, 50.0, 0, 0, DIFFUSOR_FOLLOWS_GAIN, {}, {}};
    // Only chip 0 carries diffusors, one following each diffusion input.
    records[0].diffusors = {3, diffusors};
  }

  ALG_CHIP_PROGRAM records[2] = {};
  ALG_ADDRESS_PATCH patches[2][2] = {};
  ALG_DELAY_ELEMENT delays[2][4] = {};
  ALG_DELAY_TAP taps[2][2] = {};
  ALG_ELEMENT elements[2][4] = {};
  ALG_DIFFUSOR_ELEMENT diffusors[3] = {};
};

inline cParameter* CreateTestParameter() { return new cParameter; }

inline PARAMETER_INIT_STRUCT TestRow(s16 maximum, s16 value, u32 flags = 0) {
  PARAMETER_INIT_STRUCT row{};
  row.flags = flags;
  row.maximum = maximum;
  row.defaultValue = value;
  row.masterIndex = PARAMETER_NO_MASTER;
  row.factory = CreateTestParameter;
  return row;
}

class AlgorithmTest : public testing::Test {
protected:
  AlgorithmTest() : chips(std::make_unique<TestChips>()) {
    rows = {TestRow(100, 10), TestRow(100, 20), TestRow(100, 30, PARAMETER_FLAG_NEVER_STORED),
            TestRow(100, 40)};
    for (u32 s = 0; s < ALG_SPEEDS; ++s) {
      ALG_PROGRAM_SET& set = sets[s];
      set.filterCount = 4;
      set.hipassFilterCount = 4;
      set.voiceFilterCount = 4;
      set.delayCount = 4;
      set.widthCount = 1;
      set.coefficientCount = 2;
      set.totalCoefficientCount = 4;
      set.doubleSpeedMark = s;
      set.chipCount = s == 0 ? 2 : 1;
      // All sets share one chip table, and each uses its first chipCount records.
      set.chips = chips->records;
      description.programSets[s] = &set;
    }
    description.id = 0x104;
    description.parameterCount = static_cast<u32>(rows.size());
    description.parameterTable = rows.data();
    automation.log = &partition.log;
  }

  ERRVAL BuildAndStart(u32 base = 0x4000) {
    ERRVAL err = algorithm.Build(&system, &partition, 1, &description, &automation);
    // The default base is 0x4000; a failed Build skips SystemInit and returns Build's error.
    return err != 0 ? err : algorithm.SystemInit(base);
  }

  std::vector<std::vector<u8>> Sent() {
    std::vector<std::vector<u8>> sent;
    for (const CHIP_CALL& call : partition.log) {
      // Only "dsp" entries are commands; downloads and notices are filtered out.
      if (call.what == "dsp") sent.push_back(call.bytes);
    }
    return sent;
  }

  std::unique_ptr<TestChips> chips;
  std::vector<PARAMETER_INIT_STRUCT> rows;
  ALG_PROGRAM_SET sets[ALG_SPEEDS] = {};
  ALG_INIT_STRUCT description = {};
  RecordingPartition partition{0x77, 2};
  ParameterSystemDouble<> system{500};
  TestAutomation automation;
  // Members are built in declaration order, so the partition and its log exist before the
  // algorithm takes the log's address.
  LoggingAlgorithm algorithm{&partition.log};
};
