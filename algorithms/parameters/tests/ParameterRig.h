#pragma once
// A machine for parameter tests: an algorithm built from a table of rows on a recording
// partition, over a system double with the real gain table and a settable sample rate.
// Tests move values through the parameter commands, run a pass and read the chip
// commands it sent.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "DRAV/Algorithm/tests/AlgorithmFixture.h"
#include "DRAV/Mixer/cGainTable.h"
#include "DRAV/interface/cParameterCommand.h"

// The system object with the core's gain table; double speed above 48 kHz.
class GainTableSystem : public ParameterSystemDouble<> {
public:
  GainTableSystem() : ParameterSystemDouble<>(500) {}

  double GetCoefficientDB(s32 index) override { return mTable.GetCoefficientDB(index); }
  u8 GetShortCoefficientDB(s32 index) override { return mTable.GetShortCoefficientDB(index); }
  void GetDisplayDB(s32 index, char* text) override { mTable.GetDisplayDB(index, text); }
  void GetLongDisplayDB(s32 index, char* text) override { mTable.GetLongDisplayDB(index, text); }
  bool GetDoublespeed() override { return sampleRate > 48000; }
  u32 GetSampleRate() override { return sampleRate; }

  u32 sampleRate = 44100;

private:
  cGainTable mTable;
};

// An algorithm that hands itself to its parameters, with a type tag a test chooses.
class SelfAlgorithm : public LoggingAlgorithm {
public:
  using LoggingAlgorithm::LoggingAlgorithm;
  void* GetLocalData() override { return static_cast<cAlgorithm*>(this); }
  u32 GetTypeTag() const override { return tag; }

  u32 tag = ALGORITHM_TAG_NONE;
};

using Bytes = std::vector<u8>;

// A delay command for element 0 of the test chips: DSP id 40, taps at offsets 5 and 100.
inline Bytes DelayBytes(u32 samples) {
  Bytes bytes = {6, 0, 40};
  for (u32 tap : {samples + 5, samples + 100, 0u, 0u, 0u, 0u}) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<u8>(tap >> (8 * i)));
  }
  return bytes;
}

// A stand-in value command {opcode, post 0, value number, s32 little-endian}.
inline Bytes ValueCommand(u8 opcode, u32 number, s32 word) {
  return {opcode, 0, static_cast<u8>(number), static_cast<u8>(word), static_cast<u8>(word >> 8),
          static_cast<u8>(word >> 16), static_cast<u8>(word >> 24)};
}

// The automation engine's records of the machine: one slot per row, so a test can play
// a parameter back.
class RigAutomation : public iAlgorithmAutomation {
public:
  PARAMETER_AUTOMATION_SLOT* SetMainList(u32, u32, u32 count, u8** dirtyFlag) override {
    slots.assign(count, PARAMETER_AUTOMATION_SLOT{});
    *dirtyFlag = &dirty;
    return slots.data();
  }
  void SetActive(u32, u32, bool) override {}

  std::vector<PARAMETER_AUTOMATION_SLOT> slots;
  u8 dirty = 0;
};

// A test name from a table case's name: letters and digits kept, the rest '_'.
template <typename CASE>
std::string CaseName(const testing::TestParamInfo<CASE>& info) {
  std::string name;
  for (const char* p = info.param.name; *p != '\0'; ++p) {
    name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
  }
  return name;
}

inline PARAMETER_INIT_STRUCT Row(PARAMETER_FACTORY factory, s16 maximum, s16 value,
                                 s16 minimum = 0, u32 element = 0) {
  PARAMETER_INIT_STRUCT row{};
  row.maximum = maximum;
  row.minimum = minimum;
  row.defaultValue = value;
  row.masterIndex = PARAMETER_NO_MASTER;
  row.factory = factory;
  row.elementIndex = element;
  return row;
}

class ParameterRig {
public:
  // The algorithm hands itself to its parameters and carries the given type tag; a test
  // may replace it before Start.
  explicit ParameterRig(std::vector<PARAMETER_INIT_STRUCT> rows, u32 sampleRate = 44100,
                        u32 tag = ALGORITHM_TAG_NONE)
      : ParameterRig(std::move(rows), nullptr, sampleRate) {
    auto self = std::make_unique<SelfAlgorithm>(&partition.log);
    self->tag = tag;
    algorithm = std::move(self);
  }

  // The algorithm the factory makes.
  ParameterRig(std::vector<PARAMETER_INIT_STRUCT> rows, ALGORITHM_FACTORY factory,
               u32 sampleRate = 44100)
      : mChips(std::make_unique<TestChips>()), mRows(std::move(rows)) {
    for (u32 s = 0; s < ALG_SPEEDS; ++s) {
      ALG_PROGRAM_SET& set = mSets[s];
      set.filterCount = 4;
      set.hipassFilterCount = 4;
      set.voiceFilterCount = 4;
      set.delayCount = 4;
      set.voiceCount = 4;
      set.widthCount = 1;
      set.coefficientCount = 2;
      set.totalCoefficientCount = 4;
      set.doubleSpeedMark = s;
      set.chipCount = s == 0 ? 2 : 1;
      set.chips = mChips->records;
      description.programSets[s] = &set;
    }
    description.parameterCount = static_cast<u32>(mRows.size());
    description.parameterTable = mRows.data();
    system.sampleRate = sampleRate;
    if (factory != nullptr) algorithm.reset(factory());
  }
  ParameterRig(const ParameterRig&) = delete;
  ParameterRig& operator=(const ParameterRig&) = delete;

  ERRVAL Start() {
    const ERRVAL err = algorithm->Build(&system, &partition, 1, &description, &automation);
    return err != 0 ? err : algorithm->SystemInit(0x4000);
  }

  // Runs the dirty parameters and the post-processing; the chip commands of that pass.
  std::vector<Bytes> Pass() {
    partition.log.clear();
    bool ran = false;
    algorithm->SystemRun(false, false, &ran);
    std::vector<Bytes> sent;
    for (const CHIP_CALL& call : partition.log) {
      if (call.what == "dsp") sent.push_back(call.bytes);
    }
    return sent;
  }

  ERRVAL Set(u32 index, s16 value) {
    cParameterCommand command(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 1, 0x77,
                              MATCH_ANY_TAG, 0, 0, index, value, 0);
    return algorithm->ParameterCommand(&command, false);
  }

  // Command 213: the short text of any value up to the maximum in force.
  std::string Display(u32 index, s16 value, ERRVAL* result = nullptr) {
    cParameterCommand command(CMD_GET_PARAMETER_DISPLAY, TARGET_ALGORITHM, 1, 0x77,
                              MATCH_ANY_TAG, 0, 0, index, value, 0);
    const ERRVAL err = algorithm->ParameterCommand(&command, false);
    if (result != nullptr) *result = err;
    return command.displayText;
  }

  cParameter* Parameter(u32 index) { return algorithm->FetchParameterPointer(index); }

  std::string ShortText(u32 index) {
    char text[cParameter::SHORT_DISPLAY_SIZE] = {};
    Parameter(index)->GetVexilDisplay(text);
    return text;
  }

  std::string LongText(u32 index) {
    char text[cParameter::LONG_DISPLAY_SIZE] = {};
    Parameter(index)->GetLongParameterDisplay(text);
    return text;
  }

  RecordingPartition partition{0x77, 2};
  GainTableSystem system;
  RigAutomation automation;
  ALG_INIT_STRUCT description = {};
  std::unique_ptr<cAlgorithm> algorithm;

private:
  std::unique_ptr<TestChips> mChips;
  std::vector<PARAMETER_INIT_STRUCT> mRows;
  ALG_PROGRAM_SET mSets[ALG_SPEEDS] = {};
};
