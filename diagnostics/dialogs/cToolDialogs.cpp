#include "diagnostics/dialogs/cToolDialogs.h"

#include "diagnostics/dialogs/DiagToolActions.h"

namespace {

constexpr const char* kToolsMissing = "The card tools are not available.";

}  // namespace

cToolDialogs::cToolDialogs(cFormDesk& desk, cUiLoop& loop, const std::string& frameTarget, iDiagDialogTools* tools)
    : mDesk(desk), mTools(tools) {
  for (u32 i = 0; i < DIAG_TOOL_DIALOGS; ++i) {
    const auto dialog = static_cast<DIAG_TOOL_DIALOG>(i);
    mDialogs[i] = std::make_unique<cToolDialog>(DiagToolDialogSpec(dialog), desk, loop, frameTarget,
                                                [this, dialog](cForm& form, u32 button) { Act(dialog, form, button); });
  }
}

void cToolDialogs::AddMenuItems(cMenuBar& menu) const {
  for (u32 i = 0; i < DIAG_TOOL_DIALOGS; ++i) {
    if (i == DIAG_CMIX_REGISTER) menu.AddItem("Tools", "IO Clock Board Tool", DIAG_MENU_CLOCK_BOARD);
    menu.AddItem("Tools", mDialogs[i]->Spec().menuItem, DIAG_MENU_TOOL_FIRST + i);
  }
}

bool cToolDialogs::OnMenuCommand(u32 command) {
  if (command == DIAG_MENU_CLOCK_BOARD) {
    if (mTools == nullptr) {
      mDesk.MessageBox(kToolsMissing, "IO Clock Board Tool");
    } else {
      cClockBoardDialog(mDesk, *mTools).Run();
    }
    return true;
  }
  if (command < DIAG_MENU_TOOL_FIRST || command >= DIAG_MENU_TOOL_FIRST + DIAG_TOOL_DIALOGS) return false;
  mDialogs[command - DIAG_MENU_TOOL_FIRST]->Open();
  return true;
}

bool cToolDialogs::OnCloseMessage(u32 message, std::uintptr_t param) {
  for (const auto& dialog : mDialogs) {
    if (dialog->Spec().closeMessage == message && dialog->Spec().closeParam == param) {
      dialog->CloseWindow();
      return true;
    }
  }
  return message == DIAG_CLOSE_CHIP_TOOL;  // another value closes nothing
}

void cToolDialogs::Act(DIAG_TOOL_DIALOG dialog, cForm& form, u32 button) {
  if (mTools == nullptr) {
    form.ShowMessage(kToolsMissing);
    return;
  }
  RunToolAction(dialog, form, button, *mTools);
}
