#pragma once
// Help, "About": a modal box with the program's version text and OK.
#include "platform/ui/cFormDesk.h"

inline constexpr const char* DIAG_ABOUT_TEXT = "Orvex Diags Version 1.12";

void RunDiagAboutBox(cFormDesk& desk);
