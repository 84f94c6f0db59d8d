#pragma once
// One Z80 controller of a simulated DSP card: its memory, its window of the dual-port RAM, its
// reset lines, and the record of what the host sent to it and to the DSP chips it serves.
//
// Memory as the Z80 sees it (every bank alike except where banked):
//   0x0000-0x07FF  its dual-port RAM window (the host sees it at 0x9D0000 / 0x9D1000);
//                  a write to 0x07FF raises the Z80's bit in the 56k's host-status word
//   0x0800-0x3FFF  common memory (chip 0's window at 0x3000)
//   0x4000-0x7FFF  banked memory, banks 0 to 3
//   0x8000-0xBFFF  common memory (chip 1's window at 0x8000)
//   0xC000-0xFFFF  banked memory, banks 0 to 3 (a chip's Z80 image lies in the bank of the chip)
#include <array>
#include <memory>
#include <vector>

#include "platform/fennapi/iFennocStandard.h"
#include "platform/fennapi/iZ80Engine.h"

struct FennChipRecord {
  const void* program = nullptr;  // last program source loaded
  u32 programLoads = 0;
  const void* kernel = nullptr;   // last extension kernel loaded
  u32 kernelLoads = 0;
  bool backgroundStopped = false;
};

class cFennZ80 : public iZ80Bus {
 public:
  // hostStatus: the card's host-status word; raiseMask: this Z80's bit in it.
  cFennZ80(u32& hostStatus, u32 raiseMask);

  void SetEngine(std::unique_ptr<iZ80Engine> engine) { mEngine = std::move(engine); }

  // The host's accesses through the card interface (ranges checked by the caller).
  u8 ReadMemory(u32 bank, u16 address) const;
  void WriteMemory(u32 bank, u16 address, u8 value);
  u8 ReadDpram(u32 offset) const { return mDpram[offset]; }
  void WriteDpram(u32 offset, u8 value) { mDpram[offset] = value; }

  // iZ80Bus: the Z80's own view (bank 0 for the banked areas until bank switching is emulated).
  u8 ReadByte(u16 address) override { return ReadMemory(0, address); }
  void WriteByte(u16 address, u8 value) override;
  u8 ReadPort(u16 port) override;
  void WritePort(u16 port, u8 value) override;

  void HoldReset() { mInReset = true; mRunning = false; }
  void ReleaseReset() { mInReset = false; mRunning = true; mStartEngine(0); }
  void StartProgram(u16 address) { mInReset = false; mRunning = true; mStartEngine(address); }
  void HoldChipReset() { mChipsInReset = true; }
  void ReleaseChipReset() { mChipsInReset = false; }
  // Runs a released Z80 for the given number of instructions.
  void Step(u32 instructions);

  void RecordCommand(u32 chip, const u8* message, u32 length);
  FennChipRecord& Chip(u32 chip) { return mChips[chip]; }

  bool InReset() const { return mInReset; }
  bool ChipsInReset() const { return mChipsInReset; }
  bool Running() const { return mRunning; }
  u16 StartAddress() const { return mStartAddress; }
  const std::vector<std::vector<u8>>& Commands(u32 chip) const { return mCommands[chip]; }
  const FennChipRecord& Chip(u32 chip) const { return mChips[chip]; }
  void ClearCommands();

 private:
  void mStartEngine(u16 address);
  bool mIsBanked(u16 address) const { return (address & 0x4000) != 0; }
  u32 mBankedIndex(u32 bank, u16 address) const;

  u32& mHostStatus;
  u32 mRaiseMask;
  std::array<u8, FENN_DPRAM_BYTES> mDpram{};
  std::vector<u8> mCommon;  // 64 KB, indexed by address
  std::vector<u8> mBanked;  // FENN_Z80_BANKS x 32 KB
  std::array<u8, 256> mPorts{};
  bool mInReset = true;
  bool mChipsInReset = false;
  bool mRunning = false;
  u16 mStartAddress = 0;
  std::unique_ptr<iZ80Engine> mEngine;
  std::array<std::vector<std::vector<u8>>, 4> mCommands;  // chips 0, 1 and extensions 2, 3
  std::array<FennChipRecord, 2> mChips;
};
