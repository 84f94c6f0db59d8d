#pragma once
// Preset information as program files store it and as bank queries hand it out.
// The 180-byte info block is bytes 8 to 187 of a program file, so these layouts are fixed.
#include "platform/os/Types.h"

#include <cstddef>

constexpr u32 PRESET_NAME_SIZE = 17;     // 16 characters and a terminator
constexpr u32 PRESET_COMMENT_SIZE = 151; // 150 characters and a terminator
constexpr u32 BANK_NAME_SIZE = 17;
constexpr u32 BANK_COMMENT_SIZE = 101;
constexpr u32 PROGRAMS_PER_BANK = 10;

struct PresetInfoBlock {
    char name[PRESET_NAME_SIZE];
    char comment[PRESET_COMMENT_SIZE];
    u32 algorithmFamily;
    u32 algorithmId;
    u32 familyVersion;
};

struct PresetInfoStructure {
    u8 valid;
    u8 padding[3];
    PresetInfoBlock info;
};

// Filled by the core for a bank query: the bank's name and comment and its ten slots.
struct BankDataStructure {
    char name[BANK_NAME_SIZE];
    char comment[BANK_COMMENT_SIZE];
    u8 padding[2];
    PresetInfoStructure presets[PROGRAMS_PER_BANK];
};

static_assert(sizeof(PresetInfoBlock) == 180);
static_assert(offsetof(PresetInfoBlock, comment) == 17);
static_assert(offsetof(PresetInfoBlock, algorithmFamily) == 168);
static_assert(offsetof(PresetInfoBlock, algorithmId) == 172);
static_assert(offsetof(PresetInfoBlock, familyVersion) == 176);
static_assert(sizeof(PresetInfoStructure) == 184);
static_assert(offsetof(PresetInfoStructure, info) == 4);
static_assert(sizeof(BankDataStructure) == 1960);
static_assert(offsetof(BankDataStructure, comment) == 17);
static_assert(offsetof(BankDataStructure, presets) == 120);
