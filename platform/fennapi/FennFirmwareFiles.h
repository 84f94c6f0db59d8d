#pragma once
// Files of the simulated card's firmware that programs load from the system drive.
#include <string>

// "<system drive>\Orvex\Fenn\DramTest.pci": the DRAM test program (firmware/DramTest.asm)
// that the diagnostics load into a Z80.
std::string FennDramTestPath(const std::string& systemDrive);

// Writes the DRAM test program to its path when the file is missing (a site's own file
// stays); false when it cannot be written. systemDrive is "D:" or the like.
bool WriteFennDramTestProgram(const std::string& systemDrive);
