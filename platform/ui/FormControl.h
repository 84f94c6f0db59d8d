#pragma once
// One control of a form: an edit field (text, hexadecimal or decimal with a range), a check
// box, a radio button of a group, a pick list, a push button, an output box or a list of
// rows with coloured parts. Controls are addressed by their id, as the dialogs name them.
#include "platform/os/Types.h"

#include <string>
#include <vector>

enum class FormControlKind : u32 { Text, Hex, Decimal, Check, Radio, Pick, Button, Output, List };

// A piece of a list row at a column, drawn red when changed.
struct FORM_ROW_PART {
  u32 column;
  std::string text;
  bool red;
};

struct FORM_ROW {
  std::vector<FORM_ROW_PART> parts;
};

struct FORM_CONTROL {
  u32 id = 0;
  FormControlKind kind = FormControlKind::Text;
  std::string label;
  std::string text;                   // fields and output boxes
  bool checked = false;               // check boxes and radio buttons
  u32 group = 0;                      // radio buttons: one checked per group
  s32 minimum = 0, maximum = 0;       // decimal fields, and hex fields with a spin
  bool spin = false;                  // a hex field with a spin control (minimum to maximum)
  u32 maxLength = 0;                  // fields: 0 is no limit
  std::vector<std::string> choices;   // pick lists
  s32 selection = -1;                 // pick lists and lists: -1 is none
  std::vector<FORM_ROW> rows;         // lists
  bool enabled = true;
};

// The ids of the buttons that end a modal form, as the original dialogs numbered them.
constexpr u32 FORM_OK = 1;
constexpr u32 FORM_CANCEL = 2;
