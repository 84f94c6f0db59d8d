/*
 * Owns one cToolDialog per DIAG_TOOL_DIALOG value. Menu commands open a dialog or run the modal
 * clock board dialog, and the frame's close messages close the matching window. Every button press
 * checks the tools before RunToolAction runs it.
 */
#include "diagnostics/dialogs/cToolDialogs.h"

#include "diagnostics/dialogs/DiagToolActions.h"

namespace {

constexpr const char* kToolsMissing = "The card tools are not available.";

// Any dialog not listed falls back to the Memory group.
DiagToolGroup GroupOf(DIAG_TOOL_DIALOG dialog) {
  switch (dialog) {
    case DIAG_CMIX_REGISTER: return DiagToolGroup::CMix;
    case DIAG_SERIAL_AUDIO: return DiagToolGroup::SerialAudio;
    case DIAG_AES_REGISTER: return DiagToolGroup::Aes;
    case DIAG_ADF_TOOL: return DiagToolGroup::Adf;
    case DIAG_DRAM_TOOL: return DiagToolGroup::Dram;
    default: return DiagToolGroup::Memory;
  }
}

}  // namespace

cToolDialogs::cToolDialogs(cFormDesk& desk, cUiLoop& loop, const std::string& frameTarget, iDiagDialogTools* tools)
    : mDesk(desk), mTools(tools) {
  for (u32 i = 0; i < DIAG_TOOL_DIALOGS; ++i) {
    const auto dialog = static_cast<DIAG_TOOL_DIALOG>(i);
    // The lambda captures the dialog's index, so one Act serves all dialogs and knows which dialog
    // was pressed.
    mDialogs[i] = std::make_unique<cToolDialog>(DiagToolDialogLayout(dialog), desk, loop, frameTarget,
                                                [this, dialog](cForm& form, u32 button) { Act(dialog, form, button); });
  }
}

void cToolDialogs::AddMenuItems(cMenuBar& menu) const {
  for (u32 i = 0; i < DIAG_TOOL_DIALOGS; ++i) {
    // The clock board item goes just before the CMIX register dialog's item; each dialog's command
    // is 0x8010 plus its index, so index 2 gives 0x8012.
    if (i == DIAG_CMIX_REGISTER) menu.AddItem("Tools", "IO Clock Board Tool", DIAG_MENU_CLOCK_BOARD);
    menu.AddItem("Tools", mDialogs[i]->Layout().menuItem, DIAG_MENU_TOOL_FIRST + i);
  }
}

bool cToolDialogs::OnMenuCommand(u32 command) {
  if (command == DIAG_MENU_CLOCK_BOARD) {
    if (mTools == nullptr || !mTools->Provides(DiagToolGroup::ClockBoard)) {
      mDesk.MessageBox(kToolsMissing, "IO Clock Board Tool");
    } else {
      // The clock board dialog exists only for this call, and Run returns when it closes.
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
    // Only the first dialog whose message and param both match is closed.
    if (dialog->Layout().closeMessage == message && dialog->Layout().closeParam == param) {
      dialog->CloseWindow();
      return true;
    }
  }
  // DIAG_CLOSE_CHIP_TOOL counts as handled even when no dialog's param matched.
  return message == DIAG_CLOSE_CHIP_TOOL;  // another value closes nothing
}

void cToolDialogs::Act(DIAG_TOOL_DIALOG dialog, cForm& form, u32 button) {
  // The check runs at each press, so a later SetTools takes effect without rebuilding the dialogs.
  if (mTools == nullptr || !mTools->Provides(GroupOf(dialog))) {
    form.ShowMessage(kToolsMissing);
    return;
  }
  RunToolAction(dialog, form, button, *mTools);
}
