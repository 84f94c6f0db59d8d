#pragma once
// The console window's menu: File (Exit), View (Status Bar), Tools (the tool dialogs) and
// Help (About, Global Settings). The command ids are the window toolkit's standard ones
// where it has them.
#include "platform/ui/cMenuBar.h"

constexpr u32 DIAG_MENU_EXIT = 0xE141;
constexpr u32 DIAG_MENU_STATUS_BAR = 0xE801;
constexpr u32 DIAG_MENU_ABOUT = 0xE140;
constexpr u32 DIAG_MENU_GLOBAL_SETTINGS = 0x8003;

// Fills File, View, Tools (empty; the tool dialogs add their items) and Help; the status
// bar shows, so its item is checked.
void BuildDiagMenuBar(cMenuBar& bar);
