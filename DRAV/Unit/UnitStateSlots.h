#pragma once
// The unit records of the saved system state: one 640-byte slot per unit, partition group
// and speed, and the record a group starts with. Callers hold the system-state mutex.
#include "DRAV/State/SystemState.h"
#include "DRAV/Unit/UnitRecord.h"
#include "DRAV/interface/DravTypes.h"

// The record of a group before anything was stored: inputs and outputs on card 0,
// channel i; program (8, 2) for a cascade's head and (0, 1) for every other machine;
// slots beyond the group's machines hold family and number 0xFFFFFFFF. False when the
// group is not in the speed's table (the record is then only reset).
bool DefaultUnitRecord(PARTITION_GROUP group, bool doubleSpeed, UNIT_RECORD* record);

// The slot of (unit, group, speed); null for a unit of 3 or more or a group that is not
// in the speed's list.
u8* FindUnitRecordSlot(SYSTEM_STATE* state, u32 unit, PARTITION_GROUP group, bool doubleSpeed);

// Copies the record into its slot; 5 when there is no such slot.
ERRVAL StoreUnitRecord(SYSTEM_STATE* state, u32 unit, const UNIT_RECORD& record,
                       PARTITION_GROUP group, bool doubleSpeed);
// Copies the slot out (a fresh state holds every group's default record). 5 when there is
// no such slot (the record is left unchanged).
ERRVAL LoadUnitRecord(SYSTEM_STATE* state, u32 unit, UNIT_RECORD* record, PARTITION_GROUP group,
                      bool doubleSpeed);
