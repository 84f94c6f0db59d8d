#include "remote/pages/cSystemMenuPage.h"

#include "remote/ui/cPanelModel.h"

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u16 MENU_X = 84;
constexpr u32 OPTIONS_KEY_INDEX = 6;

}  // namespace

cSystemMenuPage::cSystemMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex), mInfo(context, pageIndex) {}

void cSystemMenuPage::Create() {
  mInfo.Create();
  mCurrent = &mInfo;
}

void cSystemMenuPage::Activate() { mCurrent->Activate(); }

void cSystemMenuPage::Deactivate() {
  mContext.panel->PopupList().Close();
  mCurrent->Deactivate();
}

u32 cSystemMenuPage::DrawTab() {
  SetTabLabel(mContext.panel->PopupList().IsShown() ? "SYSTEM ^" : "SYSTEM v");
  return 0;
}

u32 cSystemMenuPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

u32 cSystemMenuPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  return mCurrent->OnKey(record, handled, switched);
}

u32 cSystemMenuPage::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled,
                                   u32 switched) {
  return mCurrent->OnKeyboardKey(record, handled, switched);
}

void cSystemMenuPage::OnTimer(const LINK_RECEIVED_RECORD& record) { mCurrent->OnTimer(record); }

void cSystemMenuPage::OnSignal(const cAsyncMsg& message) { mInfo.OnSignal(message); }

void cSystemMenuPage::Selected() { mCurrent->Selected(); }

u32 cSystemMenuPage::OnSoftButton(u32 state, u32 index) {
  if (mCurrent->OnSoftButton(state, index) != 0) return 1;
  if ((index & 0xFF) == PageIndex()) {
    mContext.panel->PopupList().Open(MENU_SYSTEM, this, MENU_X);
    DrawTab();
  }
  if ((index & 0xFF) == OPTIONS_KEY_INDEX) mContext.panel->PopupList().Close();
  return 0;
}

void cSystemMenuPage::OnMenuEvent(u32, u32 event, u32, u32) {
  iPopupList& popup = mContext.panel->PopupList();
  if (event == MENU_OPENED) {
    popup.Clear(DRAW_LATER);
    popup.SetItem(DRAW_LATER, 0, "1 - System Information");
    popup.SetValue(0, 0);
    popup.SetCount(1);
    popup.SetCursor(DRAW_LATER, 0);
  } else if (event == MENU_CHOSEN) {
    // The one sub-page is current already.
    popup.Close();
  }
  DrawTab();
}
