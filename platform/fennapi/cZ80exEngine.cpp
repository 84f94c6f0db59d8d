/*
 * Runs Z80 code with the z80ex library. Each memory and port callback forwards to the iZ80Bus
 * given at construction, and Run steps whole instructions until the count is used, the CPU halts
 * or the bus stalls.
 */
#include "platform/fennapi/cZ80exEngine.h"

#include <z80ex/z80ex.h>

#include <new>

namespace {
iZ80Bus& BusOf(void* user) { return *static_cast<iZ80Bus*>(user); }

Z80EX_BYTE ReadMemory(Z80EX_CONTEXT*, Z80EX_WORD address, int, void* user) { return BusOf(user).ReadByte(address); }
void WriteMemory(Z80EX_CONTEXT*, Z80EX_WORD address, Z80EX_BYTE value, void* user) { BusOf(user).WriteByte(address, value); }
Z80EX_BYTE ReadPort(Z80EX_CONTEXT*, Z80EX_WORD port, void* user) { return BusOf(user).ReadPort(port); }
void WritePort(Z80EX_CONTEXT*, Z80EX_WORD port, Z80EX_BYTE value, void* user) { BusOf(user).WritePort(port, value); }
// No interrupt controller: a maskable interrupt would read an idle bus.
Z80EX_BYTE ReadInterruptVector(Z80EX_CONTEXT*, void*) { return 0xFF; }
}  // namespace

cZ80exEngine::cZ80exEngine(iZ80Bus& bus)
    : mBus(bus),
      mCpu(z80ex_create(ReadMemory, &bus, WriteMemory, &bus, ReadPort, &bus, WritePort, &bus, ReadInterruptVector,
                        nullptr)) {
  // A null context from z80ex_create is reported as an allocation failure.
  if (mCpu == nullptr) throw std::bad_alloc();
}

cZ80exEngine::~cZ80exEngine() { z80ex_destroy(mCpu); }

void cZ80exEngine::Start(u16 address) {
  // The CPU is reset before PC is set, so the other registers start from the reset state.
  z80ex_reset(mCpu);
  z80ex_set_reg(mCpu, regPC, address);
}

void cZ80exEngine::Run(u32 instructions) {
  for (u32 done = 0; done < instructions && !z80ex_doing_halt(mCpu) && !mBus.Stalled(); ++done) {
    // z80ex_step may stop after a prefix byte; it is repeated while the last op type is nonzero,
    // so each count covers one full instruction.
    do {
      z80ex_step(mCpu);
    } while (z80ex_last_op_type(mCpu) != 0);
  }
}

std::unique_ptr<iZ80Engine> MakeZ80exEngine(iZ80Bus& bus) { return std::make_unique<cZ80exEngine>(bus); }
