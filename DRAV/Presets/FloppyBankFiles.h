#pragma once
// The files of a floppy bank that move between the disk ("A:\%03d.bnk") and the local
// floppy bank folders: "Bank.inf" and "000.pre" to "009.pre". Other files on either side
// are left alone, so a stray file never blocks a copy.
//
// A step on the disk is given the disk handle the job opened (OsOpenDisk): each file is
// touched only while that disk is still in the drive, so a disk taken out or changed
// midway ends the step with 26 (ERRVAL_NO_FLOPPY) and another disk put in is not touched.
#include "platform/os/Types.h"

#include <string>
#include <utility>
#include <vector>

// Removes "Bank.inf", "000.txt" to "009.txt" and "000.pre" to "009.pre" (each made writable
// first); missing ones are fine, one that stays gives 11.
ERRVAL ClearFloppyBankFolder(const std::string& folder, void* disk);
// Copies "Bank.inf" and then the programs that exist; a copy that fails gives -1.
ERRVAL CopyFloppyBankFiles(const std::string& from, const std::string& to, void* disk);

// A bank's files as read whole from a folder (name, bytes); the missing ones are not there.
using FLOPPY_BANK_FILES = std::vector<std::pair<std::string, std::string>>;
// Reads the bank's files of a folder on the disk; a file that is there but cannot be read
// whole gives 54 (ERRVAL_FILE_READ), the disk gone 26.
ERRVAL ReadFloppyBankFiles(const std::string& folder, void* disk, FLOPPY_BANK_FILES* files);
// The bank's files of a local folder become the ones given: each written whole in place of
// the old one, then the bank's files that were not given removed (as the clear does). A
// write that fails gives -1 and leaves the files not yet written as they were.
ERRVAL ReplaceFloppyBankFiles(const std::string& folder, const FLOPPY_BANK_FILES& files);
