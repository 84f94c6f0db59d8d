#pragma once
// The shared text editor (object 71): a text entry the AUTO pages open to edit session and
// bank names and notes. One user (editor id) at a time: opening it for another id closes the
// first, for the same id closes it. While open, the editor options row is shown, the joystick
// picks the highlighted character, and the entry's events (changed, save, restore, cancel) go
// to the page that opened it as OnElementEvent(71, event, editor id, 0); the listener hears
// only opened and closed. State is brought up to date before a listener is called.
#include "remote/ui/iPanelParts.h"
#include "remote/widgets/cTextEntry.h"

class cPanelModel;

class cTextEditor : public iTextEditor {
 public:
  cTextEditor(cLinkSender* sender, cPanelModel& panel);

  // The object created hidden, with the action row and cancel available.
  void Create() override;
  bool IsOpen() const override { return mOpen; }
  void Open(u32 id, iTextEntryListener* listener, cRemotePage* owner) override;
  void Close() override;
  u32 OpenId() const { return mId; }
  cTextEntry& Entry() { return mEntry; }

  void ClearAll() override;
  void DeleteAtCursor() override { mEntry.DeleteAtCursor(); }
  void Home() override { mEntry.Home(); }
  void End() override { mEntry.End(); }
  void View() override;
  void SetInsertMode(bool insert) override;
  void SaveText() override { mReport(TEXT_ENTRY_SAVE); }
  void RestoreText() override { mReport(TEXT_ENTRY_RESTORE); }
  void Cancel() override { mReport(TEXT_ENTRY_CANCEL); }
  void SetText(const char* text, u32 draw) override { mEntry.SetText(text, draw); }
  void SetMaxLength(u32 length) override { mEntry.SetMaxLength(length); }
  void SetTitle(const char* text) override { mEntry.SetCaption(1, text); }
  const char* Text() const override { return mEntry.Text(); }

  // Presses of the arrow keys move the highlight; other keys go to the entry.
  u32 OnKey(const LINK_RECEIVED_RECORD& record) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record) override;
  // While open: the joystick position picks the highlighted character (1).
  u32 OnJoystick(const LINK_RECEIVED_RECORD& record) override;

 private:
  // An entry event to the owning page, reported by the entry.
  void mReport(u32 event);

  cPanelModel& mPanel;
  cTextEntry mEntry;
  u32 mId = 0;
  iTextEntryListener* mListener = nullptr;
  bool mOpen = false;
  u32 mGeneration = 0;
};
