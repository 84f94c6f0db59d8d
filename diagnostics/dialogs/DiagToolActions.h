#pragma once
// What the buttons of the modeless tool dialogs do: take the values from the controls (a
// decimal out of range shows its range message and stops the action), run the tool, and
// show its result: captured text in the output box (emptied first), a value read as
// "0x%0.2X" or "0x%0.6X".
#include "diagnostics/dialogs/DiagToolDialogLayouts.h"
#include "diagnostics/dialogs/iDiagDialogTools.h"
#include "platform/ui/cForm.h"

void RunToolAction(DIAG_TOOL_DIALOG dialog, cForm& form, u32 button, iDiagDialogTools& tools);

// "0x" and the value in upper-case hex with at least digits digits.
std::string ToolValueText(u32 value, int digits);
