#pragma once
// The words of a machine descriptor (78 u32 words, one per machine of a partition group)
// that the partition reads. The descriptor tables themselves belong to the DSP unit.
#include "platform/os/Types.h"

enum DESCRIPTOR_WORD : u32 {
  DW_MACHINE_INDEX = 0,
  DW_PARTITION_TYPE = 1,      // PARTITION_TYPE
  DW_KIND = 2,                // DESCRIPTOR_KIND
  DW_INPUT_SHELL = 3,         // words 3 to 11: the input shell's description
  DW_OUTPUT_SHELL = 12,       // words 12 to 20: the output shell's description
  DW_INPUT_SHELL_TYPE = 21,
  DW_OUTPUT_SHELL_TYPE = 22,
  DW_INPUT_BUS_MASK = 43,
  DW_INPUT_MUTE_MASK = 44,
  DW_OUTPUT_BUS_MASK = 45,
  DW_OUTPUT_MUTE_MASK = 46,
  DW_UNIT_INPUT_COUNT = 47,
  DW_FIRST_UNIT_INPUT = 48,
  DW_UNIT_OUTPUT_COUNT = 56,
  DW_FIRST_UNIT_OUTPUT = 57,
  DW_CHIP_COUNT = 67,
  DW_FIRST_CHIP = 69,         // 69 + 2i: Z80 of chip i; 70 + 2i: its chip on that Z80
  DW_FIRST_ALGORITHM = 77,    // first algorithm index of the machine's type
  DW_COUNT = 78,
};

enum DESCRIPTOR_KIND : u32 {
  KIND_INDEPENDENT = 99,
  KIND_CASCADE_HEAD = 101,
  KIND_CASCADE_TAIL = 102,
};

constexpr u32 DESCRIPTOR_MAX_CHIPS = 4;
