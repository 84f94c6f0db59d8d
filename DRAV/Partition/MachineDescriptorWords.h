#pragma once
// The words of a machine descriptor: 78 u32 words per machine of a partition group, read
// by the partition, its shells and the card mixer's chip routing. The descriptor tables
// themselves belong to the DSP unit (DRAV/Unit/MachineDescriptors.h). Plain numbers, so
// that a shell description's word can be added to the shell's first word.
#include "platform/os/Types.h"

constexpr u32 MD_INDEX = 0;               // machine index within the group
constexpr u32 MD_TYPE = 1;                // PARTITION_TYPE
constexpr u32 MD_KIND = 2;                // MACHINE_INDEPENDENT, _CASCADE_HEAD or _TAIL
constexpr u32 MD_INPUT_SHELL = 3;         // 9 words, SD_* below
constexpr u32 MD_OUTPUT_SHELL = 12;       // 9 words
constexpr u32 MD_INPUT_SHELL_TYPE = 21;   // shell type row (DRAV/IO/ShellLayouts.h)
constexpr u32 MD_OUTPUT_SHELL_TYPE = 22;
constexpr u32 MD_INPUT_LINES = 23;        // algorithm input lines on the card mixer
constexpr u32 MD_INPUT_CODES = 25;        // their card bus codes
constexpr u32 MD_OUTPUT_LINES = 33;
constexpr u32 MD_OUTPUT_CODES = 35;
constexpr u32 MD_INPUT_BUS_MASK = 43;     // unit inputs the input shell takes (bit i: input i)
constexpr u32 MD_INPUT_MUTE_MASK = 44;    // mixer channels muted with the input shell
constexpr u32 MD_OUTPUT_BUS_MASK = 45;    // unit outputs the output shell feeds
constexpr u32 MD_OUTPUT_MUTE_MASK = 46;   // 0 when the outputs are mixed with another machine's
constexpr u32 MD_UNIT_INPUT_COUNT = 47;
constexpr u32 MD_FIRST_UNIT_INPUT = 48;
constexpr u32 MD_UNIT_OUTPUT_COUNT = 56;
constexpr u32 MD_FIRST_UNIT_OUTPUT = 57;
constexpr u32 MD_LINK_LINES = 65;
constexpr u32 MD_FIRST_LINK_CODE = 66;
constexpr u32 MD_CHIP_COUNT = 67;
constexpr u32 MD_FIRST_CHIP_POSITION = 68;
constexpr u32 MD_CHIPS = 69;              // Z80 and chip of chip i at 69 + 2i and 70 + 2i
constexpr u32 MD_FIRST_ALGORITHM = 77;    // first algorithm index of the machine's type
constexpr u32 MD_WORDS = 78;

// Word MD_KIND.
constexpr u32 MACHINE_INDEPENDENT = 99;
constexpr u32 MACHINE_CASCADE_HEAD = 101;
constexpr u32 MACHINE_CASCADE_TAIL = 102;

// The most chips one machine runs on.
constexpr u32 MACHINE_MAX_CHIPS = 4;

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
