#include "diagnostics/app/DiagMenu.h"

// Adds the four menus in bar order; Tools starts empty and the Status Bar item starts checked.
void BuildDiagMenuBar(cMenuBar& bar) {
  bar.AddItem("File", "Exit", DIAG_MENU_EXIT);
  bar.AddItem("View", "Status Bar", DIAG_MENU_STATUS_BAR);
  bar.SetChecked(DIAG_MENU_STATUS_BAR, true);
  bar.AddMenu("Tools");
  bar.AddItem("Help", "About", DIAG_MENU_ABOUT);
  bar.AddItem("Help", "Global Settings", DIAG_MENU_GLOBAL_SETTINGS);
}
