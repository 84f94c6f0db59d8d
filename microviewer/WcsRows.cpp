/*
 * Builds the list rows for one decoded WCS step: a disassembly row of text parts at fixed x
 * positions, and a hex row of the raw plane bytes. Small helpers format the XMOQ access, the
 * operands and the coefficient from the WcsStep, with register names from
 * CChipImage::GetRegisterName. A part is red when the step's change mask has a bit in the group
 * that part shows, and every part carries the row's selected flag. The functions only read the
 * step.
 */
#include "microviewer/WcsRows.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "microviewer/CChipImage.h"

namespace {
// Change-mask groups: bits 5..8 are the four XMOQ entry bytes B0..B3, bits 0..4 the five WCS
// planes P0..P4, and bits 9..17 the nine DLMU planes Q0..Q8.
constexpr u32 kXmoqChanges = 0x1E0;
constexpr u32 kWcsChanges = 0x1F;
constexpr u32 kDlmuChanges = 0x3FE00;
// Store registers at or above this index get no store part in the disassembly row.
constexpr u32 kNoStoreRegister = 101;

// printf-style formatting into a 160-byte buffer; vsnprintf cuts longer output short and keeps it
// terminated.
std::string Format(const char* format, ...) {
  char text[160];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  return text;
}

std::string Name(u32 reg) { return CChipImage::GetRegisterName(reg); }

// An accumulator operand is printed from storedAccumulator, whichever operand it is; otherwise the
// operand register's name is used.
std::string Operand(const WcsStep& step, bool accumulator) {
  return accumulator ? Format("acc%d", step.storedAccumulator) : Name(step.operandRegister);
}

// The address is six digits; with a DLMU slot whose gate is clear, it becomes the slot's signed
// goal plus the offset, e.g. "d3(-000002)+000002". A read prints "reg = [addr]" and a write
// "[addr] = reg".
std::string XmoqText(const WcsStep& step) {
  std::string address = Format("%.6d", step.xmoq.offset);
  if (step.hasDlmu && !step.dlmuGate) {
    address = Format("d%d(%.6d)+%.6d", step.dlmu.index, step.dlmu.signedGoal, step.xmoq.offset);
  }
  if (step.noCpc) address += "(No CPC)";
  const std::string reg = Name(step.xmoq.reg);
  return step.xmoq.read ? Format("%s = [%s]", reg.c_str(), address.c_str()) : Format("[%s] = %s", address.c_str(), reg.c_str());
}
}  // namespace

// Times-one prints ±1.0 with no fraction. Otherwise the numerator is the slot's Q5 for a DLMU
// step, or P0 for a plain one, over 256, e.g. P0 0x40 with invert gives 255 - 64 = 191, so
// "191/256 * ".
std::string CoefficientText(const WcsStep& step) {
  if (step.timesOne) return step.negative ? "-1.0 * " : "1.0 * ";
  u32 numerator = step.hasDlmu ? step.dlmu.q5 : step.planes[0];
  // For a DLMU step the shown sign is the step's negative bit XOR the slot's sign, so two
  // negatives print as positive.
  const bool negative = step.hasDlmu ? (step.negative != step.dlmu.sign) : step.negative;
  if (step.invert) numerator = 255 - numerator;
  const char* sign = negative ? "-" : "";
  if (step.hasDlmu) return Format("d%d(%s%d/%d) * ", step.dlmu.index, sign, numerator, 256);
  return Format("%s%d/%d * ", sign, numerator, 256);
}

// Parts sit at x 0 (index), 45 (XMOQ), 252 (arithmetic), 531 (step flag), 594 (store), and a flags
// part back at x 0.
ListRow DisassemblyRow(const WcsStep& step, bool selected) {
  ListRow row;
  row.separator = true;
  auto add = [&](int x, std::string text, bool red) { row.parts.push_back({x, std::move(text), red, selected}); };
  // The index is red when any bit of the step changed.
  add(0, Format("%3d: ", step.index), step.changeMask != 0);
  if (step.hasXmoq) add(45, XmoqText(step), (step.changeMask & kXmoqChanges) != 0);
  std::string arithmetic = Format("acc%d = ", step.targetAccumulator) + CoefficientText(step) + Operand(step, step.firstIsAccumulator);
  if (step.add) {
    const std::string second = Operand(step, step.secondIsAccumulator);
    // A multiplier of 1 prints as a plain sum; any other value is shown as a product, e.g. " +
    // (acc0 * 2)".
    arithmetic += step.multiplier == 1 ? Format(" + %s", second.c_str()) : Format(" + (%s * %d)", second.c_str(), step.multiplier);
  }
  // This one colour is used for the arithmetic, step flag, store and flags parts. DLMU plane
  // changes count only when the step uses a slot.
  const bool red = (step.changeMask & kWcsChanges) != 0 || (step.hasDlmu && (step.changeMask & kDlmuChanges) != 0);
  add(252, arithmetic, red);
  if (step.hasDlmu && step.stepFlag) add(531, "?STEP?", red);
  if (step.storeRegister < kNoStoreRegister) add(594, Format("%s = acc%d", Name(step.storeRegister).c_str(), step.storedAccumulator), red);
  if (!step.flags.empty()) add(0, "       {" + step.flags + "}", red);
  return row;
}

// No separator here. Bytes print from the highest plane down, so planes 01 02 03 04 12 read "(wcs)
// 12 04 03 02 01".
ListRow HexRow(const WcsStep& step, bool selected) {
  ListRow row;
  auto add = [&](int x, std::string text, bool red) { row.parts.push_back({x, std::move(text), red, selected}); };
  add(0, Format("%3d:", step.index), step.changeMask != 0);
  if (step.hasXmoq) {
    const auto& b = step.xmoq.bytes;
    add(36, Format("(xmoq) %.2x %.2x %.2x %.2x", b[3], b[2], b[1], b[0]), (step.changeMask & kXmoqChanges) != 0);
  }
  const auto& p = step.planes;
  add(216, Format("(wcs) %.2x %.2x %.2x %.2x %.2x", p[4], p[3], p[2], p[1], p[0]), (step.changeMask & kWcsChanges) != 0);
  if (step.hasDlmu) {
    const auto& q = step.dlmu.planes;
    add(432, Format("(dlmu%02d) %.2x %.2x %.2x %.2x %.2x %.2x %.2x %.2x %.2x", step.dlmu.index, q[8], q[7], q[6], q[5], q[4], q[3], q[2], q[1], q[0]),
        (step.changeMask & kDlmuChanges) != 0);
  }
  return row;
}
