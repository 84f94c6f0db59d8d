#pragma once
// The partition groups as the system database lists them.
#include "DRAV/Database/DatabaseRecords.h"
#include "DRAV/Unit/PartitionGroups.h"

// The row's id, machine count and types, texts and channel masks (bit 7 - c set when the
// group uses channel c), and each machine's own mask of the unit inputs it takes (its
// descriptor's input bus mask); every group is available.
DatabasePartitionGroup MakeDatabasePartitionGroup(const PARTITION_GROUP_ROW& row);
