/*
 * Routes the card's word reads and writes. Each access is checked in turn against the Z80
 * dual-port RAM windows, the host-status word, the CMIX ports and the CMIX memories; the first
 * match wins, and anything else falls through to the sparse per-space maps. FillPeriodic builds
 * each periodic record from the queue or the standing record. It then fills in the poll bytes,
 * read live through the backplane, and the word-clock period.
 */
#include "platform/fennapi/cFennCard.h"

#include <algorithm>

namespace {
const u32 kDpramWindows[FENN_Z80_COUNT] = {FENN_DPRAM_WINDOW_Z80_0, FENN_DPRAM_WINDOW_Z80_1};
}  // namespace

cFennCard::cFennCard() {
  mZ80[0] = std::make_unique<cFennZ80>(mHostStatus, FENN_HOST_STATUS_Z80_0);
  mZ80[1] = std::make_unique<cFennZ80>(mHostStatus, FENN_HOST_STATUS_Z80_1);
}

bool cFennCard::mInDpram(u32 space, u32 address, u32& z80, u32& offset) const {
  // Only spaces 0 and 1 map the windows; the same address in either space reaches the same Z80
  // bytes.
  if (space > 1) return false;
  for (u32 z = 0; z < FENN_Z80_COUNT; ++z) {
    if (address >= kDpramWindows[z] && address < kDpramWindows[z] + FENN_DPRAM_BYTES) {
      z80 = z;
      offset = address - kDpramWindows[z];
      return true;
    }
  }
  return false;
}

bool cFennCard::mInCmixRam(u32 space, u32 address, u32& block, u32& offset) const {
  if (space != 0) return false;
  for (u32 b = 0; b < FENN_CMIX_BLOCKS; ++b) {
    // Block bases descend: block b starts b strides below block 0, so block 2 sits two strides
    // lower.
    const u32 base = FENN_CMIX_RAM_BLOCK_0 - FENN_CMIX_RAM_STRIDE * b;
    if (address >= base && address < base + FENN_CMIX_MEMORY_WORDS) {
      block = b;
      offset = address - base;
      return true;
    }
  }
  return false;
}

bool cFennCard::mIsCmixPort(u32 space, u32 address, u32& block, bool& dataPort) const {
  if (space != 0) return false;
  for (u32 b = 0; b < FENN_CMIX_BLOCKS; ++b) {
    const u32 port = FENN_CMIX_PORT_BLOCK_0 + FENN_CMIX_PORT_STRIDE * b;
    // Each block owns two consecutive addresses: the port selects a register and port + 1 reads or
    // writes the selected one.
    if (address == port || address == port + 1) {
      block = b;
      dataPort = address == port + 1;
      return true;
    }
  }
  return false;
}

u32 cFennCard::ReadWord(u32 space, u32 address) const {
  u32 unit = 0, offset = 0;
  bool dataPort = false;
  if (mInDpram(space, address, unit, offset)) return mZ80[unit]->ReadDpram(offset);
  if (space == FENN_HOST_STATUS_SPACE && address == FENN_HOST_STATUS_ADDRESS) return mHostStatus;
  if (mIsCmixPort(space, address, unit, dataPort)) {
    const cCmixBlock& block = mCmix[unit];
    return dataPort ? block.Register(block.SelectedRegister()) : block.SelectedRegister();
  }
  if (mInCmixRam(space, address, unit, offset)) {
    const u32 word = mCmix[unit].Word(offset);
    // Bit 23 is sign-extended, so a stored 0x800001 reads 0xFF800001 while 0x7FFFFF reads
    // unchanged.
    return (word & 0x800000) ? (word | 0xFF000000u) : word;
  }
  auto it = mSpaces[space].find(address);
  return it == mSpaces[space].end() ? 0 : it->second;
}

void cFennCard::WriteWord(u32 space, u32 address, u32 value) {
  u32 unit = 0, offset = 0;
  bool dataPort = false;
  if (mInDpram(space, address, unit, offset)) {
    // Only the low byte is kept: writing 0x1234 stores 0x34 at that window offset.
    mZ80[unit]->WriteDpram(offset, static_cast<u8>(value));
  } else if (space == FENN_HOST_STATUS_SPACE && address == FENN_HOST_STATUS_ADDRESS) {
    mHostStatus = value & FENN_MAX_ADDRESS;
  } else if (mIsCmixPort(space, address, unit, dataPort)) {
    cCmixBlock& block = mCmix[unit];
    if (dataPort) {
      block.SetRegister(block.SelectedRegister(), static_cast<u8>(value));
    } else {
      // A write to the address port passes the whole value to Select as the register choice.
      block.Select(value);
    }
  } else if (mInCmixRam(space, address, unit, offset)) {
    mCmix[unit].SetWord(offset, value);
  } else {
    // Plain words are masked by FENN_MAX_ADDRESS, as the host-status word is; CMIX memory writes
    // go to the block unmasked.
    mSpaces[space][address] = value & FENN_MAX_ADDRESS;
  }
}

void cFennCard::Mute(u32 channelMask, u32 reasons, bool set) {
  for (u32 channel = 0; channel < kChannels; ++channel) {
    if ((channelMask & (1u << channel)) == 0) continue;
    // Setting ORs the reasons in; clearing removes only those bits, so a channel with another
    // reason stays muted.
    mMuteReasons[channel] = set ? (mMuteReasons[channel] | reasons) : (mMuteReasons[channel] & ~reasons);
  }
}

void cFennCard::FillPeriodic(u8* out, const cFennBackplane& backplane) {
  FennPeriodicRecord record = mPeriodic;
  // Each queued record is used for exactly one fetch; once the queue is empty, the standing record
  // repeats.
  if (!mPeriodicQueue.empty()) {
    record = mPeriodicQueue.front();
    mPeriodicQueue.pop_front();
  }
  // The count word is clamped to FENN_POLL_MAX and stored as two bytes, low byte first with the
  // high byte 0.
  const u32 count = std::min(ReadWord(FENN_POLL_SPACE, FENN_POLL_COUNT_WORD), FENN_POLL_MAX);
  record[FENN_PD_POLL_COUNT] = static_cast<u8>(count);
  record[FENN_PD_POLL_COUNT + 1] = 0;
  for (u32 i = 0; i < FENN_POLL_MAX; ++i) {
    u8 status = 0;
    if (i < count) {
      const u32 address = ReadWord(FENN_POLL_SPACE, FENN_POLL_LIST_WORD + i);
      // Entries past the count, or naming an address off the backplane, report 0. Others go
      // through the backplane's Read, so cell faults and 0xFF for absent registers show.
      if (cFennBackplane::InRange(address)) status = backplane.Read(address);
    }
    record[FENN_PD_POLL_BYTES + i] = status;
  }
  // The period is stored low byte first: 833 is 0x341, giving 0x41, 0x03, 0x00, 0x00.
  for (u32 i = 0; i < 4; ++i) record[FENN_PD_WORDCLOCK + i] = static_cast<u8>(wordclockPeriod >> (8 * i));
  // Copies the whole record, so out must hold FENN_PERIODIC_BYTES bytes.
  std::copy(record.begin(), record.end(), out);
}

const FennLinkFault* cFennCard::LinkFault(u32 device, u32 port) const {
  auto it = mLinkFaults.find({device, port});
  return it == mLinkFaults.end() ? nullptr : &it->second;
}

void cFennCard::SetDpramBytes(u32 bytes) {
  for (auto& z80 : mZ80) z80->SetDpramBytes(bytes);
}

// Resets only planted faults: the dead clock, link faults, each Z80's faults and both fault sets
// of every CMIX block. Mutes, modes and memory are left as they are.
void cFennCard::ClearFaults() {
  deadClock = false;
  mLinkFaults.clear();
  for (auto& z80 : mZ80) z80->ClearFaults();
  for (auto& block : mCmix) {
    block.MemoryFaults().Clear();
    block.RegisterFaults().Clear();
  }
}
