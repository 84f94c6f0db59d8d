#pragma once
// One modeless tool dialog: the object (its form with the values) lives with the main
// frame, the window only while it is open. The menu command opens the window when it is
// not open; the close button posts the dialog's close message to the main frame, whose
// handler closes the window; every other button runs the dialog's action.
#include "diagnostics/dialogs/ToolDialogLayout.h"
#include "platform/ui/cFormDesk.h"

#include <functional>
#include <string>

class cToolDialog : public iFormListener {
 public:
  // action runs a button's action on the form; frameTarget takes the close message.
  cToolDialog(const TOOL_DIALOG_LAYOUT& layout, cFormDesk& desk, cUiLoop& loop, std::string frameTarget,
              std::function<void(cForm&, u32 button)> action);

  const TOOL_DIALOG_LAYOUT& Layout() const { return mLayout; }
  cForm& Form() { return mForm; }
  // The menu command: opens the window unless it is open.
  void Open();
  void CloseWindow();
  bool IsOpen() const { return mDesk.IsOpen(mForm); }

  void OnFormCommand(cForm& form, u32 id) override;

 private:
  const TOOL_DIALOG_LAYOUT& mLayout;
  cFormDesk& mDesk;
  cUiLoop& mLoop;
  std::string mFrameTarget;
  std::function<void(cForm&, u32)> mAction;
  cForm mForm;
};

// Builds a form's controls from a dialog's table.
void AddToolControls(cForm& form, const std::vector<TOOL_CONTROL>& controls);
