#pragma once
// The link number of a remote: 0 on "COM1:", 1 on "COM2:".
#include "platform/os/Types.h"

#include <string>

using PELLORANID = u32;

constexpr PELLORANID PELLORAN_COM1 = 0;
constexpr PELLORANID PELLORAN_COM2 = 1;

// "COM1:" or "COM2:", or null for any other link number.
inline const char* PelloranPortName(PELLORANID link) {
  switch (link) {
    case PELLORAN_COM1: return "COM1:";
    case PELLORAN_COM2: return "COM2:";
    default: return nullptr;
  }
}

// A line about a remote's link as the programs tell it on their consoles: "Remote 1 (COM1:):
// TEXT".
inline std::string RemoteLinkLine(PELLORANID link, const std::string& text) {
  const char* port = PelloranPortName(link);
  return "Remote " + std::to_string(link + 1) + " (" + (port == nullptr ? "?" : port) + "): " + text;
}
