#pragma once
// The floppy format program. It is run from an argument vector {"Format", "A:", answers
// file, result file} (Windows paths), reads its answers from the answers file and writes
// what it reports into the result file: "Volume Serial Number is ..." after a format,
// "Cannot open volume" when there is no disk, "This media is write protected", or
// "Invalid media". The default runner formats the drive folder (OsFormatDrive).
#include <string>
#include <vector>

// False (last error set) when the program cannot run.
bool OsRunFormatProgram(const std::vector<std::string>& arguments);

// Test runner: when set, it runs instead of the default one. Null restores the default.
using OsFormatRunner = bool (*)(const std::vector<std::string>& arguments);
void OsSetFormatRunner(OsFormatRunner runner);
