#pragma once
// Where DSP units get their partitions from. The partition code registers its maker when
// the core is loaded; tests put a double in its place. Without a maker every partition
// creation fails (ERRVAL 1), which leaves the unit unpartitioned.
#include "platform/os/Types.h"

class cCardMixer;
class cDRAV;
class cDSPunit;
class iAlgorithmAutomation;
class iUnitPartition;

// Everything a new partition is built with.
struct PARTITION_CREATE_INFO {
  cDSPunit* unit;
  u32 index;                        // machine index within the group
  cDRAV* drav;
  const u32* descriptor;            // MACHINE_DESCRIPTOR_WORDS words (MachineDescriptors.h)
  cCardMixer* mixer;                // the unit's card mixer
  u32 dspBaseAddress;               // of the current speed
  u8 doubleSpeed;
  iAlgorithmAutomation* automation;  // may be null
  u8 automationFlag;
};

class iPartitionFactory {
 public:
  // A new, not yet started partition; null when it cannot be made.
  virtual iUnitPartition* CreatePartition(const PARTITION_CREATE_INFO& info) = 0;

 protected:
  ~iPartitionFactory() = default;
};

// Installs the maker (null: none) and returns the one it replaces.
iPartitionFactory* SetPartitionFactory(iPartitionFactory* factory);
iPartitionFactory* GetPartitionFactory();
