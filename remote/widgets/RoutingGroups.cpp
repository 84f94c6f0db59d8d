/*
 * Finds partition groups in the core's list for the current speed, either by a unit's current
 * group or by a number counted from 1, and reads their bits.
 */
#include "remote/widgets/cRoutingElement.h"

#include "platform/enums/Errval.h"

// Walks each index below the count for the current speed and stops at the first one whose info
// call succeeds with the unit's current group. On false, index is left equal to the count.
bool FindCurrentGroup(cDRAVuserInterface& core, DSP_UNIT_ID unit, bool* doubleSpeed, u32* index) {
  *doubleSpeed = core.CurrentDoubleSpeed();
  const PARTITION_GROUP current = core.CurrentPartitionGroup(unit);
  const u32 count = core.PartitionGroupCount(*doubleSpeed);
  for (*index = 0; *index < count; ++*index) {
    PARTITION_GROUP id = 0;
    if (core.PartitionGroupInfo(*doubleSpeed, *index, &id, nullptr, nullptr, 0, nullptr, 0,
                                nullptr, nullptr, nullptr, nullptr) == ERRVAL_OK &&
        id == current) {
      return true;
    }
  }
  return false;
}

u8 CurrentGroupBits(cDRAVuserInterface& core, DSP_UNIT_ID unit) {
  bool doubleSpeed = false;
  u32 index = 0;
  // Returns 0 when the current group is not listed or its info cannot be read; otherwise only the
  // first bits byte is returned.
  if (!FindCurrentGroup(core, unit, &doubleSpeed, &index)) return 0;
  PARTITION_GROUP id = 0;
  u8 first = 0, second = 0;
  return core.PartitionGroupInfo(doubleSpeed, index, &id, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                 &first, &second, nullptr) == ERRVAL_OK
             ? first
             : 0;
}

bool GroupOfNumber(cDRAVuserInterface& core, u32 number, PARTITION_GROUP* id, u8* bits) {
  // Number 1 is index 0, and 0 has no group. The first bits byte goes to bits and the second is
  // dropped.
  if (number == 0) return false;
  u8 second = 0;
  return core.PartitionGroupInfo(core.CurrentDoubleSpeed(), number - 1, id, nullptr, nullptr, 0,
                                 nullptr, 0, nullptr, bits, &second, nullptr) == 0;
}
