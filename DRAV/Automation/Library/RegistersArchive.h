#pragma once
// "Registers.arx": the session registers (100 banks of the session register folder,
// "%03d.bnk" each with "Bank.inf" and "000.pre" to "009.pre") packed into one file.
// Little-endian: {magic, 0}, then records {u32 kind, u32 size, u8 bank[, u8 program]}
// each followed by size bytes of the file: kind 1 a bank's "Bank.inf", kind 0 a program.
#include "platform/os/Types.h"

#include <string>

constexpr u32 REGISTERS_ARCHIVE_MAGIC = 0x07012001;
constexpr u32 REGISTERS_RECORD_PROGRAM = 0;
constexpr u32 REGISTERS_RECORD_BANK_INFO = 1;
constexpr u32 REGISTERS_ARCHIVE_BANKS = 100;
constexpr u32 REGISTERS_ARCHIVE_PROGRAMS = 10;

// Bank by bank, the bank's "Bank.inf" first, then its programs in order; files that do
// not exist are skipped. The first error ends it; a finished archive is made read-only.
ERRVAL WriteRegistersArchive(const std::string& archivePath, const std::string& registerFolder);
// Unpacks every record into the register folder. A wrong header gives 4. A record of
// another kind, a bank above 99, a program above 9 or a size that runs past the end of the
// archive gives 11 before the record writes anything; the first error ends it.
ERRVAL ReadRegistersArchive(const std::string& archivePath, const std::string& registerFolder);
