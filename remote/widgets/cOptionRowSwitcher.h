#pragma once
// Holds the three option rows (screen options, automation transport, text-editor options),
// routes the soft keys and signals to the shown row and draws the options label. The options
// key (column 6) toggles the shown row; with two rows or more available, a second press
// within a second (timer 78) opens the row menu (menu 1).
#include "remote/ui/iPanelParts.h"
#include "remote/widgets/cEditorOptionsRow.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cScreenOptionsRow.h"
#include "remote/widgets/cTransportRow.h"

constexpr u32 MENU_ROWS = 1;
constexpr u32 OPTIONS_COLUMN = 6;

class cOptionRowSwitcher : public iOptionRowSwitcher, public iSoftKeyMenuListener {
 public:
  cOptionRowSwitcher(cLinkSender* sender, cPanelModel& panel);

  void Create() override;
  u32 OnSoftKey(u32 state, u32 column) override;
  u32 OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

  // Pages attach their options when activated and detach them (null) when deactivated.
  void SetOptionsListener(iOptionsListener* listener) override;
  void SetOptionLabel(u32 draw, u8 column, const char* text) override;
  void EditorOpened(bool on) override;
  void TextEntryOpened(bool on) override;
  void ClosePopup();
  void DrawArrowLabel();

  bool IsMenuLive();
  bool IsRowMenuOpen();
  cOptionsRow& ShownRow() { return *mShown; }
  cScreenOptionsRow& ScreenOptionsRow() { return mScreenRow; }
  cTransportRow& TransportRow() { return mTransportRow; }
  cEditorOptionsRow& EditorRow() { return mEditorRow; }

 private:
  u32 mAvailableRows();
  void mSwitchTo(cOptionsRow* row);
  void mTemporaryRow(bool on, cOptionsRow* row, bool deactivateFirst);
  void mFillRowMenu();

  cPanelModel& mPanel;
  cScreenOptionsRow mScreenRow;
  cTransportRow mTransportRow;
  cEditorOptionsRow mEditorRow;
  cOptionsRow* mRows[3];
  cOptionsRow* mShown;
  cOptionsRow* mSaved;
  bool mSavedActive = false;
  cRemoteTimer mTimer;
};
