#pragma once
// One CMIX mixer block of a simulated DSP card: 256 byte registers (also reachable through the
// block's address and data ports in card memory), the 128-byte routing map and the block's
// memory of 24-bit words (DSP RAM 0x000-0x2FF, ping-pong RAM 0x300-0x3FF), and its twelve
// serial ports.
//
// Serial ports: port p's mode is register 0x48 + p (0x80 sends, 0x00 receives); channel c of
// port p uses the ping-pong location in map entry 0x20 + 8p + c (map address 0xA0 + 8p + c).
// A port sends from the first ping-pong half and receives into both. The block moves words
// while its test control (0x7B) is 0 and its engine (0x7D) is 0xCD.
#include <array>

#include "platform/fennapi/cFennCellFaults.h"
#include "platform/fennapi/iFennocStandard.h"

constexpr u32 FENN_CMIX_SERIAL_PORTS = 12;

class cCmixBlock {
 public:
  u8 Register(u32 reg) const { return static_cast<u8>(mRegisterFaults.Read(mRegisterCell(reg), mRegisters[mRegisterCell(reg)])); }
  void SetRegister(u32 reg, u8 value) { mRegisters[mRegisterCell(reg)] = value; }

  // Ports: the address port selects a register, the data port reads or writes it.
  u32 SelectedRegister() const { return mSelected; }
  void Select(u32 reg) { mSelected = reg & 0xFF; }

  u8 MapByte(u32 slot) const { return mMap[slot]; }
  void SetMapByte(u32 slot, u8 value) { mMap[slot] = value; }
  void SetMap(const u8* map);
  const std::array<u8, FENN_CMIX_MAP_BYTES>& Map() const { return mMap; }

  u32 Word(u32 address) const { return mMemoryFaults.Read(mMemoryCell(address), mMemory[mMemoryCell(address)]); }
  void SetWord(u32 address, u32 value) { mMemory[mMemoryCell(address)] = value & FENN_MAX_ADDRESS; }

  // Serial ports.
  bool Moving() const;
  bool PortSends(u32 port) const;
  bool PortReceives(u32 port) const;
  u32 SendWord(u32 port, u32 channel) const;
  void ReceiveWord(u32 port, u32 channel, u32 value);

  cFennCellFaults& MemoryFaults() { return mMemoryFaults; }
  cFennCellFaults& RegisterFaults() { return mRegisterFaults; }

 private:
  u32 mRegisterCell(u32 reg) const { return mRegisterFaults.Cell(reg) % FENN_CMIX_REGISTERS; }
  u32 mMemoryCell(u32 address) const { return mMemoryFaults.Cell(address) % FENN_CMIX_MEMORY_WORDS; }
  u32 mPingPongLocation(u32 port, u32 channel) const;

  std::array<u8, FENN_CMIX_REGISTERS> mRegisters{};
  u32 mSelected = 0;
  std::array<u8, FENN_CMIX_MAP_BYTES> mMap{};
  std::array<u32, FENN_CMIX_MEMORY_WORDS> mMemory{};
  cFennCellFaults mRegisterFaults;
  cFennCellFaults mMemoryFaults;
};
