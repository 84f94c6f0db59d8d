#pragma once
// The machine (partition) as a parameter sees it: counts the automation-record grabs it
// hands out and holds the globals and the global-mix flag a test sets. Interface is
// iParameterPartition or an interface built on it; a double of the larger interface
// derives from this one and adds the rest.
#include <type_traits>

#include "DRAV/Parameter/iParameterPartition.h"

template <class Interface = iParameterPartition>
class ParameterPartitionDouble : public Interface {
  static_assert(std::is_base_of_v<iParameterPartition, Interface>);

public:
  void GrabAutomationRecord() override { ++grabs; ++held; }
  void ReleaseAutomationRecord() override { --held; }
  s16 GetGlobal(u32 index) override {
    return index < iParameterPartition::GLOBAL_COUNT ? globals[index] : 0;
  }
  void SetGlobal(u32 index, s16 value) override {
    if (index < iParameterPartition::GLOBAL_COUNT) globals[index] = value;
  }
  bool GetGlobalMix() override { return globalMix; }
  bool GetGlobalIO() override { return false; }

  int grabs = 0;
  int held = 0;
  s16 globals[iParameterPartition::GLOBAL_COUNT] = {};
  bool globalMix = false;
};
