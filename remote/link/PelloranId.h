#pragma once
// The link number of a remote: 0 on "COM1:", 1 on "COM2:".
#include "platform/os/Types.h"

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
