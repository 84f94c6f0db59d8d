#include "DRAV/Partition/cPartitionFactory.h"

#include "DRAV/Partition/cDRAVpartitionLink.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/Partition/cProgramLayerStandIn.h"
#include "DRAV/Partition/cUnitPartitionLink.h"

#include <new>

namespace {

// The links come before the partition among the bases, so they are built before it and
// outlive it.
struct PARTITION_LINKS {
  PARTITION_LINKS(cDSPunit* unit, cDRAV* drav) : unitLink(unit), systemLink(drav) {}
  cUnitPartitionLink unitLink;
  cDRAVpartitionLink systemLink;
};

class cCorePartition final : private PARTITION_LINKS, public cPartition {
 public:
  cCorePartition(const PARTITION_CREATE_INFO& info, iPartitionLoader* loader)
      : PARTITION_LINKS(info.unit, info.drav),
        cPartition(PARTITION_SETUP{&unitLink, info.index, &systemLink, info.descriptor, info.mixer,
                                   info.dspBaseAddress, info.doubleSpeed,
                                   dynamic_cast<iPartitionAutomation*>(info.automation),
                                   info.automationFlag, loader}) {}
  ~cCorePartition() override { Close(); }
};

cProgramLayerStandIn gProgramLayer;
cPartitionFactory gFactory;
// The units find the factory from the moment the core is loaded.
const bool gRegistered = (SetPartitionFactory(&gFactory), true);

}  // namespace

iUnitPartition* cPartitionFactory::CreatePartition(const PARTITION_CREATE_INFO& info) {
  if (info.unit == nullptr || info.drav == nullptr || info.descriptor == nullptr) return nullptr;
  return new (std::nothrow) cCorePartition(info, &gProgramLayer);
}
