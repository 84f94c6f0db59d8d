#pragma once
// Makes the partitions of the DSP units: each with its links to its unit and to the
// system object and with the program layer. Registered with the units when the core is
// loaded.
#include "DRAV/Unit/PartitionFactory.h"

class cPartitionFactory final : public iPartitionFactory {
 public:
  iUnitPartition* CreatePartition(const PARTITION_CREATE_INFO& info) override;
};
