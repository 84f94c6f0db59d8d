#pragma once
// The decoded records of a Dorazadov chip's microcode: a control-store step, a DLMU slot and an
// XMOQ entry, each with its raw bytes and a change mask against the image's snapshot.
#include <array>
#include <string>

#include "platform/os/Types.h"

constexpr u32 WCS_STEPS = 256;
constexpr u32 DLMU_SLOTS = 32;
constexpr u32 XMOQ_ENTRIES = 128;

// Change-mask bits shared by the three records: P0-P4 of a step, B0-B3 of an XMOQ entry,
// Q0-Q8 of a DLMU slot.
constexpr u32 CHANGED_WCS_PLANE_0 = 0;
constexpr u32 CHANGED_XMOQ_BYTE_0 = 5;
constexpr u32 CHANGED_DLMU_PLANE_0 = 9;

struct XmoqEntry {
  std::array<u8, 4> bytes{};  // B0 to B3
  u32 index = 0;
  u32 changeMask = 0;         // bits 5 to 8: B0 to B3 differ from the snapshot
  u32 reg = 0;                // B3 & 0x7F
  bool read = false;          // B3 bit 7 clear: the step loads the register from memory
  u32 offset = 0;             // B2:B1:B0
};

struct DlmuSlot {
  std::array<u8, 9> planes{};  // Q0 to Q8
  u32 index = 0;
  u32 changeMask = 0;          // bit 9 + k: Qk differs from the snapshot
  u32 goal = 0;                // Q8:Q7:Q6, 24 bits
  s32 signedGoal = 0;          // the same, sign-extended from bit 23
  s32 step = 0;                // (Q2 & 0x0F):Q1:Q0, signed 20 bits
  u32 q3AndUpperQ2 = 0;        // Q3 * 256 + (Q2 & 0xF0)
  s32 doubledQ0 = 0;           // Q0 as a signed byte, times 2
  u32 q3 = 0;
  bool sign = false;           // Q6 bit 0
  u32 coefficient = 0;         // Q5 * 256 + Q4
  u32 q5 = 0;
};

struct WcsStep {
  std::array<u8, 5> planes{};  // P0 to P4
  u32 index = 0;
  bool decoded = false;
  u32 changeMask = 0;
  std::string flags;
  bool hasXmoq = false;        // P4 bit 4, with an XMOQ number inside the XMOQ region
  XmoqEntry xmoq;
  u32 xmoqNumber = 0;          // rank among the steps with P4 bit 4 set, at the last read
  bool hasDlmu = false;        // P4 bit 1 ("Use Dlmu")
  DlmuSlot dlmu;
  bool stepFlag = false;       // P0 bit 5, with a DLMU record
  s32 coefficient = 0;         // the DLMU record's coefficient, else P0 * 256
  bool negative = false;       // P1 bit 1
  bool noCpc = false;          // P4 bit 3, with an XMOQ entry
  bool dlmuGate = false;       // P4 bit 2, with an XMOQ entry
  u32 storedAccumulator = 0;   // P2 bit 7
  u32 targetAccumulator = 0;   // P3 bit 7
  u32 operandRegister = 0;     // P3 & 0x7F
  u32 storeRegister = 0;       // P2 & 0x7F
  bool add = false;            // P1 bit 4
  bool secondIsAccumulator = false;  // P1 bit 5
  bool firstIsAccumulator = false;   // P1 bit 6
  bool timesOne = false;       // P1 bit 0
  bool invert = false;         // P4 bit 0
  u32 multiplier = 4;          // (P1 >> 2) & 3, 0 meaning 4
};
