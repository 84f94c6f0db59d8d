/*
 * Shows a modal About box with the version text and an OK button; a listener closes it when OK or
 * Cancel is pressed.
 */
#include "diagnostics/app/DiagAboutBox.h"

namespace {

constexpr u32 kVersionText = 1000;

class cAboutListener : public iFormListener {
 public:
  explicit cAboutListener(cFormDesk& desk) : mDesk(desk) {}
  void OnFormCommand(cForm& form, u32 id) override {
    // Any other command id leaves the box open.
    if (id == FORM_OK || id == FORM_CANCEL) mDesk.EndModal(form, id);
  }

 private:
  cFormDesk& mDesk;
};

}  // namespace

void RunDiagAboutBox(cFormDesk& desk) {
  cAboutListener listener(desk);
  // The listener and the box live on this stack frame, so RunModal has to return before they are
  // destroyed.
  cForm box("About TestBench", &listener);
  box.AddOutput(kVersionText, "Version", DIAG_ABOUT_TEXT);
  box.AddButton(FORM_OK, "OK");
  box.Focus(FORM_OK);
  desk.RunModal(box);
}
