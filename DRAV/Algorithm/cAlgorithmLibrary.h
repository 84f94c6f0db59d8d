#pragma once
#include "platform/os/Types.h"

struct ALG_INIT_STRUCT;
struct PresetInfoStructure;

// The algorithm plug-ins of the control core. This version loads no plug-in yet:
// LoadAlgorithms finds nothing to load and succeeds, and every look-up finds nothing.
class cAlgorithmLibrary {
 public:
  cAlgorithmLibrary() = default;
  cAlgorithmLibrary(const cAlgorithmLibrary&) = delete;
  cAlgorithmLibrary& operator=(const cAlgorithmLibrary&) = delete;

  ERRVAL LoadAlgorithms() { return 0; }
  const ALG_INIT_STRUCT* FindAlgorithm(u32 algorithmId) const {
    (void)algorithmId;
    return nullptr;
  }
  // The family of an algorithm id; 0xFFFFFFFF (-1) when no loaded algorithm has it.
  u32 GetAlgorithmFamily(u32 algorithmId) const {
    (void)algorithmId;
    return 0xFFFFFFFF;
  }
  // Whether the algorithm that a stored program names runs at the given speed.
  bool FindPresetAlgorithm(const PresetInfoStructure* preset, u32 partitionType,
                           u8 doubleSpeed) const {
    (void)preset;
    (void)partitionType;
    (void)doubleSpeed;
    return false;
  }
};
