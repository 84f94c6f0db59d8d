/*
 * Keeps per-fader caches of two labels and two touch values, and forwards only changes to the
 * fixed screen. Levels are scaled and sent on every call. Fader numbers outside FADER_COUNT are
 * ignored by every setter.
 */
#include "remote/widgets/cFaderStrip.h"

void cFaderStrip::Reset() {
  for (u8 fader = 0; fader < FADER_COUNT; ++fader) {
    STRIP& strip = mStrips[fader];
    strip.label1.Reset();
    strip.label2.Reset();
    strip.value1.Reset();
    strip.value2.Reset();
    // The labels are set to empty right after their caches are reset, and they go through the
    // usual change test.
    SetLabel1(fader, "");
    SetLabel2(fader, "");
  }
}

void cFaderStrip::SetLabel1(u8 fader, const char* text) {
  if (fader >= FADER_COUNT) return;
  // Changes returns the text to show when it differs from the cache, otherwise null, so unchanged
  // labels are not sent.
  if (const char* changed = mStrips[fader].label1.Changes(text)) {
    mFixedScreen.FaderUpperLabel(fader, changed);
  }
}

void cFaderStrip::SetLabel2(u8 fader, const char* text) {
  if (fader >= FADER_COUNT) return;
  if (const char* changed = mStrips[fader].label2.Changes(text)) {
    mFixedScreen.FaderLowerLabel(fader, changed);
  }
}

void cFaderStrip::SetValue1(u8 fader, u32 value) {
  if (fader < FADER_COUNT && mStrips[fader].value1.Changes(value)) {
    mFixedScreen.FaderTouchMark1(fader, value);
  }
}

void cFaderStrip::SetValue2(u8 fader, u32 value) {
  if (fader < FADER_COUNT && mStrips[fader].value2.Changes(value)) {
    mFixedScreen.FaderTouchMark2(fader, value);
  }
}

void cFaderStrip::SetLevel(u8 fader, s32 value, s32 range, u8 draw) {
  if (fader >= FADER_COUNT) return;
  // The level is scaled to 0 to 255: range 100 with value 50 gives 255.0 / 100 × 50 = 127.5,
  // truncated to 127. A range of 0 gives 0.
  const s32 level = range == 0 ? 0 : static_cast<s32>(255.0 / range * value);
  mFixedScreen.FaderLevel(draw, fader, static_cast<u8>(level));
}

// Redraws every fader at once on the fixed screen.
void cFaderStrip::Redraw() { mFixedScreen.RedrawFaders(); }
