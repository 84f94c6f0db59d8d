#pragma once
// A loaded module's algorithm on a recording machine: built from the module's own
// description (table, program sets) by its factory, over the parameter tests' system
// double, so tests move values and read the chip commands of a pass.
#include <memory>

#include "algorithms/parameters/tests/ParameterRig.h"
#include "algorithms/plugins/tests/LoadedModule.h"

class ModuleRig {
 public:
  ModuleRig(const std::string& module, u32 sampleRate) : loaded(module) {
    system.sampleRate = sampleRate;
    if (loaded.description != nullptr) algorithm.reset(loaded.description->factory());
  }

  ERRVAL Start() {
    if (algorithm == nullptr) return ERRVAL_NO_MEMORY;
    const ERRVAL err = algorithm->Build(&system, &partition, 1, loaded.description, &automation);
    return err != 0 ? err : algorithm->SystemInit(0x4000);
  }

  // The chip commands of one pass; the first pass after a load is the post pass.
  std::vector<CHIP_CALL> Pass(bool post = false) {
    partition.log.clear();
    bool ran = false;
    algorithm->SystemRun(false, post, &ran);
    return partition.log;
  }

  ERRVAL Set(u32 index, s16 value) {
    cParameterCommand command(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 1, 0x77, MATCH_ANY_TAG, 0, 0,
                              index, value, 0);
    return algorithm->ParameterCommand(&command, false);
  }

  ERRVAL Attach(u32 index, ParameterAttachmentStructure* record) {
    cParameterCommand command(CMD_ATTACH_PARAMETER, TARGET_ALGORITHM, 1, 0x77, MATCH_ANY_TAG, 0, 0, index,
                              record);
    return algorithm->ParameterCommand(&command, false);
  }

  LoadedModule loaded;
  RecordingPartition partition{0x77, 2};
  GainTableSystem system;
  RigAutomation automation;
  std::unique_ptr<cAlgorithm> algorithm;
};
