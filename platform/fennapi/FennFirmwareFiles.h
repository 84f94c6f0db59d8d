#pragma once
// Files of the simulated card's firmware that programs load from the system drive.
#include <string>

// "<system drive>\Orvex\Fenn\DramTest.pci": the DRAM test program (firmware/DramTest.asm)
// that the diagnostics load into a Z80.
std::string FennDramTestPath(const std::string& systemDrive);

// Writes the DRAM test program to its path whenever the file there differs from the image
// the program carries (missing, empty, damaged or another program), through a temporary
// file and a rename; false with the last error set (platform/os/Handles.h) when it cannot be
// written. systemDrive is "D:" or the like.
bool WriteFennDramTestProgram(const std::string& systemDrive);
