/*
 * Shows the session setup form and edits the working session's name and notes in the panel's
 * shared text editor. Enter on either field opens the editor with this page as its listener; while
 * the editor is open, every key goes to it instead of the form. OnTextEntryEvent fills the editor
 * when it opens, and OnElementEvent handles its save, restore and cancel, with the value carrying
 * the field the editor was opened for.
 */
#include "remote/pages/cAutomationSetupPage.h"

#include "remote/widgets/FormKeyboardKeys.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/cTextEntry.h"
#include "uisupport/cDRAVuserInterface.h"

namespace {

// The limits are one less than the field sizes.
constexpr u32 SESSION_NAME_MAX = SESSION_NAME_SIZE - 1;
constexpr u32 SESSION_NOTES_MAX = SESSION_NOTES_SIZE - 1;

}  // namespace

cAutomationSetupPage::cAutomationSetupPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex), mForm(context.sender, *context.panel, this) {}

void cAutomationSetupPage::Create() {
  mActive = false;
  mForm.Create();
  SetInitialFocus(&mForm);
}

void cAutomationSetupPage::Activate() {
  mActive = true;
  SelectTab();
  mForm.ShowForm();
}

void cAutomationSetupPage::Deactivate() {
  mActive = false;
  // Leaving the page stops the refresh timer and closes the editor, so neither outlives the page.
  mContext.panel->RefreshTimer().Stop();
  mContext.panel->TextEditor().Close();
  mForm.HideForm();
}

void cAutomationSetupPage::Selected() { SetStatusText("Automation Setup"); }

bool cAutomationSetupPage::mOpenEditor() {
  const u16 field = mForm.Field();
  if (field != SETUP_FIELD_SESSION_NAME && field != SETUP_FIELD_SESSION_NOTES) return false;
  mContext.panel->TextEditor().Open(field, this, this);
  return true;
}

u32 cAutomationSetupPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  iTextEditor& editor = mContext.panel->TextEditor();
  // An open editor takes every key first, Enter included.
  if (editor.IsOpen()) return editor.OnKey(record);
  // Enter opens the editor only on the name or notes field; on any other field it goes to the
  // form.
  if (record.data[1] == KEY_ENTER && record.data[2] == KEY_PRESSED && mOpenEditor()) return 1;
  return mForm.OnKey(record, handled, switched, 0);
}

u32 cAutomationSetupPage::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled,
                                        u32 switched) {
  iTextEditor& editor = mContext.panel->TextEditor();
  if (editor.IsOpen()) return editor.OnKeyboardKey(record);
  LINK_RECEIVED_RECORD key;
  // A keyboard key that FormKeyRecord cannot turn into a form key is reported as not handled.
  if (!FormKeyRecord(record, &key)) return 0;
  return OnKey(key, handled, switched);
}

u32 cAutomationSetupPage::OnElementEvent(u32 element, u32 event, u32 value, u32) {
  if (element != OBJECT_TEXT_EDITOR) return 0;
  iTextEditor& editor = mContext.panel->TextEditor();
  cDRAVuserInterface& core = mContext.panel->Core();
  switch (event) {
    case TEXT_ENTRY_SAVE:
      // The value is the field id given to Open, so only the matching core setter runs.
      if (value == SETUP_FIELD_SESSION_NAME) core.SetWorkingSessionName(editor.Text());
      if (value == SETUP_FIELD_SESSION_NOTES) core.SetWorkingSessionNotes(editor.Text());
      editor.Close();
      return 1;
    case TEXT_ENTRY_RESTORE:
      // Restore puts back the form's current text, not a new read from the core.
      editor.SetText(value == SETUP_FIELD_SESSION_NAME ? mForm.Name() : mForm.Notes(), 1);
      return 1;
    case TEXT_ENTRY_CANCEL:
      editor.Close();
      return 1;
    default:
      return 0;
  }
}

void cAutomationSetupPage::OnTextEntryEvent(u32 id, u32 event, u32, u32) {
  // Only the opened event is used; the editor is cleared before its title, limit and text are set.
  if (event != TEXT_EDITOR_OPENED) return;
  iTextEditor& editor = mContext.panel->TextEditor();
  editor.ClearAll();
  const bool name = id == SETUP_FIELD_SESSION_NAME;
  editor.SetTitle(name ? "CURRENT SESSION NAME" : "CURRENT SESSION NOTES");
  editor.SetMaxLength(name ? SESSION_NAME_MAX : SESSION_NOTES_MAX);
  editor.SetText(name ? mForm.Name() : mForm.Notes(), 1);
}
