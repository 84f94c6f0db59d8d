/*
 * Sends each text box command at once with no cache, so a repeated value still goes out; colours,
 * text and style take the caller's draw value.
 */
#include "remote/widgets/cTextBox.h"

namespace {

// Four colour slots: text and background, each with an alternate.
constexpr OBJECT_COMMAND_FORM TEXT_COLOUR{1025, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM ALTERNATE_TEXT_COLOUR{1026, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM BACKGROUND{1027, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM ALTERNATE_BACKGROUND{1028, PART_FORM::U32, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM TEXT{1029, PART_FORM::U16, PART_FORM::TEXT};
constexpr OBJECT_COMMAND_FORM STYLE{1030, PART_FORM::U16, PART_FORM::U16};
constexpr OBJECT_COMMAND_FORM BLINK{1031, PART_FORM::NONE, PART_FORM::U32};
constexpr OBJECT_COMMAND_FORM SETTING{1032, PART_FORM::NONE, PART_FORM::U32};

}  // namespace

ERRVAL cTextBox::SetTextColour(u32 draw, u32 colour) { return mSend(TEXT_COLOUR, draw, colour); }
ERRVAL cTextBox::SetAlternateTextColour(u32 draw, u32 colour) {
  return mSend(ALTERNATE_TEXT_COLOUR, draw, colour);
}
ERRVAL cTextBox::SetBackground(u32 draw, u32 colour) { return mSend(BACKGROUND, draw, colour); }
ERRVAL cTextBox::SetAlternateBackground(u32 draw, u32 colour) {
  return mSend(ALTERNATE_BACKGROUND, draw, colour);
}
// The 0 fills the numeric part ahead of the text.
ERRVAL cTextBox::SetText(u32 draw, const char* text) { return mSend(TEXT, draw, 0, text); }
ERRVAL cTextBox::SetStyle(u32 draw, u16 style) { return mSend(STYLE, draw, style); }
// These two pass 0 where the others pass draw, in a first part of form NONE.
ERRVAL cTextBox::SetBlinkPeriod(u32 periodMs) { return mSend(BLINK, 0, periodMs); }
ERRVAL cTextBox::SetSetting(u32 value) { return mSend(SETTING, 0, value); }
