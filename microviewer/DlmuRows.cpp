/*
 * Formats one DLMU slot as a single row part at x 0, shown red when any of its nine planes differs
 * from the snapshot.
 */
#include "microviewer/DlmuRows.h"

#include <cstdio>
#include <cstdlib>

ListRow DlmuRow(const DlmuSlot& slot, bool pitch, bool selected) {
  char text[160];
  const s32 q5 = static_cast<s32>(slot.q5);
  if (pitch) {
    // The step prints as a sign, then the magnitude above bit 16, then its low 16 bits. For
    // example, -0x18000 shows as "-1:32768".
    const u32 magnitude = static_cast<u32>(std::abs(slot.step));
    std::snprintf(text, sizeof text, "%2d: %4d/256 (%02x)  %c%d:%d (0x%-5x)   %5d (0x%-4x)  %6d (0x%-6x)", slot.index, q5, q5,
                  slot.step < 0 ? '-' : '+', magnitude >> 16, magnitude & 0xFFFF, static_cast<u32>(slot.step) & 0xFFFFF,
                  slot.q3AndUpperQ2, slot.q3AndUpperQ2, slot.signedGoal, slot.goal);
  } else {
    // With the sign bit set, the coefficient shows as -Q5-1, so Q5 = 3 shows as -4.
    std::snprintf(text, sizeof text, "%2d: %4d/256 (%c%02x)  %4d     %4d (0x%02x)", slot.index, slot.sign ? -q5 - 1 : q5,
                  slot.sign ? '-' : '+', q5, slot.doubledQ0, slot.q3, slot.q3);
  }
  ListRow row;
  row.parts.push_back({0, text, slot.changeMask != 0, selected});
  return row;
}
