#pragma once
// What a partition needs of the DSP unit that owns it: the card operations of its chips
// and the unit record in which the unit keeps each partition's stored state. The unit
// implements it; tests use a double. Every chip operation returns the card's result; the
// unit also reports each failure to the user interfaces as a DSP fault.
#include "platform/os/Types.h"

constexpr u32 PARTITION_GLOBAL_COUNT = 49;

class iPartitionUnit {
 public:
  virtual u32 GetUnitID() const = 0;

  // z80 and chip (0 or 1) name one DSP chip of the card.
  virtual ERRVAL SendDSPcommand(u32 z80, u32 chip, const u8* bytes, u32 length) = 0;
  // The same chip's extension kernel (the card's chip number 2 + chip).
  virtual ERRVAL SendExtensionCommand(u32 z80, u32 chip, const void* bytes, u32 length) = 0;
  // Writes count bytes into the memory bank of the Z80's chip from address on.
  virtual ERRVAL BulkLoad(u32 z80, u32 chip, u32 address, u32 count, const u8* data) = 0;
  // Loads the chip's program and, when kernel is not null, its extension kernel.
  virtual ERRVAL LoadChipProgram(u32 z80, u32 chip, const void* source, const void* kernel) = 0;
  virtual ERRVAL StopBackground(u32 z80, u32 chip) = 0;
  // The partition group the unit is split into now.
  virtual u32 GetPartitionGroup() const = 0;

  // The unit record of partition `partition`; each stores only a changed value.
  virtual void SetPartitionProgram(u32 partition, u32 family, u32 number) = 0;
  virtual void SetPartitionMute(u32 partition, bool mute) = 0;
  virtual void SetPartitionGlobalMix(u32 partition, bool globalMix) = 0;
  virtual void SetPartitionGlobalIO(u32 partition, bool globalIO) = 0;
  virtual void SetPartitionGlobals(u32 partition, const u16 values[PARTITION_GLOBAL_COUNT]) = 0;

 protected:
  ~iPartitionUnit() = default;
};
