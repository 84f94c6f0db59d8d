/*
 * Forwards the page's life cycle to its drop-in form: Create builds the form and gives it the
 * initial focus, Activate selects the tab and shows the form, Deactivate stops the panel's refresh
 * timer before hiding the form.
 */
#include "remote/pages/cDropInPage.h"

#include "remote/widgets/FormKeyboardKeys.h"
#include "remote/ui/cPanelModel.h"

cDropInPage::cDropInPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex), mForm(context.sender, *context.panel, this) {}

void cDropInPage::Create() {
  mActive = false;
  mForm.Create();
  SetInitialFocus(&mForm);
}

void cDropInPage::Activate() {
  mActive = true;
  SelectTab();
  mForm.ShowForm();
}

void cDropInPage::Deactivate() {
  mActive = false;
  // Stopped here so the panel's refresh timer is not left running for a page that is off screen.
  mContext.panel->RefreshTimer().Stop();
  mForm.HideForm();
}

u32 cDropInPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, 0);
}

u32 cDropInPage::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  LINK_RECEIVED_RECORD key;
  // A keyboard record that FormKeyRecord does not turn into a form key is reported unhandled (0).
  return FormKeyRecord(record, &key) ? mForm.OnKey(key, handled, switched, 0) : 0;
}
