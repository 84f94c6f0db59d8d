// Decoding the chip image into steps, DLMU slots and XMOQ entries.
#include "microviewer/CChipImage.h"

namespace {
// A step's plane k sits at step + 0x100·k. A DLMU slot's plane k sits at 0x500 + slot + 32·k. XMOQ
// entry e is four consecutive bytes at 0x620 + 4·e.
constexpr u32 kWcs = 0x000;
constexpr u32 kDlmu = 0x500;
constexpr u32 kXmoq = 0x620;
constexpr u32 kWcsPlaneStride = 0x100;
constexpr u32 kDlmuPlaneStride = 32;
constexpr u32 kDlmuPlanes = 9;

bool Bit(u8 byte, u32 bit) { return (byte >> bit) & 1; }
}  // namespace

// Each of count bytes, stride apart, that differs from the snapshot sets bit firstBit + k. For
// example, a changed DLMU plane 2 sets bit 11.
u32 CChipImage::mChangeMask(u32 imageOffset, u32 count, u32 stride, u32 firstBit) const {
  u32 mask = 0;
  for (u32 k = 0; k < count; ++k) {
    const u32 at = imageOffset + stride * k;
    if (mImage[at] != mSnapshot[at]) mask |= 1u << (firstBit + k);
  }
  return mask;
}

XmoqEntry CChipImage::GetXmoqEntry(u32 entry) const {
  XmoqEntry out;
  out.index = entry;
  // An entry out of range comes back zeroed except for its index.
  if (entry >= XMOQ_ENTRIES) return out;
  const u32 at = kXmoq + 4 * entry;
  for (u32 j = 0; j < 4; ++j) out.bytes[j] = mImage[at + j];
  out.changeMask = mChangeMask(at, 4, 1, CHANGED_XMOQ_BYTE_0);
  out.reg = out.bytes[3] & 0x7F;
  out.read = !Bit(out.bytes[3], 7);
  // For example, bytes 10 27 00 81 (hex) give offset 0x2710 (10000), register 1, and read false,
  // since B3 bit 7 is set.
  out.offset = out.bytes[0] | (out.bytes[1] << 8) | (out.bytes[2] << 16);
  return out;
}

DlmuSlot CChipImage::GetDlmuSlot(u32 slot) const {
  DlmuSlot out;
  out.index = slot;
  if (slot >= DLMU_SLOTS) return out;
  const u32 at = kDlmu + slot;
  for (u32 k = 0; k < kDlmuPlanes; ++k) out.planes[k] = mImage[at + kDlmuPlaneStride * k];
  out.changeMask = mChangeMask(at, kDlmuPlanes, kDlmuPlaneStride, CHANGED_DLMU_PLANE_0);
  const auto& q = out.planes;
  out.goal = q[6] | (q[7] << 8) | (q[8] << 16);
  // For example, a goal of 0xFFFFFE becomes -2.
  out.signedGoal = (out.goal & 0x800000) ? static_cast<s32>(out.goal) - 0x1000000 : static_cast<s32>(out.goal);
  const u32 step = (q[2] & 0x0F) << 16 | q[1] << 8 | q[0];
  // This sign-extends the 20-bit step: 0xFFFFF becomes -1.
  out.step = (step & 0x80000) ? static_cast<s32>(step) - 0x100000 : static_cast<s32>(step);
  out.q3AndUpperQ2 = q[3] * 256u + (q[2] & 0xF0u);
  out.doubledQ0 = static_cast<s8>(q[0]) * 2;
  out.q3 = q[3];
  out.sign = Bit(q[6], 0);
  out.coefficient = q[5] * 256u + q[4];
  out.q5 = q[5];
  return out;
}

// Steps are decoded on first request and then served from the cache. An index wraps modulo 256, so
// 257 returns step 1.
const WcsStep& CChipImage::GetStep(u32 index) {
  WcsStep& step = mSteps[index % WCS_STEPS];
  if (!step.decoded) {
    step.index = index % WCS_STEPS;
    mDecodeStep(step);
  }
  return step;
}

void CChipImage::mDecodeStep(WcsStep& step) const {
  const u32 at = kWcs + step.index;
  for (u32 k = 0; k < 5; ++k) step.planes[k] = mImage[at + kWcsPlaneStride * k];
  const auto& p = step.planes;
  step.changeMask = 0;
  step.flags.clear();

  // A step numbered past the XMOQ region has no entry there.
  step.hasXmoq = Bit(p[4], 4) && step.xmoqNumber < XMOQ_ENTRIES;
  step.xmoq = step.hasXmoq ? GetXmoqEntry(step.xmoqNumber) : XmoqEntry{};
  if (step.hasXmoq) step.changeMask |= step.xmoq.changeMask;
  step.hasDlmu = Bit(p[4], 1);
  if (step.hasDlmu) {
    u32 slot = p[0] & 0x1F;
    // When P0 bits 7 and 6 are both set, the slot is rounded down to even: P0 0xC5 gives slot 4,
    // not 5.
    if (Bit(p[0], 7) && Bit(p[0], 6)) slot &= ~1u;
    step.dlmu = GetDlmuSlot(slot);
    step.changeMask |= step.dlmu.changeMask;
  } else {
    step.dlmu = DlmuSlot{};
  }
  step.stepFlag = step.hasDlmu && Bit(p[0], 5);
  step.coefficient = step.hasDlmu ? static_cast<s32>(step.dlmu.coefficient) : p[0] * 256;
  step.negative = Bit(p[1], 1);
  step.noCpc = step.hasXmoq && Bit(p[4], 3);
  step.dlmuGate = step.hasXmoq && Bit(p[4], 2);
  step.storedAccumulator = Bit(p[2], 7);
  step.targetAccumulator = Bit(p[3], 7);
  step.operandRegister = p[3] & 0x7F;
  step.storeRegister = p[2] & 0x7F;
  step.add = Bit(p[1], 4);
  step.secondIsAccumulator = Bit(p[1], 5);
  step.firstIsAccumulator = Bit(p[1], 6);
  step.timesOne = Bit(p[1], 0);
  step.invert = Bit(p[4], 0);
  const u32 multiplier = (p[1] >> 2) & 3;
  // A field value of 0 stands for 4, so the multiplier runs from 1 to 4.
  step.multiplier = multiplier == 0 ? 4 : multiplier;

  // Each flag is appended with a trailing space, so a non-empty flags string ends in a space.
  if (Bit(p[4], 0)) step.flags += "Inv ";
  if (Bit(p[1], 7)) step.flags += "?DP? ";
  if (Bit(p[4], 5)) step.flags += "CLK0 ";
  if (Bit(p[4], 6)) step.flags += "CLK1 ";
  if (Bit(p[4], 7)) step.flags += "?SPECIAL? ";
  // The step's mask joins its own plane bits 0-4 with its XMOQ bits 5-8 and DLMU bits 9-17. A
  // change in a shared DLMU slot therefore marks every step that uses it.
  step.changeMask |= mChangeMask(at, 5, kWcsPlaneStride, CHANGED_WCS_PLANE_0);
  step.decoded = true;
}
