/*
 * Each method forwards to the matching cDSPunit call through mUnit, with its z80, chip and
 * partition arguments unchanged. Only the shape of a call changes on the way: chip programs go to
 * LoadProgram, flags go over as 1 or 0, and the globals array becomes one call per index.
 */
#include "DRAV/Partition/cUnitPartitionLink.h"

#include "DRAV/Unit/cDSPunit.h"

// No member checks mUnit; each one dereferences it, so the link needs a live unit.
u32 cUnitPartitionLink::GetUnitID() const { return mUnit->GetUnitID(); }

ERRVAL cUnitPartitionLink::SendDSPcommand(u32 z80, u32 chip, const u8* bytes, u32 length) {
  return mUnit->SendDSPcommand(z80, chip, bytes, length);
}

ERRVAL cUnitPartitionLink::SendExtensionCommand(u32 z80, u32 chip, const void* bytes, u32 length) {
  // The unit's call takes the bytes as u8, so the untyped pointer is cast, not copied.
  return mUnit->SendExtensionCommand(z80, chip, static_cast<const u8*>(bytes), length);
}

// Each chip of a Z80 keeps its image in the memory bank of its own number.
ERRVAL cUnitPartitionLink::BulkLoad(u32 z80, u32 chip, u32 address, u32 count, const u8* data) {
  return mUnit->BulkLoad(z80, chip, address, count, data);
}

u32 cUnitPartitionLink::GetPartitionGroup() const { return mUnit->GetPartitionGroup(); }

ERRVAL cUnitPartitionLink::LoadChipProgram(u32 z80, u32 chip, const void* source,
                                           const void* kernel) {
  return mUnit->LoadProgram(z80, chip, source, kernel);
}

ERRVAL cUnitPartitionLink::StopBackground(u32 z80, u32 chip) {
  return mUnit->StopBackground(z80, chip);
}

void cUnitPartitionLink::SetPartitionProgram(u32 partition, u32 family, u32 number) {
  mUnit->SetPartitionProgram(partition, family, number);
}

void cUnitPartitionLink::SetPartitionMute(u32 partition, bool mute) {
  mUnit->SetPartitionMute(partition, mute ? 1 : 0);
}

void cUnitPartitionLink::SetPartitionGlobalMix(u32 partition, bool globalMix) {
  mUnit->SetPartitionGlobalMix(partition, globalMix ? 1 : 0);
}

void cUnitPartitionLink::SetPartitionGlobalIO(u32 partition, bool globalIO) {
  mUnit->SetPartitionGlobalIO(partition, globalIO ? 1 : 0);
}

void cUnitPartitionLink::SetPartitionGlobals(u32 partition,
                                             const u16 values[PARTITION_GLOBAL_COUNT]) {
  // Sends all 49 values one at a time, from index 0 to PARTITION_GLOBAL_COUNT - 1, so the array
  // must hold that many.
  for (u32 i = 0; i < PARTITION_GLOBAL_COUNT; ++i) mUnit->SetPartitionGlobal(partition, i, values[i]);
}
