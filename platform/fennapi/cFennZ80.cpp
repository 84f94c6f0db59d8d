#include "platform/fennapi/cFennZ80.h"

namespace {
constexpr u32 kBankBytes = 0x8000;  // two 16 KB banked areas per bank
constexpr u16 kMailboxAddress = 0x07FF;
}  // namespace

cFennZ80::cFennZ80(u32& hostStatus, u32 raiseMask)
    : mHostStatus(hostStatus), mRaiseMask(raiseMask), mCommon(0x10000, 0), mBanked(FENN_Z80_BANKS * kBankBytes, 0) {}

u32 cFennZ80::mBankedIndex(u32 bank, u16 address) const {
  // 0x4000-0x7FFF -> first 16 KB of the bank, 0xC000-0xFFFF -> second 16 KB.
  const u32 within = (address & 0x3FFF) | ((address & 0x8000) ? 0x4000u : 0u);
  return bank * kBankBytes + within;
}

u8 cFennZ80::ReadMemory(u32 bank, u16 address) const {
  if (address < FENN_DPRAM_BYTES) return mDpram[address];
  if (mIsBanked(address)) return mBanked[mBankedIndex(bank, address)];
  return mCommon[address];
}

void cFennZ80::WriteMemory(u32 bank, u16 address, u8 value) {
  if (address < FENN_DPRAM_BYTES) {
    mDpram[address] = value;
  } else if (mIsBanked(address)) {
    mBanked[mBankedIndex(bank, address)] = value;
  } else {
    mCommon[address] = value;
  }
}

void cFennZ80::WriteByte(u16 address, u8 value) {
  WriteMemory(0, address, value);
  if (address == kMailboxAddress) mHostStatus = (mHostStatus | mRaiseMask) & FENN_MAX_ADDRESS;
}

u8 cFennZ80::ReadPort(u16 port) { return mPorts[port & 0xFF]; }

void cFennZ80::WritePort(u16 port, u8 value) { mPorts[port & 0xFF] = value; }

void cFennZ80::mStartEngine(u16 address) {
  mStartAddress = address;
  if (mEngine) mEngine->Start(address);
}

void cFennZ80::Step(u32 instructions) {
  if (mRunning && mEngine && instructions > 0) mEngine->Run(instructions);
}

void cFennZ80::RecordCommand(u32 chip, const u8* message, u32 length) {
  mCommands[chip].emplace_back(message, message + length);
}

void cFennZ80::ClearCommands() {
  for (auto& list : mCommands) list.clear();
}
