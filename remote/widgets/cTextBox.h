#pragma once
// Object type 1: one line of text with colours, a style and blinking. It keeps no cache.
#include "remote/widgets/cObjectProxy.h"

// Colours: red in the low byte.
constexpr u32 COLOUR_BLACK = 0;
constexpr u32 COLOUR_RED = 255;
constexpr u32 COLOUR_DARK_RED = 128;
constexpr u32 COLOUR_GREEN = 65280;
constexpr u32 COLOUR_YELLOW = 65535;
constexpr u32 COLOUR_WHITE = 0xFFFFFF;

class cTextBox : public cObjectProxy {
 public:
  cTextBox(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_TEXT_BOX, id, owner, index) {}

  ERRVAL SetTextColour(u32 draw, u32 colour);
  // Shown in turn with the text colour while the box blinks.
  ERRVAL SetAlternateTextColour(u32 draw, u32 colour);
  ERRVAL SetBackground(u32 draw, u32 colour);
  ERRVAL SetAlternateBackground(u32 draw, u32 colour);
  ERRVAL SetText(u32 draw, const char* text);
  ERRVAL SetStyle(u32 draw, u16 style);
  // 0 stops blinking.
  ERRVAL SetBlinkPeriod(u32 periodMs);
  ERRVAL SetSetting(u32 value);
};
