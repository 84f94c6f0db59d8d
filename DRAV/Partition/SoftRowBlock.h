#pragma once
// The soft-row block of a stored program object: ten slots of {u32 target, u32 word,
// u32 parameter}, little-endian; target 65535 marks an empty slot.
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/interface/SoftRowSlot.h"

constexpr u32 SOFT_ROW_BLOCK_BYTES = SOFT_ROW_SLOT_COUNT * 12;

inline void ReadSoftRows(const u8* block, SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT]) {
  for (u32 i = 0; i < SOFT_ROW_SLOT_COUNT; ++i) {
    slots[i].ownerClass = GetLittleU32(block + 12 * i);
    slots[i].ownerWord = GetLittleU32(block + 12 * i + 4);
    slots[i].parameterIndex = GetLittleU32(block + 12 * i + 8);
  }
}

inline void WriteSoftRows(const SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT], u8* block) {
  for (u32 i = 0; i < SOFT_ROW_SLOT_COUNT; ++i) {
    PutLittleU32(block + 12 * i, slots[i].ownerClass);
    PutLittleU32(block + 12 * i + 4, slots[i].ownerWord);
    PutLittleU32(block + 12 * i + 8, slots[i].parameterIndex);
  }
}
