#include "DRAV/Partition/cPartitionFactory.h"

#include "DRAV/Partition/cDRAVpartitionLink.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/Partition/cPresetPrograms.h"
#include "DRAV/Partition/cProgramLayer.h"
#include "DRAV/Partition/cUnitPartitionLink.h"
#include "DRAV/System/cDRAV.h"

#include <new>

namespace {

// The links and the program layer come before the partition among the bases, so they
// are built before it and outlive it.
struct PARTITION_LINKS {
  PARTITION_LINKS(cDSPunit* unit, cDRAV* drav)
      : unitLink(unit),
        systemLink(drav),
        programs(drav->GetPresetLibrary()),
        programLayer(drav->GetAlgorithmLibrary(), &programs) {}
  cUnitPartitionLink unitLink;
  cDRAVpartitionLink systemLink;
  cPresetPrograms programs;
  cProgramLayer programLayer;
};

class cCorePartition final : private PARTITION_LINKS, public cPartition {
 public:
  explicit cCorePartition(const PARTITION_CREATE_INFO& info)
      : PARTITION_LINKS(info.unit, info.drav),
        cPartition(PARTITION_SETUP{&unitLink, info.index, &systemLink, info.descriptor, info.mixer,
                                   info.dspBaseAddress, info.doubleSpeed,
                                   dynamic_cast<iPartitionAutomation*>(info.automation),
                                   info.automationFlag, &programLayer}) {}
  ~cCorePartition() override { Close(); }
};

cPartitionFactory gFactory;
// The units find the factory from the moment the core is loaded.
const bool gRegistered = (SetPartitionFactory(&gFactory), true);

}  // namespace

iUnitPartition* cPartitionFactory::CreatePartition(const PARTITION_CREATE_INFO& info) {
  if (info.unit == nullptr || info.drav == nullptr || info.descriptor == nullptr) return nullptr;
  return new (std::nothrow) cCorePartition(info);
}
