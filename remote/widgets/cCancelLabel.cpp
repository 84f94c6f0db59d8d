/*
 * Writes the CANCEL soft-key label, or clears that column, on the fixed screen according to the
 * availability flag.
 */
#include "remote/widgets/cCancelLabel.h"

namespace {

constexpr u8 LABEL_ROW = 1;
constexpr u8 CANCEL_COLUMN = 7;

}  // namespace

void cCancelLabel::Show(bool on) {
  // Showing while unavailable writes an empty label.
  mFixedScreen.SoftKeyLabel(LABEL_ROW, CANCEL_COLUMN, on && mAvailable ? "CANCEL" : "");
}

void cCancelLabel::SetAvailable(bool draw, bool available) {
  if (available == mAvailable) return;
  mAvailable = available;
  if (draw) Show(true);
}
