/*
 * Holds one cDSPunit pointer and carries out every iPartitionUnit operation by passing it to that
 * unit. The class declares no destructor of its own, so it never deletes the unit, and the unit
 * must outlive the link.
 */
#pragma once
// The DSP unit as its partitions see it: forwards a partition's chip operations and unit
// record changes to its cDSPunit.
#include "DRAV/Partition/iPartitionUnit.h"

class cDSPunit;

class cUnitPartitionLink final : public iPartitionUnit {
 public:
  // unit must not be null, because every forwarding method dereferences it.
  explicit cUnitPartitionLink(cDSPunit* unit) : mUnit(unit) {}

  u32 GetUnitID() const override;
  ERRVAL SendDSPcommand(u32 z80, u32 chip, const u8* bytes, u32 length) override;
  ERRVAL SendExtensionCommand(u32 z80, u32 chip, const void* bytes, u32 length) override;
  ERRVAL BulkLoad(u32 z80, u32 chip, u32 address, u32 count, const u8* data) override;
  u32 GetPartitionGroup() const override;
  ERRVAL LoadChipProgram(u32 z80, u32 chip, const void* source, const void* kernel) override;
  ERRVAL StopBackground(u32 z80, u32 chip) override;
  void SetPartitionProgram(u32 partition, u32 family, u32 number) override;
  void SetPartitionMute(u32 partition, bool mute) override;
  void SetPartitionGlobalMix(u32 partition, bool globalMix) override;
  void SetPartitionGlobalIO(u32 partition, bool globalIO) override;
  void SetPartitionGlobals(u32 partition, const u16 values[PARTITION_GLOBAL_COUNT]) override;

 private:
  cDSPunit* mUnit;
};
