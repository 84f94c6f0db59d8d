#pragma once
// The machine's key as the section line of Settings.ini, for tests that write the file as a
// person would.
#include "platform/os/MachineSettings.h"

#include <string>

inline const std::string ORVEX_SECTION = std::string("[") + ORVEX_SETTINGS_KEY + "]\n";
// The same without its line feed, as a told problem names the key.
inline const std::string ORVEX_SECTION_LINE = std::string("[") + ORVEX_SETTINGS_KEY + "]";
