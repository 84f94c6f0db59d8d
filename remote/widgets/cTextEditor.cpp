/*
 * Wraps one text entry as the shared editor, held by a single user id at a time. Open stores the
 * id, listener and owning page on the entry, tells the listener, then shows the entry. Close hides
 * it, clears that state and tells the listener. Open, Close and Create each bump mGeneration, and
 * Open checks it after the listener call to see whether the listener closed or reopened the
 * editor. Key, keyboard and joystick records reach the entry only while it is open; otherwise they
 * return 0, unhandled.
 */
#include "remote/widgets/cTextEditor.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/ui/iTextEntryListener.h"

namespace {

constexpr u32 DRAW = 1;
constexpr u16 VIEW_MODE = 3;
constexpr u8 ESCAPE_FLAG = 0;
constexpr u8 KEY_FLAG = 1;

}  // namespace

cTextEditor::cTextEditor(cLinkSender* sender, cPanelModel& panel)
    : mPanel(panel), mEntry(sender, OBJECT_TEXT_EDITOR, &panel, nullptr, OBJECT_TEXT_EDITOR) {}

void cTextEditor::Create() {
  mEntry.SetOwner(nullptr);
  mEntry.Create();
  mEntry.SetActionRowAvailable(true);
  mEntry.SetEditorMark(DRAW, 1);
  mEntry.SetCancelAvailable(true);
  mOpen = false;
  mListener = nullptr;
  ++mGeneration;
}

void cTextEditor::Open(u32 id, iTextEntryListener* listener, cRemotePage* owner) {
  if (mOpen) {
    const bool same = id == mId;
    Close();
    // Opening the id that is already open works as a toggle: the editor closes and stays closed.
    if (same) return;
  }
  mId = id;
  mListener = listener;
  mEntry.SetOwner(owner);
  mEntry.SetOwnerId(id);
  mOpen = true;
  const u32 generation = ++mGeneration;
  if (listener != nullptr) listener->OnTextEntryEvent(id, TEXT_EDITOR_OPENED, 0, 0);
  if (generation != mGeneration) return;  // the listener closed it or opened it for another
  mEntry.Show(true);
  mPanel.OptionRows().EditorOpened(true);
}

void cTextEditor::Close() {
  if (!mOpen) return;
  mEntry.Show(false);
  mEntry.SetEntryMode(ESCAPE_FLAG, VIEW_MODE);
  mOpen = false;
  // The listener is copied and every field reset before the call, so a listener that calls Open or
  // Close sees the editor already closed.
  iTextEntryListener* listener = mListener;
  mListener = nullptr;
  mEntry.SetOwner(nullptr);
  ++mGeneration;
  mPanel.OptionRows().EditorOpened(false);
  if (listener != nullptr) listener->OnTextEntryEvent(mId, TEXT_EDITOR_CLOSED, 0, 0);
}

void cTextEditor::ClearAll() { mEntry.ClearAll(DRAW); }

void cTextEditor::View() { mEntry.SetEntryMode(KEY_FLAG, VIEW_MODE); }

void cTextEditor::SetInsertMode(bool insert) {
  mEntry.SetInsertMode(insert);
  mEntry.SetInsertMark(DRAW, insert);
}

void cTextEditor::mReport(u32 event) {
  if (mOpen) mEntry.ReportEvent(event);
}

u32 cTextEditor::OnKey(const LINK_RECEIVED_RECORD& record) {
  if (!mOpen) return 0;
  if (record.data[2] == KEY_PRESSED) {
    switch (record.data[1]) {
      // Arrow presses always return 1, even when the entry cannot move the highlight any further.
      case KEY_UP: mEntry.OnArrowUp(); return 1;
      case KEY_LEFT: mEntry.OnArrowLeft(); return 1;
      case KEY_RIGHT: mEntry.OnArrowRight(); return 1;
      case KEY_DOWN: mEntry.OnArrowDown(); return 1;
      default: break;
    }
  }
  return mEntry.OnKey(record, 0, 0, 0);
}

u32 cTextEditor::OnKeyboardKey(const LINK_RECEIVED_RECORD& record) {
  return mOpen ? mEntry.OnKeyboardKey(record, 0, 0, 0) : 0;
}

u32 cTextEditor::OnJoystick(const LINK_RECEIVED_RECORD& record) {
  if (!mOpen) return 0;
  mEntry.PickWithJoystick(record);
  return 1;
}
