#pragma once
// The console view's key table: a virtual key (the original keyboard's codes) becomes a
// character for the line editor, a scroll of the view, a change of the shift state, or
// nothing.
#include "platform/os/Types.h"

#include <string>

enum class DiagKeyAction { None, Type, Shift, ScrollPageUp, ScrollPageDown, ScrollBottom, ScrollTop, ScrollLeft,
                           ScrollRight, ScrollLineUp, ScrollLineDown };

struct DIAG_KEY_RESULT {
  DiagKeyAction action;
  char character;  // for Type
};

DIAG_KEY_RESULT MapDiagKey(u32 virtualKey, bool shiftHeld);

// The status-bar text of ShowKeyData: "Key: %d, Flags: %X\n".
std::string DiagKeyDataText(u32 virtualKey, u32 flags);
