#pragma once
// Reading and writing a "Bank.inf" (preset banks and session banks share the layout and
// differ in the magic).
#include "DRAV/Presets/PresetFiles.h"
#include "platform/os/Types.h"

#include <string>

// True when the file holds at least the given magic: its name (terminated at 16
// characters) and comment (terminated at 100; empty when the file is shorter than the
// record) then replace the info's, and *cut tells whether the file was shorter than the
// record (the caller keeps it aside and writes it whole). False leaves the info as it was.
bool ReadBankInfoFile(const std::string& path, u32 magic, BANK_INFO_FILE* info, bool* cut = nullptr);
// Writes the record anew (a read-only file is made writable first).
ERRVAL WriteBankInfoFile(const std::string& path, const BANK_INFO_FILE& info);
// Puts the text (cut to the field) into one field of the info and writes the file; a
// failed write puts the info back as it was.
ERRVAL ChangeBankInfoText(const std::string& path, BANK_INFO_FILE* info, char* field, u32 fieldSize,
                          const char* text);
