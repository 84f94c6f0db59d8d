#pragma once
// The rows of the register bank browser: rows 0 to 99 are the register banks 2048 to 2147,
// rows 100 to 109 the floppy banks 8192 to 8201.
#include "platform/os/Types.h"

constexpr u32 REGISTER_BANK_ROWS = 110;
constexpr u32 REGISTER_ROWS = 100;
constexpr u32 FIRST_REGISTER_BANK_NUMBER = 2048;
constexpr u32 FIRST_FLOPPY_BANK_NUMBER = 8192;
constexpr u32 FLOPPY_ROW_OFFSET = FIRST_FLOPPY_BANK_NUMBER - REGISTER_ROWS;  // 8092

constexpr u32 RegisterBankOfRow(u32 row) {
  return row < REGISTER_ROWS ? FIRST_REGISTER_BANK_NUMBER + row : FLOPPY_ROW_OFFSET + row;
}

// The browser row of a register or floppy bank; -1 for any other bank.
constexpr s32 RegisterRowOfBank(s32 bank) {
  if (bank >= static_cast<s32>(FIRST_REGISTER_BANK_NUMBER) &&
      bank < static_cast<s32>(FIRST_REGISTER_BANK_NUMBER + REGISTER_ROWS)) {
    return bank - static_cast<s32>(FIRST_REGISTER_BANK_NUMBER);
  }
  if (bank >= static_cast<s32>(FIRST_FLOPPY_BANK_NUMBER) &&
      bank < static_cast<s32>(FLOPPY_ROW_OFFSET + REGISTER_BANK_ROWS)) {
    return bank - static_cast<s32>(FLOPPY_ROW_OFFSET);
  }
  return -1;
}
