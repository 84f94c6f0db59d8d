// The viewer's edits: each changes the image and writes the changed bytes to the chip at once.
// The snapshot is left alone, so an edited byte shows as changed until the next reload.
#include <cmath>

#include "microviewer/CChipImage.h"

namespace {
constexpr u32 kWcsImage = 0x000;
constexpr u32 kWcsChip = 0x600;
constexpr u32 kDlmuImage = 0x500;
constexpr u32 kDlmuChip = 0x400;
constexpr u32 kXmoqImage = 0x620;
constexpr u32 kXmoqChip = 0x200;
constexpr u32 kPlaneStride = 0x100;
constexpr u32 kDlmuStride = 32;

// The magnitude byte of a coefficient: |v| * 256 rounded, held at 255 so that full level
// (1.0 and just below) stays full instead of wrapping to silence. NaN has no level: 0.
u8 Magnitude(double value) {
  // For example, 0.5 gives 128.5 and so 128. Both 1.0 (256.5) and 0.998 (about 256) are held at
  // 255, and -0.25 gives 64.
  if (std::isnan(value)) return 0;
  const double scaled = std::fabs(value) * 256.0 + 0.5;
  return scaled >= 255.0 ? 255 : static_cast<u8>(scaled);
}

u8 WithBit(u8 byte, u32 bit, bool set) { return set ? static_cast<u8>(byte | (1u << bit)) : static_cast<u8>(byte & ~(1u << bit)); }
}  // namespace

void CChipImage::mWriteImageByte(u32 imageOffset, u32 chipOffset) { WriteChipBytes(&mImage[imageOffset], 1, chipOffset); }

void CChipImage::mEditWcs(u32 step, u32 plane, u8 keep, u8 set) {
  // The step wraps as in GetStep, so the image and chip offsets stay inside the WCS region.
  step %= WCS_STEPS;
  const u32 at = kWcsImage + kPlaneStride * plane + step;
  // `keep` keeps the untouched bits and `set` supplies the new ones. With SetStore and reg 0x85,
  // bit 7 stays and the low bits become 0x05.
  mImage[at] = static_cast<u8>((mImage[at] & keep) | set);
  mWriteImageByte(at, kWcsChip + kPlaneStride * plane + step);
  // The record is dropped so the next GetStep decodes the edited byte.
  mSteps[step].decoded = false;
}

// Registers take the low 7 bits of planes 2 and 3. Each flag is one bit: bits 4 and 0 of plane 1,
// bits 1 and 2 of plane 4, bit 5 of plane 0.
void CChipImage::SetStore(u32 step, u32 reg) { mEditWcs(step, 2, 0x80, static_cast<u8>(reg & 0x7F)); }
void CChipImage::SetOperand(u32 step, u32 reg) { mEditWcs(step, 3, 0x80, static_cast<u8>(reg & 0x7F)); }
void CChipImage::SetAdd(u32 step, bool flag) { mEditWcs(step, 1, 0xEF, flag ? 0x10 : 0); }
void CChipImage::SetTimesOne(u32 step, bool flag) { mEditWcs(step, 1, 0xFE, flag ? 0x01 : 0); }
void CChipImage::SetUseDlmu(u32 step, bool flag) { mEditWcs(step, 4, 0xFD, flag ? 0x02 : 0); }
void CChipImage::SetDlmuGate(u32 step, bool flag) { mEditWcs(step, 4, 0xFB, flag ? 0x04 : 0); }
void CChipImage::SetStep(u32 step, bool flag) { mEditWcs(step, 0, 0xDF, flag ? 0x20 : 0); }

void CChipImage::SetWcsCoefficient(u32 step, double value) {
  step %= WCS_STEPS;
  const u32 p0 = kWcsImage + step;
  const u32 p1 = kWcsImage + kPlaneStride + step;
  // Plane 0 holds the magnitude and bit 1 of plane 1 the sign. NaN gives magnitude 0 and a cleared
  // sign, because NaN < 0 is false.
  mImage[p0] = Magnitude(value);
  mImage[p1] = WithBit(mImage[p1], 1, value < 0);
  mWriteImageByte(p0, kWcsChip + step);
  mWriteImageByte(p1, kWcsChip + kPlaneStride + step);
}

void CChipImage::SetDlmuCoefficient(const DlmuSlot& slot, double value) {
  const u32 d = slot.index;
  // A slot past the region is ignored, so nothing is written.
  if (d >= DLMU_SLOTS) return;
  const u8 m = Magnitude(value);
  auto plane = [&](u32 k) { return kDlmuImage + kDlmuStride * k + d; };
  // Plane 0 is cleared, bit 0 of plane 6 holds the sign, and planes 3 and 5 both get the
  // magnitude. The chip is written in that same order.
  mImage[plane(0)] = 0;
  mImage[plane(6)] = WithBit(mImage[plane(6)], 0, value < 0);
  mImage[plane(3)] = m;
  mImage[plane(5)] = m;
  for (u32 k : {0u, 6u, 3u, 5u}) mWriteImageByte(plane(k), kDlmuChip + kDlmuStride * k + d);
}

void CChipImage::SetXmoqOffset(u32 entry, u32 value) {
  if (entry >= XMOQ_ENTRIES) return;
  const u32 at = kXmoqImage + 4 * entry;
  // Bytes 0 to 2 take the value low byte first, so 0x123456 becomes 56 34 12. Bits above 24 are
  // dropped. All 4 bytes are written, byte 3 as it stands.
  for (u32 j = 0; j < 3; ++j) mImage[at + j] = static_cast<u8>(value >> (8 * j));
  WriteChipBytes(&mImage[at], 4, kXmoqChip + 4 * entry);
}

void CChipImage::SetXmoqRegister(u32 entry, u32 reg) {
  if (entry >= XMOQ_ENTRIES) return;
  const u32 at = kXmoqImage + 4 * entry + 3;
  // Bit 7 is kept because it is the Mem Write flag, which shares this byte.
  mImage[at] = static_cast<u8>((mImage[at] & 0x80) | (reg & 0x7F));
  mWriteImageByte(at, kXmoqChip + 4 * entry + 3);
}

void CChipImage::SetMemWrite(u32 entry, bool flag) {
  if (entry >= XMOQ_ENTRIES) return;
  const u32 at = kXmoqImage + 4 * entry + 3;
  // This is the same byte as the register, and its low 7 bits are kept.
  mImage[at] = WithBit(mImage[at], 7, flag);
  mWriteImageByte(at, kXmoqChip + 4 * entry + 3);
}
