#pragma once
// The machine descriptors: 78 words per machine of a partition group, read by the
// partition, its shells and the card mixer's chip routing. The word numbers are in
// DRAV/Partition/MachineDescriptorWords.h.
//
// How the card is laid out (normal speed; double speed in brackets):
// - 4 DSP chips, chip position p = Z80 p / 2, chip p % 2; a machine's chips are contiguous.
// - Mixer half 0 takes the 8 unit inputs (rows) to 16 [8] algorithm input lines
//   (columns); half 1 takes 16 [8] algorithm output lines (columns) to the 8 unit
//   outputs (rows). A machine whose first chip is at position p owns the lines from 4p
//   [2p] on; a line's card bus code is its column.
// - Link lines connect a machine's chips (and a cascade's head to its tail): 8 per chip
//   from card code 16 + 8p [16 lines from 16 + 16p, each also using code + 16]; the two
//   machines of a cascade share one range.
#include "DRAV/Partition/MachineDescriptorWords.h"
#include "platform/os/Types.h"

#include <array>

constexpr u32 MACHINE_DESCRIPTOR_WORDS = MD_WORDS;
using MACHINE_DESCRIPTOR = std::array<u32, MACHINE_DESCRIPTOR_WORDS>;

constexpr u32 CARD_CHIP_POSITIONS = 4;
constexpr u32 CARD_LINE_COUNT_NORMAL = 16;
constexpr u32 CARD_LINE_COUNT_DOUBLE = 8;
constexpr u32 CARD_FIRST_LINK_CODE = 16;
constexpr u32 CARD_DOUBLE_LINK_OFFSET = 16;  // a double-speed link also uses code + 16
constexpr u32 CARD_LAST_CODE = 125;          // 126 and 127 mark unused chip slots

// First algorithm index of each PARTITION_TYPE (0 to 3).
constexpr u32 kFirstAlgorithmOfType[4] = {0, 256, 1024, 512};
