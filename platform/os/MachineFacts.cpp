/*
 * Copies the processor speed and the firmware date from system files into the settings, but only
 * where the settings lack the value, so a value already stored stays. The speed comes from the
 * first line that starts with "cpu MHz", and the date from the first line of its file. A file that
 * cannot be read, or that holds no usable value, leaves the setting unwritten.
 */
#include "platform/os/MachineFacts.h"

#include "platform/os/Files.h"
#include "platform/os/Settings.h"

#include <cstdlib>
#include <sstream>

namespace {

// The kernel's list of processors holds about a kilobyte for each.
constexpr u32 kMachineFactsSizeLimit = 4 * 1024 * 1024;

// The first "cpu MHz : 2400.000" line, rounded down; false when there is none.
bool ReadProcessorMegahertz(const std::string& path, u32* megahertz) {
  std::string text;
  if (!OsReadWholeFile(path, kMachineFactsSizeLimit, &text)) return false;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("cpu MHz", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) return false;
    *megahertz = static_cast<u32>(std::strtod(line.c_str() + colon + 1, nullptr));
    return *megahertz != 0;
  }
  return false;
}

bool ReadFirstLine(const std::string& path, std::string* text) {
  std::string whole;
  if (!OsReadWholeFile(path, kMachineFactsSizeLimit, &whole)) return false;
  *text = whole.substr(0, whole.find('\n'));
  return !text->empty();
}

}  // namespace

void OsFillMachineSettings(const std::string& cpuInfoPath, const std::string& biosDatePath) {
  u32 megahertz = 0;
  if (!OsSettingsGetNumber(MACHINE_PROCESSOR_KEY, "~MHz", &megahertz) &&
      ReadProcessorMegahertz(cpuInfoPath, &megahertz)) {
    OsSettingsSetNumber(MACHINE_PROCESSOR_KEY, "~MHz", megahertz);
  }
  std::string date;
  if (!OsSettingsGetString(MACHINE_SYSTEM_KEY, "SystemBiosDate", &date) && ReadFirstLine(biosDatePath, &date)) {
    OsSettingsSetString(MACHINE_SYSTEM_KEY, "SystemBiosDate", date);
  }
}
