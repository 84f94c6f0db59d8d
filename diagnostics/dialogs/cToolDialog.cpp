/*
 * Builds one modeless dialog's form from its layout table and routes its commands: the close
 * button goes back to the main frame as a posted message, anything else goes to the dialog's
 * action.
 */
#include "diagnostics/dialogs/cToolDialog.h"

// Controls are added in table order; a Hex entry with a positive maximum becomes a spin box
// limited to minimum..maximum, otherwise a plain hex field, and unknown kinds add nothing.
void AddToolControls(cForm& form, const std::vector<TOOL_CONTROL>& controls) {
  for (const TOOL_CONTROL& control : controls) {
    switch (control.kind) {
      case FormControlKind::Hex:
        if (control.maximum > 0) {
          form.AddHexSpin(control.id, control.label, control.text, control.minimum, control.maximum);
        } else {
          form.AddHex(control.id, control.label, control.text);
        }
        break;
      case FormControlKind::Decimal:
        form.AddDecimal(control.id, control.label, control.value, control.minimum, control.maximum);
        break;
      case FormControlKind::Output: form.AddOutput(control.id, control.label, control.text); break;
      case FormControlKind::Button: form.AddButton(control.id, control.label); break;
      case FormControlKind::Check: form.AddCheck(control.id, control.label); break;
      case FormControlKind::Radio: form.AddRadio(control.id, control.label, control.group); break;
      default: break;
    }
  }
}

cToolDialog::cToolDialog(const TOOL_DIALOG_LAYOUT& layout, cFormDesk& desk, cUiLoop& loop, std::string frameTarget,
                         std::function<void(cForm&, u32 button)> action)
    : mLayout(layout), mDesk(desk), mLoop(loop), mFrameTarget(std::move(frameTarget)), mAction(std::move(action)),
      mForm(layout.title, this) {
  AddToolControls(mForm, layout.controls);
}

void cToolDialog::Open() {
  // Focus moves to the first control only when the desk's Open returns true.
  if (mDesk.Open(mForm)) mForm.SetFocusIndex(0);
}

void cToolDialog::CloseWindow() { mDesk.Close(mForm); }

void cToolDialog::OnFormCommand(cForm& form, u32 id) {
  // The window is not closed here; the main frame's handler for this message closes it.
  if (id == mLayout.closeButton) {
    mLoop.Post(mFrameTarget, mLayout.closeMessage, mLayout.closeParam);
    return;
  }
  if (mAction) mAction(form, id);
}
