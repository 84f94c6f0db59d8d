#pragma once
// Planted faults of one store of the simulated card (a DPRAM window, a Z80 bank, a chip, a DRAM,
// a mixer block's memory or registers, the backplane): stuck bits of single cells and address
// bits the store ignores. Every accessor of the store goes through it, so a fault shows the same
// way to the host, the Z80 and the serial links.
#include <map>

#include "platform/os/Types.h"

class cFennCellFaults {
 public:
  // The cell a given address reaches (ignored address bits cleared).
  u32 Cell(u32 address) const { return address & ~mAliasMask; }
  // The value of a cell as read, with its stuck bits forced.
  u32 Read(u32 cell, u32 stored) const {
    auto it = mStuck.find(cell);
    if (it == mStuck.end()) return stored;
    return (stored & ~it->second.mask) | (it->second.high ? it->second.mask : 0u);
  }

  void Stick(u32 cell, u32 mask, bool high) { mStuck[cell] = {mask, high}; }
  void Alias(u32 bit) { mAliasMask |= 1u << bit; }
  void Clear() {
    mStuck.clear();
    mAliasMask = 0;
  }

 private:
  struct Stuck {
    u32 mask;
    bool high;
  };
  std::map<u32, Stuck> mStuck;
  u32 mAliasMask = 0;
};
