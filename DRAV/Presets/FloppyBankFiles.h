#pragma once
// The files of a floppy bank that move between the disk ("A:\%03d.bnk") and the local
// floppy bank folders: "Bank.inf" and "000.pre" to "009.pre". Other files on either side
// are left alone, so a stray file never blocks a copy.
#include "platform/os/Types.h"

#include <string>

// Removes "Bank.inf", "000.txt" to "009.txt" and "000.pre" to "009.pre" (each made writable
// first); missing ones are fine, one that stays gives 11.
ERRVAL ClearFloppyBankFolder(const std::string& folder);
// Copies "Bank.inf" and then the programs that exist; a copy that fails gives -1.
ERRVAL CopyFloppyBankFiles(const std::string& from, const std::string& to);
