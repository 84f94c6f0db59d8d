#pragma once
// The card-call sequences that load, start and read the Z80 programs the diagnostics run on a
// card (the diagnostics' own program bytes), for the simulated card's tests.
#include <gtest/gtest.h>

#include <array>
#include <span>

#include "platform/fennapi/cFennAPI.h"
#include "platform/fennapi/cZ80exEngine.h"
#include "diagnostics/card/AdfTestProgram.h"
#include "diagnostics/card/Z80Programs.h"

namespace fenntest {

inline u32 Window(u32 z80) { return z80 == 0 ? FENN_DPRAM_WINDOW_Z80_0 : FENN_DPRAM_WINDOW_Z80_1; }

inline FennSetup EmulatedZ80s() {
  FennSetup setup;
  setup.z80Engine = MakeZ80exEngine;
  return setup;
}

// Reads one byte of the Z80's window as the 56k sees it (space 1).
inline u8 Peek(cFennAPI& api, u32 z80, u32 offset) {
  u32 value = 0;
  EXPECT_EQ(api.ReadCardMemory(0, 1, Window(z80) + offset, &value), 0);
  return static_cast<u8>(value);
}

inline void Poke(cFennAPI& api, u32 z80, u32 offset, u32 value) {
  ASSERT_EQ(api.WriteCardMemory(0, 1, Window(z80) + offset, value), 0);
}

// Holds the Z80, writes a program into its window from the given offset byte by byte.
inline void Load(cFennAPI& api, u32 z80, std::span<const u8> program, u32 offset = 0) {
  ASSERT_EQ(api.HoldZ80Reset(0, z80), 0);
  for (u32 i = 0; i < program.size(); ++i) ASSERT_EQ(api.WriteCardMemory(0, 0, Window(z80) + offset + i, program[i]), 0);
}

// Lets the Z80 run out of reset and polls the status byte for 0x18; true when it came.
inline bool RunUntilDone(cFennAPI& api, u32 z80, u32 statusOffset, u32 polls) {
  api.HoldZ80Reset(0, z80);
  EXPECT_EQ(api.ReleaseZ80Reset(0, z80), 0);
  for (u32 i = 0; i < polls; ++i) {
    if (Peek(api, z80, statusOffset) == 0x18) return true;
  }
  return false;
}

// Waits for the Z80's 56k signal and acknowledges it; true when it came.
inline bool Handshake(cFennAPI& api, u32 z80, u32 polls) {
  const u32 mask = z80 == 0 ? FENN_HOST_STATUS_Z80_0 : FENN_HOST_STATUS_Z80_1;
  for (u32 i = 0; i < polls; ++i) {
    u32 status = 0;
    EXPECT_EQ(api.ReadCardMemory(0, 1, 1, &status), 0);
    if ((status & mask) == 0) continue;
    api.WriteCardMemory(0, 1, Window(z80) + 0x7FE, 0);
    api.WriteCardMemory(0, 1, 1, status & ~mask);
    return true;
  }
  return false;
}

// Stores one byte in Z80 memory through the write program (in the bank the Z80 has selected).
inline bool WriteThroughZ80(cFennAPI& api, u32 z80, u16 address, u8 value) {
  std::array<u8, DIAG_WRITE_PROGRAM.size()> program = DIAG_WRITE_PROGRAM;
  program[2] = value;
  program[4] = static_cast<u8>(address);
  program[5] = static_cast<u8>(address >> 8);
  Load(api, z80, program);
  api.HoldZ80Reset(0, z80);
  api.ReleaseZ80Reset(0, z80);
  return Handshake(api, z80, 65535);
}

struct MemoryTestResult {
  bool finished = false;
  u8 result = 0;
  u8 expected = 0;
  u8 read = 0;
  u16 address = 0;
};

// Runs the memory-test program loaded at window + base over a range.
inline MemoryTestResult RunMemoryTest(cFennAPI& api, u32 z80, u16 start, u16 count, u32 polls) {
  Load(api, z80, DIAG_MEMORY_TEST_PROGRAM);
  const u32 parameters[][2] = {{0x80, 0xFFFFFFE7}, {0x81, 0x15}, {0x8B, static_cast<u32>(count >> 8)}, {0x8A, count}, {0x89, static_cast<u32>(start >> 8)}, {0x88, start}};
  for (const auto& [offset, value] : parameters) Poke(api, z80, offset, value);
  MemoryTestResult out;
  out.finished = RunUntilDone(api, z80, 0x80, polls);
  out.result = Peek(api, z80, 0x81);
  out.expected = Peek(api, z80, 0x82);
  out.read = Peek(api, z80, 0x83);
  out.address = static_cast<u16>(Peek(api, z80, 0x84) | (Peek(api, z80, 0x85) << 8));
  return out;
}

}  // namespace fenntest
