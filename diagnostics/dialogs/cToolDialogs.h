#pragma once
// The Tools menu's dialogs, built with the main frame and living as long as it: the
// modeless tool dialogs and the modal IO clock board dialog. They add their menu items,
// open on their menu commands and close on the frame's close messages.
#include "diagnostics/dialogs/DiagToolDialogLayouts.h"
#include "diagnostics/dialogs/cClockBoardDialog.h"
#include "diagnostics/dialogs/cToolDialog.h"
#include "platform/ui/cMenuBar.h"

#include <array>
#include <memory>

// Menu commands of the Tools menu: the first one and the IO clock board's.
constexpr u32 DIAG_MENU_TOOL_FIRST = 0x8010;
constexpr u32 DIAG_MENU_CLOCK_BOARD = 0x8020;

class cToolDialogs {
 public:
  // tools may be null; the actions of tools that are not there show so.
  cToolDialogs(cFormDesk& desk, cUiLoop& loop, const std::string& frameTarget, iDiagDialogTools* tools);

  // Adds the items to the Tools menu, in the menu's order.
  void AddMenuItems(cMenuBar& menu) const;
  // A menu command; false when it is none of the Tools menu.
  bool OnMenuCommand(u32 command);
  // A close message posted to the main frame; false when it is none of theirs.
  bool OnCloseMessage(u32 message, std::uintptr_t param);

  cToolDialog& Dialog(DIAG_TOOL_DIALOG dialog) { return *mDialogs[dialog]; }
  void SetTools(iDiagDialogTools* tools) { mTools = tools; }

 private:
  void Act(DIAG_TOOL_DIALOG dialog, cForm& form, u32 button);

  cFormDesk& mDesk;
  iDiagDialogTools* mTools;
  std::array<std::unique_ptr<cToolDialog>, DIAG_TOOL_DIALOGS> mDialogs;
};
