#pragma once
// The machine descriptors: 78 words per machine of a partition group, read by the
// partition, its shells and the card mixer's chip routing. The word numbers the card
// mixer reads are in DRAV/Mixer/cChipRouting.h; the others are below.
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
#include "DRAV/Mixer/cChipRouting.h"
#include "platform/os/Types.h"

#include <array>

constexpr u32 MACHINE_DESCRIPTOR_WORDS = MD_WORDS;
using MACHINE_DESCRIPTOR = std::array<u32, MACHINE_DESCRIPTOR_WORDS>;

// Words not read by the card mixer (plain numbers, so that a shell description's word
// can be added to its start).
constexpr u32 MW_INDEX = 0;               // machine index within the group
constexpr u32 MW_TYPE = 1;                // PARTITION_TYPE
constexpr u32 MW_KIND = 2;                // MACHINE_INDEPENDENT, _CASCADE_HEAD or _TAIL
constexpr u32 MW_INPUT_SHELL = 3;         // 9 words, SD_* below
constexpr u32 MW_OUTPUT_SHELL = 12;       // 9 words
constexpr u32 MW_INPUT_SHELL_TYPE = 21;   // shell type row (DRAV/IO/ShellLayouts.h)
constexpr u32 MW_OUTPUT_SHELL_TYPE = 22;
constexpr u32 MW_INPUT_BUS_MASK = 43;     // unit inputs the input shell takes (bit i: input i)
constexpr u32 MW_INPUT_MUTE_MASK = 44;    // mixer channels muted with the input shell
constexpr u32 MW_OUTPUT_BUS_MASK = 45;    // unit outputs the output shell feeds
constexpr u32 MW_OUTPUT_MUTE_MASK = 46;   // 0 when the outputs are mixed with another machine's
constexpr u32 MW_UNIT_INPUT_COUNT = 47;
constexpr u32 MW_FIRST_UNIT_INPUT = 48;
constexpr u32 MW_UNIT_OUTPUT_COUNT = 56;
constexpr u32 MW_FIRST_UNIT_OUTPUT = 57;
constexpr u32 MW_CHIPS = 69;              // Z80 and chip of chip i at 69 + 2i and 70 + 2i
constexpr u32 MW_FIRST_ALGORITHM = 77;    // first algorithm index of the machine's type

// A shell description: where the shell's block lies in the card mixer. Input shells
// write (channel row, layout-bus column), output shells (layout-bus row, channel column);
// row r is unit input (output) first row + r, column c is algorithm line first column + c.
constexpr u32 SD_BUS_LAYOUT = 0;    // bus layout row (DRAV/IO/ShellLayouts.h)
constexpr u32 SD_FIRST_COLUMN = 1;  // first card-mixer column of the shell's block
constexpr u32 SD_COLUMNS = 2;
constexpr u32 SD_ROWS = 3;
constexpr u32 SD_FIRST_ROW = 4;     // first unit input (output) of the block's rows
constexpr u32 SD_MIXER_HALF = 5;    // 0 input shell, 1 output shell
constexpr u32 SD_WORDS = 9;         // words 6 to 8 are spare (0)

// Word 2.
constexpr u32 MACHINE_INDEPENDENT = 99;
constexpr u32 MACHINE_CASCADE_HEAD = 101;
constexpr u32 MACHINE_CASCADE_TAIL = 102;

constexpr u32 CARD_CHIP_POSITIONS = 4;
constexpr u32 CARD_LINE_COUNT_NORMAL = 16;
constexpr u32 CARD_LINE_COUNT_DOUBLE = 8;
constexpr u32 CARD_FIRST_LINK_CODE = 16;
constexpr u32 CARD_DOUBLE_LINK_OFFSET = 16;  // a double-speed link also uses code + 16
constexpr u32 CARD_LAST_CODE = 125;          // 126 and 127 mark unused chip slots

// First algorithm index of each PARTITION_TYPE (0 to 3).
constexpr u32 kFirstAlgorithmOfType[4] = {0, 256, 1024, 512};
