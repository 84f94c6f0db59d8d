#pragma once
// The eight fader strips of the V-Page on the fixed screen: two labels, two touch marks and a
// level bar each. Labels and marks are sent only on change.
#include "remote/link/cFixedScreenSender.h"
#include "remote/widgets/ProxyCaches.h"

#include <array>

constexpr u32 FADER_COUNT = 8;
constexpr u32 TOUCH_MARK_RELEASED = 65535;  // first mark released, second mark touched

class cFaderStrip {
 public:
  explicit cFaderStrip(cLinkSender* sender) : mFixedScreen(sender) {}

  // Clears the caches (first marks 65535, second 0) and writes every label empty.
  void Reset();
  // Faders outside 0 to 7 are ignored.
  void SetLabel1(u8 fader, const char* text);
  void SetLabel2(u8 fader, const char* text);
  void SetValue1(u8 fader, u32 value);
  void SetValue2(u8 fader, u32 value);
  // Level = trunc(255 / range * value), its low byte sent; 0 when the range is 0.
  void SetLevel(u8 fader, s32 value, s32 range, u8 draw);
  void Redraw();

 private:
  struct STRIP {
    cTextCache<FIXED_SCREEN_FADER_LABEL_MAX> label1, label2;
    cValueCache<u32> value1{TOUCH_MARK_RELEASED};
    cValueCache<u32> value2{0};
  };

  cFixedScreenSender mFixedScreen;
  std::array<STRIP, FADER_COUNT> mStrips;
};
