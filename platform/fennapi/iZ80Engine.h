#pragma once
// The seam for Z80 instruction execution on the simulated card. The card gives each of its Z80s
// a bus (memory as that Z80 sees it, and its I/O ports); an engine (the z80ex library) executes
// instructions against it. A running Z80 executes a fixed number of instructions per card call,
// never per wall-clock time, so that runs are deterministic.
#include <functional>
#include <memory>

#include "platform/os/Types.h"

class iZ80Bus {
 public:
  virtual ~iZ80Bus() = default;
  virtual u8 ReadByte(u16 address) = 0;
  virtual void WriteByte(u16 address, u8 value) = 0;
  virtual u8 ReadPort(u16 port) = 0;
  virtual void WritePort(u16 port, u8 value) = 0;
  // True while the Z80 waits on an access that never ends: it executes nothing more.
  virtual bool Stalled() const { return false; }
};

class iZ80Engine {
 public:
  virtual ~iZ80Engine() = default;
  // Leaves reset: execution starts at the given address.
  virtual void Start(u16 address) = 0;
  // Executes up to the given number of instructions (a halted Z80 executes none).
  virtual void Run(u32 instructions) = 0;
};

// Makes the engine of one Z80; an empty factory means the Z80s execute nothing.
using Z80EngineFactory = std::function<std::unique_ptr<iZ80Engine>(iZ80Bus& bus)>;
