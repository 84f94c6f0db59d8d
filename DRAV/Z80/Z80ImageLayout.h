#pragma once
// Where things lie in a chip's Z80 database image: image offsets of the fixed fields,
// the routine addresses the builder lists, and the sizes of the blocks it allocates.
// The image is placed in Z80 memory at Z80_IMAGE_BASE; every Z80 address inside it is
// Z80_IMAGE_BASE plus an image offset.
#include "platform/os/Types.h"

namespace z80image {

constexpr u16 Z80_IMAGE_BASE = 0xE008;
constexpr u32 IMAGE_SIZE = 8192;
constexpr u32 PLANE_COUNT = 5;  // planes of a chip program source

// The dynamic area. Offsets 8184 and above would be Z80 addresses past 0xFFFF, so the
// area ends before them.
constexpr u32 DYNAMIC_START = 4081;
constexpr u32 DYNAMIC_END = 8184;
constexpr u32 DYNAMIC_FREE = IMAGE_SIZE - DYNAMIC_START;

// Group section.
constexpr u32 GROUP_BYTES = 73;  // 73, 74, 75 and 77
constexpr u32 GROUP_ADDRESS_WORDS = 1754;
constexpr u32 GROUP_ADDRESS_WORD_COUNT = 6;
constexpr u32 GROUP_ADDRESS_TARGET = 1766;
constexpr u32 GROUP_ENTRY_COUNT = 1750;
constexpr u32 GROUP_RECORDS = 2793;
constexpr u32 GROUP_RECORD_SIZE = 23;
constexpr u32 GROUP_COUNT = 4;
constexpr u32 MAX_GROUP_ENTRIES = 10;

// Entry routines.
constexpr u32 ENTRY_ROUTINE = 78;
constexpr u32 SECOND_ENTRY_ROUTINE = 80;

// Instruction pairs and second instruction pairs.
constexpr u32 COPIED_WORD_A = 98;
constexpr u32 SECOND_SLOT_A = 99;
constexpr u32 COPIED_WORD_B = 113;
constexpr u32 SECOND_SLOT_B = 114;
constexpr u32 PAIR_ZERO = 122;
constexpr u32 SINE_ZERO_A = 123;
constexpr u32 SINE_ZERO_B = 124;
constexpr u32 PAIR_SLOT_A = 125;
constexpr u32 PAIR_SLOT_B = 127;
constexpr u32 PAIR_COUNT = 133;
constexpr u32 PAIR_SECONDS = 134;
constexpr u32 PAIR_FIRSTS = 140;
constexpr u32 MAX_PAIRS = 6;
constexpr u32 MAX_SECOND_PAIRS = 4;

// Delays and voices.
constexpr u32 DELAY_COUNT = 146;
constexpr u32 DELAY_SLOT = 148;
constexpr u32 DELAY_TABLE = 150;
constexpr u32 DELAY_ROW_SIZE = 5;
constexpr u32 DELAY_TAP_SIZE = 8;
constexpr u32 VOICE_COUNT = 152;
constexpr u32 VOICE_SLOT = 158;
constexpr u32 VOICE_EXTRA_SLOTS = 160;
constexpr u32 MAX_VOICE_EXTRA_SLOTS = 7;
constexpr u32 VOICE_ADDRESS_BASE = 170;
constexpr u32 VOICE_TABLE = 174;
constexpr u32 VOICE_ROW_SIZE = 37;
constexpr u32 VOICE_MARKS[] = {193, 195, 212, 214};

// Coefficients and filters.
constexpr u32 COEFFICIENT_COUNT = 219;
constexpr u32 COEFFICIENT_TABLE = 221;
constexpr u32 FILTER_COUNT = 223;
constexpr u32 FILTER_TABLE = 225;
constexpr u32 HIPASS_COUNT = 227;
constexpr u32 HIPASS_TABLE = 229;
constexpr u32 VOICE_FILTER_COUNT = 231;
constexpr u32 VOICE_FILTER_SLOT = 233;
constexpr u32 VOICE_FILTER_TABLE = 235;
constexpr u32 MAX_ROW_ITEMS = 6;  // pairs, triples or instructions of one row

// Diffusors and the read-back list.
constexpr u32 DIFFUSOR_COUNT = 244;
constexpr u32 DIFFUSOR_SLOT = 245;
constexpr u32 MAX_DIFFUSORS = 12;
constexpr u32 READ_BACK_COUNT = 248;
constexpr u32 READ_BACK_SLOT = 249;

// Elements.
constexpr u32 ELEMENT_COUNT = 252;
constexpr u32 SPLIT_MARK = 254;
constexpr u32 SUMMARY_SLOT = 255;
constexpr u32 LAYOUT_SLOT = 259;
constexpr u32 ELEMENT_TABLE = 261;
constexpr u32 ELEMENT_SLOT = 266;
constexpr u32 SPLIT_ELEMENT_COUNT = 273;
constexpr u32 MAX_ELEMENTS = 6;
constexpr u32 MAX_TAPS = 255;
constexpr u32 TAP_RECORD_SIZE = 6;
constexpr u32 SUMMARY_BLOCK_SIZE = 64;
constexpr u32 KIND0_BLOCK_SIZE = 136;
constexpr u32 KIND1_BLOCK_SIZE = 39;

// The split layout: two halves and the common gain table.
constexpr u32 SPLIT_HALVES[] = {279, 888};
constexpr u32 MAX_HALF_ELEMENTS = 3;
constexpr u32 HALF_RECORDS = 2;
constexpr u32 HALF_RECORD_SIZE = 26;
constexpr u32 HALF_ROUTINE_A = 80;
constexpr u32 HALF_ROUTINE_B = 82;
constexpr u32 HALF_SLOT_S2 = 84;
constexpr u32 HALF_SLOT_S1 = 86;
constexpr u32 HALF_GAIN = 94;
constexpr u32 HALF_GAIN_COPY = 350;
constexpr u32 SPLIT_GAIN = 1494;
constexpr u32 SPLIT_GAIN_ENTRIES = 255;

// Paired blocks.
constexpr u32 PAIRED_INSTRUCTION_COUNT = 2884;
constexpr u32 PAIRED_BLOCK_MARK = 2885;
constexpr u32 PAIRED_BLOCKS = 2887;
constexpr u32 PAIRED_BLOCK_SIZE = 125;
constexpr u32 MAX_PAIRED_ENTRIES = 40;

// Speed constants, routine lists and the slot table.
constexpr u32 SPEED_CONSTANTS = 3137;
constexpr u32 ROUTINE_LIST_1 = 3140;
constexpr u32 ROUTINE_LIST_2 = 3158;
constexpr u32 ROUTINE_LIST_3 = 3191;
constexpr u32 ROUTINE_LIST_1_SIZE = 8;
constexpr u32 ROUTINE_LIST_2_SIZE = 16;
constexpr u32 ROUTINE_LIST_3_SIZE = 8;
constexpr u32 SLOT_TABLE = 3208;
constexpr u32 SLOT_SIZE = 8;
constexpr u32 SLOT_BLOCK = 6;
constexpr u32 SLOT_COUNT = 32;
constexpr u32 SLOTS_IN_USE = 3464;

// Lookup tables.
constexpr u32 GAIN_TABLE = 3466;
constexpr u32 ANTIGAIN_TABLE = 3722;
constexpr u32 GAIN_TABLE_ENTRIES = 256;
constexpr u32 SINE_TABLE = 3978;
constexpr u32 SINE_TABLE_ENTRIES = 101;

// Routine addresses of the Z80 program.
namespace routine {
constexpr u16 ENTRY_OPTION_0 = 0x482B;
constexpr u16 ENTRY_OPTION_2 = 0x4993;
constexpr u16 ENTRY_OTHER = 0x47B0;
constexpr u16 SECOND_ENTRY = 0x40AB;
constexpr u16 OPTION_2_EXTRA = 0x4950;
constexpr u16 PAIRS_LIST2 = 0x485E;
constexpr u16 PAIRS_LIST1 = 0xC9DE;
constexpr u16 DELAYS = 0x6AF9;
constexpr u16 VOICES_LIST1 = 0xC986;
constexpr u16 VOICES_LIST2[] = {0x40D7, 0x4150, 0x44F2};
constexpr u16 VOICE_ROW = 0x4282;
constexpr u16 FILTERS = 0x6276;
constexpr u16 HIPASS = 0x6309;
constexpr u16 VOICE_FILTERS = 0x66C0;
constexpr u16 COEFFICIENTS = 0x6035;
constexpr u16 DIFFUSORS = 0x5203;
constexpr u16 READ_BACK = 0x6230;
constexpr u16 ELEMENTS_A = 0x4D35;
constexpr u16 ELEMENTS_LIST3 = 0x6F30;
constexpr u16 ELEMENTS_B = 0x5087;
constexpr u16 KIND_0 = 0x51CE;
constexpr u16 KIND_1 = 0x5897;
constexpr u16 SPLIT_LIST1[] = {0x5A05, 0x4D26};
constexpr u16 SPLIT_LIST3 = 0x5A45;
constexpr u16 GROUPS = 0xC8E9;
constexpr u16 GROUP_RECORD[] = {0x6F78, 0x6FFB, 0x6F9A, 0x6FBC};
constexpr u16 SPLIT_HALF_A = 0x5ADF;
constexpr u16 SPLIT_HALF_B[] = {0x5BF4, 0x5CD9};
constexpr u16 GROUP_TABLES[] = {0xC913, 0x6EF0};
constexpr u16 PAIRED_LIST3 = 0x5F43;
constexpr u16 PAIRED_LIST1 = 0x5F21;
}  // namespace routine

}  // namespace z80image
