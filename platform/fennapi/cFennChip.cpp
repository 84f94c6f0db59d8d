/*
 * Emulates one chip's byte window. Read and Write map each offset through the window's fault set
 * first. ADF data reads then go through the read latch, and offsets from 0xB80 up go to the DRAM
 * port; the rest are plain bytes. The serial helpers turn a port and channel into an ADF location
 * through fixed maps. PortMoving decides whether words move from reset state and three mode bytes.
 */
#include "platform/fennapi/cFennChip.h"

namespace {
constexpr u32 kReadLatch = 0xB0A;
constexpr u32 kSubMode = 0xB78;
constexpr u32 kResetControl = 0xB7F;
constexpr u8 kSubModeRun = 0x20;
constexpr u8 kResetControlRun = 0x2F;
constexpr u32 kSerialMode = 0xB60;
constexpr u32 kSerialPortStride = 4;
constexpr u8 kSerialModeMoving = 0x69;

constexpr u32 kDramPort = 0xB80;
constexpr u32 kDramAddress = 0xB80;
constexpr u32 kDramData = 0xB82;
constexpr u32 kDramDataHigh = 0xB84;
constexpr u32 kDramCount = 0xB86;
constexpr u32 kDramCommand = 0xB88;
constexpr u32 kDramSum = 0xB8C;
constexpr u8 kDramFill = 1;
constexpr u8 kDramAdd = 2;

// The ADF locations that hold one channel's serial word, per port (0 and any other).
constexpr u8 kSendMap[2][FENN_SERIAL_CHANNELS] = {{0x4E, 0x40, 0x42, 0x44, 0x46, 0x48, 0x4A, 0x4C},
                                                  {0x4F, 0x41, 0x43, 0x45, 0x47, 0x49, 0x4B, 0x4D}};
// Port 0 uses the first row and any other port the second; port 1, channel 0 receives into
// location 0x53.
constexpr u8 kReceiveMap[2][FENN_SERIAL_CHANNELS] = {{0x52, 0x54, 0x56, 0x58, 0x5A, 0x5C, 0x5E, 0x50},
                                                     {0x53, 0x55, 0x57, 0x59, 0x5B, 0x5D, 0x5F, 0x51}};
}  // namespace

// The DRAM starts as FENN_CHIP_DRAM_WORDS zero words.
cFennChip::cFennChip() : mDram(FENN_CHIP_DRAM_WORDS, 0) {}

u8 cFennChip::Read(u32 offset) {
  offset = mFaults.Cell(offset);
  if (mIsAdfData(offset)) {
    const u32 location = Byte(kReadLatch);
    // A latch beyond the last location reads 0xFF. Otherwise offset % 4 picks the byte: latch 2
    // read at offset 1 gives Byte(9).
    if (location >= FENN_CHIP_ADF_LOCATIONS) return 0xFF;
    return Byte(4 * location + offset % 4);
  }
  // The ADF check comes first. Offsets 4L + 3, and those from 0x180 up to just below 0xB80, read
  // as plain bytes.
  if (offset >= kDramPort) return mReadDramPort(offset);
  return Byte(offset);
}

void cFennChip::Write(u32 offset, u8 value) {
  offset = mFaults.Cell(offset);
  if (offset >= kDramPort) {
    mWriteDramPort(offset, value);
    return;
  }
  // ADF offsets are written straight to the location they name; the read latch applies only to
  // reads.
  mWindow[offset] = value;
}

u32 cFennChip::AdfWord(u32 location) const {
  // Assembles the 24-bit word low byte first through Byte, so stuck bits of each byte apply.
  return Byte(4 * location) | (Byte(4 * location + 1) << 8) | (Byte(4 * location + 2) << 16);
}

void cFennChip::mSetAdfWord(u32 location, u32 value) {
  for (u32 k = 0; k < 3; ++k) mWindow[4 * location + k] = static_cast<u8>(value >> (8 * k));
}

bool cFennChip::PortMoving(u32 port) const {
  // Words move only when all four hold: not in reset, sub mode 0x20, reset control 0x2F, and the
  // port's mode 0x69.
  return !mInReset && Byte(kSubMode) == kSubModeRun && Byte(kResetControl) == kResetControlRun &&
         Byte(kSerialMode + kSerialPortStride * port) == kSerialModeMoving;
}

u32 cFennChip::SendWord(u32 port, u32 channel) const { return AdfWord(kSendMap[port != 0][channel]); }

void cFennChip::ReceiveWord(u32 port, u32 channel, u32 value) { mSetAdfWord(kReceiveMap[port != 0][channel], value); }

u32 cFennChip::mPortWord(u32 offset, u32 bytes) const {
  u32 value = 0;
  for (u32 k = 0; k < bytes; ++k) value |= static_cast<u32>(Byte(offset + k)) << (8 * k);
  return value;
}

void cFennChip::mSetPortWord(u32 offset, u32 bytes, u32 value) {
  for (u32 k = 0; k < bytes; ++k) mWindow[offset + k] = static_cast<u8>(value >> (8 * k));
}

u8 cFennChip::mReadDramPort(u32 offset) {
  if (mInReset) return 0xFF;
  if (offset >= kDramData && offset <= kDramDataHigh) {
    const u32 address = mPortWord(kDramAddress, 2);
    // offset - kDramData picks the byte of the word, so 0xB83 gives bits 8 to 15.
    const u8 byte = static_cast<u8>(DramWord(mDramCell(address)) >> (8 * (offset - kDramData)));
    // Reading the high byte advances the address, so repeated three-byte reads stream successive
    // words. The address is stored back as two bytes, so 0xFFFF advances to 0x0000.
    if (offset == kDramDataHigh) mSetPortWord(kDramAddress, 2, address + 1);
    return byte;
  }
  // Commands complete on the write, so the command byte always reads back 0.
  if (offset == kDramCommand) return 0;
  return Byte(offset);
}

void cFennChip::mWriteDramPort(u32 offset, u8 value) {
  if (mInReset) return;
  if (offset == kDramCommand) {
    mRunDramCommand(value);
    return;
  }
  // The byte is latched first; only the high-byte write stores the three data bytes and advances.
  // Writes must therefore go low, middle, high.
  mWindow[offset] = value;
  if (offset == kDramDataHigh) {
    const u32 address = mPortWord(kDramAddress, 2);
    mDram[mDramCell(address)] = mPortWord(kDramData, 3);
    mSetPortWord(kDramAddress, 2, address + 1);
  }
}

void cFennChip::mRunDramCommand(u8 command) {
  const u32 start = mPortWord(kDramAddress, 2);
  u32 count = mPortWord(kDramCount, 2);
  // A count of 0 means every word, 0x10000 of them.
  if (count == 0) count = FENN_CHIP_DRAM_WORDS;
  if (command == kDramFill) {
    const u32 data = mPortWord(kDramData, 3);
    // Cells wrap through mDramCell, so a start of 0xFFFF with count 2 fills words 0xFFFF and 0.
    // The fill stores raw values, while the sum below reads through the DRAM fault set.
    for (u32 i = 0; i < count; ++i) mDram[mDramCell(start + i)] = data;
  } else if (command == kDramAdd) {
    u32 sum = 0;
    for (u32 i = 0; i < count; ++i) sum += DramWord(mDramCell(start + i));
    // The u32 sum wraps on overflow. Command values other than 1 and 2 do nothing.
    mSetPortWord(kDramSum, 4, sum);
  }
}
