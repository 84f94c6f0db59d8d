#pragma once
// The machine facts the original read from the registry's hardware description: the
// processor speed ("~MHz") and the firmware date ("SystemBiosDate").
#include <string>

constexpr const char* MACHINE_PROCESSOR_KEY = "HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr const char* MACHINE_SYSTEM_KEY = "HKLM\\HARDWARE\\DESCRIPTION\\System";

// Writes "~MHz" and "SystemBiosDate" into the settings when they are missing there, from
// the processor and firmware information the system exposes (the files given, normally
// /proc/cpuinfo and /sys/class/dmi/id/bios_date), when readable.
void OsFillMachineSettings(const std::string& cpuInfoPath = "/proc/cpuinfo",
                           const std::string& biosDatePath = "/sys/class/dmi/id/bios_date");
