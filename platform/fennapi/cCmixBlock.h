#pragma once
// One CMIX mixer block of a simulated DSP card: 256 byte registers (also reachable through the
// block's address and data ports in card memory), the 128-byte routing map and the block's
// memory of 24-bit words (DSP RAM and ping-pong RAM).
#include <array>

#include "platform/fennapi/iFennocStandard.h"

class cCmixBlock {
 public:
  u8 Register(u32 reg) const { return mRegisters[reg]; }
  void SetRegister(u32 reg, u8 value) { mRegisters[reg] = value; }

  // Ports: the address port selects a register, the data port reads or writes it.
  u32 SelectedRegister() const { return mSelected; }
  void Select(u32 reg) { mSelected = reg & 0xFF; }

  u8 MapByte(u32 slot) const { return mMap[slot]; }
  void SetMapByte(u32 slot, u8 value) { mMap[slot] = value; }
  void SetMap(const u8* map);
  const std::array<u8, FENN_CMIX_MAP_BYTES>& Map() const { return mMap; }

  u32 Word(u32 address) const { return mMemory[address]; }
  void SetWord(u32 address, u32 value) { mMemory[address] = value & FENN_MAX_ADDRESS; }

 private:
  std::array<u8, FENN_CMIX_REGISTERS> mRegisters{};
  u32 mSelected = 0;
  std::array<u8, FENN_CMIX_MAP_BYTES> mMap{};
  std::array<u32, FENN_CMIX_MEMORY_WORDS> mMemory{};
};
