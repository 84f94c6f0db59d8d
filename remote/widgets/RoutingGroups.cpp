#include "remote/widgets/cRoutingElement.h"

u8 CurrentGroupBits(cDRAVuserInterface& core, DSP_UNIT_ID unit) {
  const PARTITION_GROUP current = core.CurrentPartitionGroup(unit);
  const bool doubleSpeed = core.CurrentDoubleSpeed();
  const u32 count = core.PartitionGroupCount(doubleSpeed);
  for (u32 index = 0; index < count; ++index) {
    PARTITION_GROUP id = 0;
    u8 first = 0, second = 0;
    if (core.PartitionGroupInfo(doubleSpeed, index, &id, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                &first, &second, nullptr) != 0) {
      continue;
    }
    if (id == current) return first;
  }
  return 0;
}

bool GroupOfNumber(cDRAVuserInterface& core, u32 number, PARTITION_GROUP* id, u8* bits) {
  if (number == 0) return false;
  u8 second = 0;
  return core.PartitionGroupInfo(core.CurrentDoubleSpeed(), number - 1, id, nullptr, nullptr, 0,
                                 nullptr, 0, nullptr, bits, &second, nullptr) == 0;
}
