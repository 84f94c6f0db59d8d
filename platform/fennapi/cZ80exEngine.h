#pragma once
// A Z80 executed by the z80ex library against a simulated card's Z80 bus.
#include <memory>

#include "platform/fennapi/iZ80Engine.h"

struct _z80_cpu_context;

class cZ80exEngine : public iZ80Engine {
 public:
  explicit cZ80exEngine(iZ80Bus& bus);
  ~cZ80exEngine() override;
  cZ80exEngine(const cZ80exEngine&) = delete;
  cZ80exEngine& operator=(const cZ80exEngine&) = delete;

  void Start(u16 address) override;
  // Counts whole instructions: a prefixed instruction is one, however many steps z80ex takes.
  // Stops early at HALT and when the bus stalls.
  void Run(u32 instructions) override;

 private:
  iZ80Bus& mBus;
  _z80_cpu_context* mCpu;
};

// The engine maker the default card uses.
std::unique_ptr<iZ80Engine> MakeZ80exEngine(iZ80Bus& bus);
