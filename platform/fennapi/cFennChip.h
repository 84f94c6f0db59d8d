#pragma once
// One DSP chip of a simulated card as its Z80 sees it: a 0xC00-byte window of registers, ADF
// locations and control store, the chip's DRAM behind a port, and its two serial ports.
//
// Window offsets:
//   0x000 + 4L + k (k < 3, L < 96)  write: byte k of ADF location L; read: byte k of the
//                                   location named by the read latch (0xB0A)
//   0xB0A                           ADF read latch
//   0xB60 + 4p                      serial port p mode (0x69: serial words move)
//   0xB78, 0xB7F                    sub mode and reset control (0x20 and 0x2F: the chip runs)
//   0xB80-0xBFF                     the DRAM port (below)
//   everything else                 plain bytes
//
// The DRAM port (word address, data and count are low byte first; DRAM words are 24 bits):
//   0xB80-0xB81  word address
//   0xB82-0xB84  data: a read gives the word at the address (reading 0xB84 advances the
//                address); a write of 0xB84 stores the data at the address and advances it
//   0xB86-0xB87  count of words for a command (0: the whole DRAM)
//   0xB88        command: 1 fills count words from the address with the data, 2 sums count
//                words from the address into 0xB8C-0xB8F (u32); done at once, reads back 0
//   0xB8C-0xB8F  the sum
// The address wraps at the end of the DRAM. While the chip is held in reset its ports do
// nothing: the DRAM port reads 0xFF and ignores writes, and no serial word moves.
#include <array>
#include <vector>

#include "platform/fennapi/cFennCellFaults.h"

constexpr u32 FENN_CHIP_WINDOW_BYTES = 0xC00;
constexpr u32 FENN_CHIP_ADF_LOCATIONS = 96;
constexpr u32 FENN_CHIP_DRAM_WORDS = 0x10000;
constexpr u32 FENN_CHIP_SERIAL_PORTS = 2;
constexpr u32 FENN_SERIAL_CHANNELS = 8;

class cFennChip {
 public:
  cFennChip();

  u8 Read(u32 offset);
  void Write(u32 offset, u8 value);
  // A plain register byte as stored (the bank register, the mailbox status byte).
  u8 Byte(u32 offset) const { return static_cast<u8>(mFaults.Read(offset, mWindow[offset])); }
  void SetByte(u32 offset, u8 value) { mWindow[offset] = value; }

  void SetReset(bool held) { mInReset = held; }
  bool InReset() const { return mInReset; }

  // Serial ports: whether port p moves words, the word it sends on a channel and the word it
  // takes in (ADF locations of the serial map).
  bool PortMoving(u32 port) const;
  u32 SendWord(u32 port, u32 channel) const;
  void ReceiveWord(u32 port, u32 channel, u32 value);

  u32 AdfWord(u32 location) const;
  u32 DramWord(u32 word) const { return mDramFaults.Read(word, mDram[word]); }

  cFennCellFaults& Faults() { return mFaults; }
  cFennCellFaults& DramFaults() { return mDramFaults; }

 private:
  bool mIsAdfData(u32 offset) const { return offset < 4 * FENN_CHIP_ADF_LOCATIONS && offset % 4 < 3; }
  void mSetAdfWord(u32 location, u32 value);
  u8 mReadDramPort(u32 offset);
  void mWriteDramPort(u32 offset, u8 value);
  u32 mPortWord(u32 offset, u32 bytes) const;
  void mSetPortWord(u32 offset, u32 bytes, u32 value);
  u32 mDramCell(u32 word) const { return mDramFaults.Cell(word % FENN_CHIP_DRAM_WORDS); }
  void mRunDramCommand(u8 command);

  std::array<u8, FENN_CHIP_WINDOW_BYTES> mWindow{};
  std::vector<u32> mDram;
  cFennCellFaults mFaults;
  cFennCellFaults mDramFaults;
  bool mInReset = false;
};
