/*
 * Simulates one Z80 by decoding its 16-bit addresses onto the DPRAM window, four 32 KB banks and
 * its two chip windows. The host reaches these through the standard-code methods and ReadDpram and
 * WriteDpram, and the engine reaches them through the iZ80Bus methods. The reset and start methods
 * set the run flags that Step and Bank consult. Reads of the DPRAM and banks pass through their
 * cell-fault sets. The mailbox flag is set by a host write of the second-last DPRAM byte and
 * cleared by a Z80 read of it.
 */
#include "platform/fennapi/cFennZ80.h"

namespace {
constexpr u32 kBankBytes = 0x8000;  // two 16 KB banked areas per bank
constexpr u16 kSignalAddress = 0x07FF;
constexpr u32 kBankRegister = 0xB7E;
constexpr u32 kMailboxStatus = 0xB18;
constexpr u8 kMailboxIdle = 0x40;
// What the standard code leaves at DPRAM 0 while it runs: an endless loop, then a tag.
constexpr std::array<u8, 4> kStandardCodeMark = {0x18, 0xFE, 0x5A, 0xA5};
}  // namespace

// The host-status word is held by reference, so it must outlive this Z80; mBanked holds 4 banks of
// 32 KB.
cFennZ80::cFennZ80(u32& hostStatus, u32 raiseMask)
    : mHostStatus(hostStatus), mRaiseMask(raiseMask), mBanked(FENN_Z80_BANKS * kBankBytes, 0) {}

// The order of the tests matters: DPRAM first, then any address with bit 14 set is banked, which
// covers 0x4000-0x7FFF and 0xC000-0xFFFF; only then the chip windows, whose addresses lack bit 14.
// 0x2000 matches nothing.
cFennZ80::Region cFennZ80::mRegionOf(u16 address) {
  if (address < FENN_DPRAM_BYTES) return Region::Dpram;
  if (address & 0x4000) return Region::Banked;
  if (address >= FENN_CHIP_WINDOWS[0] && address < FENN_CHIP_WINDOWS[0] + FENN_CHIP_WINDOW_BYTES) return Region::Chip0;
  if (address >= FENN_CHIP_WINDOWS[1] && address < FENN_CHIP_WINDOWS[1] + FENN_CHIP_WINDOW_BYTES) return Region::Chip1;
  return Region::None;
}

// Half-open interval overlap: address 0x2FF0 with count 32 ends at 0x3010, past 0x3000, so it
// touches chip 0.
bool cFennZ80::TouchesChip(u32 address, u32 count) {
  for (u32 window : FENN_CHIP_WINDOWS) {
    if (address < window + FENN_CHIP_WINDOW_BYTES && address + count > window) return true;
  }
  return false;
}

u32 cFennZ80::Bank() const {
  // A routine started through the standard code runs in bank 0, where the host loaded it.
  if (mRoutineInBankZero) return 0;
  // The low two bits of chip 0's byte 0xB7E select the bank: 0x06 gives bank 2.
  return mChipDevices[0].Byte(kBankRegister) & (FENN_Z80_BANKS - 1);
}

u32 cFennZ80::mBankedIndex(u32 bank, u16 address) const {
  // 0x4000-0x7FFF -> first 16 KB of the bank, 0xC000-0xFFFF -> second 16 KB.
  const u32 within = (address & 0x3FFF) | ((address & 0x8000) ? 0x4000u : 0u);
  return bank * kBankBytes + within;
}

u8 cFennZ80::mReadBanked(u32 bank, u16 address) const {
  // The bank's fault set first maps the address to the cell it reaches, then may change the stored
  // byte on its way out.
  const u32 cell = mSramFaults[bank].Cell(address);
  return static_cast<u8>(mSramFaults[bank].Read(cell, mBanked[mBankedIndex(bank, static_cast<u16>(cell))]));
}

void cFennZ80::mWriteBanked(u32 bank, u16 address, u8 value) {
  // Writes use only the cell mapping; the value is stored as given.
  mBanked[mBankedIndex(bank, static_cast<u16>(mSramFaults[bank].Cell(address)))] = value;
}

u8 cFennZ80::mReadChip(u32 chip, u16 address) {
  const u32 offset = address - FENN_CHIP_WINDOWS[chip];
  u8 value = mChipDevices[chip].Read(offset);
  if (chip == 0 && offset == kMailboxStatus) {
    // Bit 6 of the mailbox status byte is forced: clear while a host command waits, set while
    // idle.
    value = mMailbox ? (value & ~kMailboxIdle) : (value | kMailboxIdle);
  }
  return value;
}

// The caller picks the bank here, unlike the Z80's own accesses, which follow Bank().
u8 cFennZ80::ReadMemory(u32 bank, u16 address) {
  switch (mRegionOf(address)) {
    case Region::Dpram: return ReadDpram(address);
    case Region::Banked: return mReadBanked(bank, address);
    case Region::Chip0: return mReadChip(0, address);
    case Region::Chip1: return mReadChip(1, address);
    case Region::None: break;
  }
  return 0xFF;
}

void cFennZ80::WriteMemory(u32 bank, u16 address, u8 value) {
  switch (mRegionOf(address)) {
    // Stores straight into the cell, so a host write through the standard code never raises the
    // mailbox.
    case Region::Dpram: mDpram[mDpramCell(address)] = value; break;
    case Region::Banked: mWriteBanked(bank, address, value); break;
    case Region::Chip0: mChipDevices[0].Write(address - FENN_CHIP_WINDOWS[0], value); break;
    case Region::Chip1: mChipDevices[1].Write(address - FENN_CHIP_WINDOWS[1], value); break;
    case Region::None: break;
  }
}

// Chips are read through Byte, so there is no mailbox-status override and no side effect of Read;
// the DPRAM and banks still show their faults.
u8 cFennZ80::PeekMemory(u32 bank, u16 address) const {
  switch (mRegionOf(address)) {
    case Region::Dpram: return ReadDpram(address);
    case Region::Banked: return mReadBanked(bank, address);
    case Region::Chip0: return mChipDevices[0].Byte(address - FENN_CHIP_WINDOWS[0]);
    case Region::Chip1: return mChipDevices[1].Byte(address - FENN_CHIP_WINDOWS[1]);
    case Region::None: break;
  }
  return 0xFF;
}

u8 cFennZ80::ReadDpram(u32 offset) const {
  // The offset wraps at the DPRAM size: with a 1024-byte DPRAM, 0x500 reads cell 0x100.
  const u32 cell = mDpramCell(offset);
  return static_cast<u8>(mDpramFaults.Read(cell, mDpram[cell]));
}

void cFennZ80::WriteDpram(u32 offset, u8 value) {
  const u32 cell = mDpramCell(offset);
  // The mailbox is the second-last cell (0x7FE, or 0x3FE with 1024 bytes); with deadMailbox the
  // value is not stored either.
  if (cell == mDpramBytes - 2) {
    if (mFaults.deadMailbox) return;
    mMailbox = true;
  }
  mDpram[cell] = value;
}

u8 cFennZ80::ReadByte(u16 address) {
  const Region region = mRegionOf(address);
  if (region == Region::Chip0 || region == Region::Chip1) {
    if (mFaults.chipBusHangs) {
      // Stalled() now reports true, which stops the engine until a reset or restart clears
      // mBusHung.
      mBusHung = true;
      return 0xFF;
    }
  }
  // The flag is dropped before the read, so the Z80's read of the mailbox byte itself consumes the
  // command.
  if (region == Region::Dpram && mDpramCell(address) == mDpramBytes - 2) mMailbox = false;
  return ReadMemory(Bank(), address);
}

void cFennZ80::WriteByte(u16 address, u8 value) {
  const Region region = mRegionOf(address);
  if ((region == Region::Chip0 || region == Region::Chip1) && mFaults.chipBusHangs) {
    mBusHung = true;
    return;
  }
  WriteMemory(Bank(), address, value);
  // The byte is stored in DPRAM first; the raised bit is kept within 24 bits.
  if (address == kSignalAddress && !mFaults.noSignal) mHostStatus = (mHostStatus | mRaiseMask) & FENN_MAX_ADDRESS;
}

// 256 latches, selected by the low byte of the port only; a write reads back unchanged.
u8 cFennZ80::ReadPort(u16 port) { return mPorts[port & 0xFF]; }

void cFennZ80::WritePort(u16 port, u8 value) { mPorts[port & 0xFF] = value; }

bool cFennZ80::mMarkIntact() const {
  for (u32 i = 0; i < kStandardCodeMark.size(); ++i) {
    // Reads through ReadDpram, so a planted fault on bytes 0-3 makes the mark look broken.
    if (ReadDpram(i) != kStandardCodeMark[i]) return false;
  }
  return true;
}

void cFennZ80::LoadStandardCode(bool resetBank) {
  for (u32 i = 0; i < kStandardCodeMark.size(); ++i) mDpram[mDpramCell(i)] = kStandardCodeMark[i];
  // Zeroing 0xB7E puts the Z80's own view back on bank 0.
  if (resetBank) mChipDevices[0].SetByte(kBankRegister, 0);
  mInReset = false;
  mStandardCode = true;
  mProgramRunning = false;
  mRoutineInBankZero = false;
  mBusHung = false;
}

void cFennZ80::HoldReset() {
  mInReset = true;
  mStandardCode = false;
  mProgramRunning = false;
  mRoutineInBankZero = false;
  mBusHung = false;
  mMailbox = false;
}

void cFennZ80::ReleaseReset() {
  if (!mInReset) return;
  mInReset = false;
  // An intact mark resumes the standard code; otherwise the DPRAM is run from 0 with the bank
  // taken from the register.
  if (mMarkIntact()) {
    mStandardCode = true;
    return;
  }
  mProgramRunning = true;
  mRoutineInBankZero = false;
  mStartEngine(0);
}

void cFennZ80::StartProgram(u16 address) {
  mProgramRunning = true;
  // The standard code stays on, so Running() holds either way, and the routine sees bank 0.
  mRoutineInBankZero = true;
  mStartEngine(address);
}

void cFennZ80::HoldChipReset() {
  for (cFennChip& chip : mChipDevices) chip.SetReset(true);
}

void cFennZ80::ReleaseChipReset() {
  for (cFennChip& chip : mChipDevices) chip.SetReset(false);
}

void cFennZ80::mStartEngine(u16 address) {
  mStartAddress = address;
  // A start also releases a hung bus; with no engine only the address is kept.
  mBusHung = false;
  if (mEngine) mEngine->Start(address);
}

void cFennZ80::Step(u32 instructions) {
  // Nothing runs while held, without an engine, under programsHang, or for zero instructions.
  if (!mProgramRunning || !mEngine || mFaults.programsHang || instructions == 0) return;
  // A hung chip access freezes the Z80 until it is reset.
  if (!mBusHung) mEngine->Run(instructions);
}

void cFennZ80::RecordCommand(u32 chip, const u8* message, u32 length) {
  // The message bytes are copied; chip indexes 0 to 3 each keep their own list.
  mCommands[chip].emplace_back(message, message + length);
}

void cFennZ80::ClearCommands() {
  for (auto& list : mCommands) list.clear();
}

void cFennZ80::ClearFaults() {
  // Only the faults are reset; memory, commands and run state stay as they were.
  mFaults = {};
  mDpramFaults.Clear();
  for (auto& faults : mSramFaults) faults.Clear();
  for (auto& chip : mChipDevices) {
    chip.Faults().Clear();
    chip.DramFaults().Clear();
  }
}
