#pragma once
// One Z80 controller of a simulated DSP card: its memory, its window of the dual-port RAM, the
// two DSP chips it serves, its reset lines, the stand-in for its standard code, and the record of
// what the host sent to it and to its chips.
//
// Memory as the Z80 sees it:
//   0x0000-0x07FF  its dual-port RAM window (the host sees it at 0x9D0000 / 0x9D1000); a
//                  1024-byte DPRAM shows on the low 1 KB and again above it. The second-last
//                  byte is the mailbox: a host write raises the mailbox flag, a Z80 read drops
//                  it. A Z80 write to 0x07FF raises the Z80's bit in the 56k's host-status word.
//   0x3000-0x3BFF  chip 0 (its 0xB18 bit 6 reads 1 while no mailbox command is pending; the
//                  low 2 bits of its 0xB7E select the Z80's bank, except for a routine
//                  started through the standard code, which runs in bank 0)
//   0x8000-0x8BFF  chip 1
//   0x4000-0x7FFF, 0xC000-0xFFFF  banked memory, banks 0 to 3
//   elsewhere      nothing: reads 0xFF, writes are lost
//
// Standard code: after Init and DownloadCode the Z80 runs a stand-in for the card's firmware
// (no Z80 code), which serves the host's Z80 memory accesses, commands and chip loads and marks
// DPRAM byte 0 on. Holding the Z80 in reset stops it; a release resumes it while the mark is
// intact, and otherwise the Z80 executes the DPRAM from 0. A program started through the
// standard code runs beside it.
#include <array>
#include <memory>
#include <vector>

#include "platform/fennapi/cFennCellFaults.h"
#include "platform/fennapi/cFennChip.h"
#include "platform/fennapi/iFennocStandard.h"
#include "platform/fennapi/iZ80Engine.h"

struct FennChipRecord {
  const void* program = nullptr;  // last program source loaded
  u32 programLoads = 0;
  const void* kernel = nullptr;   // last extension kernel loaded
  u32 kernelLoads = 0;
  bool backgroundStopped = false;
};

// Faults planted on one Z80 (its stores' faults live with the stores).
struct FennZ80Faults {
  bool programsHang = false;  // loaded programs execute nothing
  bool chipBusHangs = false;  // a chip access never ends
  bool noSignal = false;      // the Z80's 0x07FF signal is lost
  bool deadMailbox = false;   // the host's mailbox write is lost
};

constexpr u32 FENN_CHIP_WINDOWS[2] = {0x3000, 0x8000};

class cFennZ80 : public iZ80Bus {
 public:
  // hostStatus: the card's host-status word; raiseMask: this Z80's bit in it.
  cFennZ80(u32& hostStatus, u32 raiseMask);

  void SetEngine(std::unique_ptr<iZ80Engine> engine) { mEngine = std::move(engine); }
  void SetDpramBytes(u32 bytes) { mDpramBytes = bytes; }

  // Standard code: loads it (Init, DownloadCode), and whether it serves the host now.
  void LoadStandardCode(bool resetBank);
  bool StandardCode() const { return mStandardCode; }

  // The host's accesses through the standard code (ranges checked by the caller).
  u8 ReadMemory(u32 bank, u16 address);
  void WriteMemory(u32 bank, u16 address, u8 value);
  // Whether a transfer touches a chip window.
  static bool TouchesChip(u32 address, u32 count);
  // Test access: the stored byte, without side effects.
  u8 PeekMemory(u32 bank, u16 address) const;

  // The host's side of the DPRAM window.
  u8 ReadDpram(u32 offset) const;
  void WriteDpram(u32 offset, u8 value);

  // iZ80Bus: the Z80's own view.
  u8 ReadByte(u16 address) override;
  void WriteByte(u16 address, u8 value) override;
  u8 ReadPort(u16 port) override;
  void WritePort(u16 port, u8 value) override;
  bool Stalled() const override { return mBusHung; }

  void HoldReset();
  // A release of a Z80 that is not held changes nothing.
  void ReleaseReset();
  void StartProgram(u16 address);
  void HoldChipReset();
  void ReleaseChipReset();
  // Runs a running Z80 for the given number of instructions.
  void Step(u32 instructions);

  void RecordCommand(u32 chip, const u8* message, u32 length);
  FennChipRecord& Chip(u32 chip) { return mChips[chip]; }
  cFennChip& ChipDevice(u32 chip) { return mChipDevices[chip]; }
  const cFennChip& ChipDevice(u32 chip) const { return mChipDevices[chip]; }
  cFennCellFaults& DpramFaults() { return mDpramFaults; }
  cFennCellFaults& SramFaults(u32 bank) { return mSramFaults[bank]; }
  FennZ80Faults& Faults() { return mFaults; }
  bool HangsOnChipBus() const { return mFaults.chipBusHangs; }
  void ClearFaults();

  // The bank of the Z80's own view of the banked areas.
  u32 Bank() const;
  bool MailboxPending() const { return mMailbox; }
  bool InReset() const { return mInReset; }
  bool ChipsInReset() const { return mChipDevices[0].InReset(); }
  bool Running() const { return mStandardCode || mProgramRunning; }
  bool ProgramRunning() const { return mProgramRunning; }
  u16 StartAddress() const { return mStartAddress; }
  const std::vector<std::vector<u8>>& Commands(u32 chip) const { return mCommands[chip]; }
  const FennChipRecord& Chip(u32 chip) const { return mChips[chip]; }
  void ClearCommands();

 private:
  enum class Region { Dpram, Chip0, Chip1, Banked, None };
  static Region mRegionOf(u16 address);
  u32 mDpramCell(u32 offset) const { return mDpramFaults.Cell(offset % mDpramBytes); }
  u32 mBankedIndex(u32 bank, u16 address) const;
  u8 mReadBanked(u32 bank, u16 address) const;
  void mWriteBanked(u32 bank, u16 address, u8 value);
  u8 mReadChip(u32 chip, u16 address);
  void mStartEngine(u16 address);
  bool mMarkIntact() const;

  u32& mHostStatus;
  u32 mRaiseMask;
  u32 mDpramBytes = FENN_DPRAM_BYTES;
  std::array<u8, FENN_DPRAM_BYTES> mDpram{};
  std::vector<u8> mBanked;  // FENN_Z80_BANKS x 32 KB
  std::array<u8, 256> mPorts{};
  std::array<cFennChip, 2> mChipDevices;
  cFennCellFaults mDpramFaults;
  std::array<cFennCellFaults, FENN_Z80_BANKS> mSramFaults;
  FennZ80Faults mFaults;
  bool mInReset = true;
  bool mStandardCode = false;
  bool mProgramRunning = false;
  bool mRoutineInBankZero = false;  // the running program was started through the standard code
  bool mBusHung = false;
  bool mMailbox = false;
  u16 mStartAddress = 0;
  std::unique_ptr<iZ80Engine> mEngine;
  std::array<std::vector<std::vector<u8>>, 4> mCommands;  // chips 0, 1 and extensions 2, 3
  std::array<FennChipRecord, 2> mChips;
};
