#include "remote/pages/cConfigMenuPage.h"

#include "remote/ui/cPanelModel.h"

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u16 MENU_X = 244;
constexpr u32 OPTIONS_KEY_INDEX = 6;
constexpr u32 TWO_CARDS = 2;

}  // namespace

cConfigMenuPage::cConfigMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mCard1(context, pageIndex, CARD_1_CONFIG),
      mCard2(context, pageIndex, CARD_2_CONFIG),
      mCardPageCount(context.cardUnitCount == TWO_CARDS ? 2 : 1) {}

void cConfigMenuPage::Create() {
  mCard1.Create();
  if (mCardPageCount == TWO_CARDS) mCard2.Create();
  mCurrent = &mCard1;
}

void cConfigMenuPage::Activate() { mCurrent->Activate(); }

void cConfigMenuPage::Deactivate() {
  mContext.panel->PopupList().Close();
  mCurrent->Deactivate();
}

u32 cConfigMenuPage::DrawTab() {
  if (mCardPageCount != TWO_CARDS) {
    SetTabLabel("CONFIG");
  } else {
    const bool open = mContext.panel->PopupList().MenuShown() == static_cast<s32>(MENU_CONFIG);
    SetTabLabel(open ? "CONFIG ^" : "CONFIG v");
  }
  return 0;
}

u32 cConfigMenuPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

u32 cConfigMenuPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  return mCurrent->OnKey(record, handled, switched);
}

void cConfigMenuPage::OnTimer(const LINK_RECEIVED_RECORD& record) { mCurrent->OnTimer(record); }

void cConfigMenuPage::OnSignal(const cAsyncMsg& message) {
  mCard1.OnSignal(message);
  if (mCardPageCount == TWO_CARDS) mCard2.OnSignal(message);
}

void cConfigMenuPage::Selected() { mCurrent->Selected(); }

u32 cConfigMenuPage::OnSoftButton(u32 state, u32 index) {
  if (mCurrent->OnSoftButton(state, index) != 0) return 1;
  if ((index & 0xFF) == PageIndex() && mCardPageCount == TWO_CARDS) {
    mContext.panel->PopupList().Open(MENU_CONFIG, this, MENU_X);
    DrawTab();
  }
  if ((index & 0xFF) == OPTIONS_KEY_INDEX) mContext.panel->PopupList().Close();
  return 0;
}

void cConfigMenuPage::OnMenuEvent(u32, u32 event, u32, u32 value) {
  iPopupList& popup = mContext.panel->PopupList();
  if (event == MENU_OPENED) {
    popup.Clear(DRAW_LATER);
    popup.SetItem(DRAW_LATER, 0, "1 - Configure DSP Card One");
    popup.SetValue(0, 0);
    if (mCardPageCount == TWO_CARDS) {
      popup.SetItem(DRAW_LATER, 1, "2 - Configure DSP Card Two");
      popup.SetValue(1, 1);
    }
    popup.SetCount(mCardPageCount);
    popup.SetCursor(DRAW_LATER, mCurrent == &mCard1 ? 0 : 1);
  } else if (event == MENU_CHOSEN) {
    popup.Close();
    cCardConfigPage* chosen = value == 1 && mCardPageCount == TWO_CARDS ? &mCard2 : &mCard1;
    mCurrent->Deactivate();
    mCurrent = chosen;
    mCurrent->Selected();
    mCurrent->Activate();
  }
  DrawTab();
}
