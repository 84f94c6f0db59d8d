#pragma once
// The serial audio wiring of a simulated DSP card. Devices 0 to 2 are the mixer blocks, 3 to 6
// the DSP chips (chip d - 3: chip (d - 3) % 2 of Z80 (d - 3) / 2). The card's routes:
//   block 2 port k      -> chip k port 0       (k = 0 to 3)
//   chip k port 0       -> block 2 port 4 + k
//   chip 0 port 1 <-> chip 1 port 1, chip 2 port 1 <-> chip 3 port 1
// and, on the I/O-master card, through the first AES board while its FPGA control register
// (+0x20) holds 0x01 and its octal select (+0x80) 0x1C, halving each word:
//   block 1 ports 8, 9, 2, 3, 10, 11 -> block 0 ports 2, 3, 10, 0, 11, 1.
// Each card call moves one word per channel on every route whose ends both move words, while
// block 2 drives the word clocks (0x74-0x77 = 00 FF 00 FF, engine 0x7D = 0xCD).
#include "platform/fennapi/cFennBackplane.h"

class cFennCard;

constexpr u32 FENN_SERIAL_DEVICES = 7;

// How a link fault changes the words one device port sends.
enum class FennLinkFaultKind : u32 { Zero, None, Stuck };
struct FennLinkFault {
  FennLinkFaultKind kind = FennLinkFaultKind::None;
  u32 mask = 0;
  bool high = false;
};

// Moves one word per channel on each live route of the card.
void MoveSerialWords(cFennCard& card, const cFennBackplane& backplane, bool ioMaster);
