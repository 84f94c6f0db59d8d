#pragma once
// What a parameter needs of the machine (partition) it belongs to. The partition
// implements it; tests use a double.
#include "platform/os/Types.h"

class iParameterPartition {
public:
  static constexpr u32 GLOBAL_COUNT = 49;

  virtual ~iParameterPartition() = default;

  // The lock of the partition's automation record; taking it waits until granted.
  virtual void GrabAutomationRecord() = 0;
  virtual void ReleaseAutomationRecord() = 0;

  // The partition's global values; an index of GLOBAL_COUNT or more reads 0 and writes
  // nothing.
  virtual s16 GetGlobal(u32 index) = 0;
  virtual void SetGlobal(u32 index, s16 value) = 0;

  virtual bool GetGlobalMix() = 0;
  virtual bool GetGlobalIO() = 0;

protected:
  iParameterPartition() = default;
};
