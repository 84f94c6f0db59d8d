#pragma once
// What a tool dialog is made of: its title, its Tools menu item, its controls with their
// defaults and ranges, and the message its close button posts to the main frame.
#include "platform/ui/FormControl.h"

#include <string>
#include <vector>

struct TOOL_CONTROL {
  u32 id;
  FormControlKind kind;  // Hex, Decimal, Output, Button, Check or Radio
  // (a Hex control with a range of maximum above 0 has a spin control over it)
  std::string label;
  std::string text;      // the default (hex and output boxes)
  s32 value;             // the default (decimal fields)
  s32 minimum, maximum;  // decimal fields
  u32 group;             // radio buttons
};

struct TOOL_DIALOG_LAYOUT {
  std::string title;
  std::string menuItem;
  u32 closeMessage;  // posted to the main frame by the close button
  u32 closeParam;
  u32 closeButton;
  std::vector<TOOL_CONTROL> controls;
};
