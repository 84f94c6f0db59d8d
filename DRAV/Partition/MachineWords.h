#pragma once
// The words of a machine descriptor (78 u32 words, one per machine of a partition group)
// that the partition reads. The descriptor tables themselves belong to the DSP unit.
#include "platform/os/Types.h"

enum MACHINE_WORD : u32 {
  MW_MACHINE_INDEX = 0,
  MW_PARTITION_TYPE = 1,      // PARTITION_TYPE
  MW_KIND = 2,                // MACHINE_KIND
  MW_INPUT_SHELL = 3,         // words 3 to 11: the input shell's description
  MW_OUTPUT_SHELL = 12,       // words 12 to 20: the output shell's description
  MW_INPUT_SHELL_TYPE = 21,
  MW_OUTPUT_SHELL_TYPE = 22,
  MW_INPUT_BUS_MASK = 43,
  MW_INPUT_MUTE_MASK = 44,
  MW_OUTPUT_BUS_MASK = 45,
  MW_OUTPUT_MUTE_MASK = 46,
  MW_UNIT_INPUT_COUNT = 47,
  MW_FIRST_UNIT_INPUT = 48,
  MW_UNIT_OUTPUT_COUNT = 56,
  MW_FIRST_UNIT_OUTPUT = 57,
  MW_CHIP_COUNT = 67,
  MW_FIRST_CHIP = 69,         // 69 + 2i: Z80 of chip i; 70 + 2i: its chip on that Z80
  MW_FIRST_ALGORITHM = 77,    // first algorithm index of the machine's type
  MW_COUNT = 78,
};

enum MACHINE_KIND : u32 {
  MACHINE_INDEPENDENT = 99,
  MACHINE_CASCADE_HEAD = 101,
  MACHINE_CASCADE_TAIL = 102,
};

constexpr u32 MACHINE_MAX_CHIPS = 4;
