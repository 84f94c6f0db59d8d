/*
 * Holds both card pages but adds the second only when the context reports two cards, and lets the
 * menu switch between them.
 */
#include "remote/pages/cConfigMenuPage.h"

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u16 MENU_X = 244;
constexpr u32 TWO_CARDS = 2;

}  // namespace

cConfigMenuPage::cConfigMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cSubPageMenuTab(context, pageIndex, SUB_PAGE_MENU{MENU_CONFIG, MENU_X, "CONFIG", 0}),
      mCard1(context, pageIndex, CARD_1_CONFIG),
      mCard2(context, pageIndex, CARD_2_CONFIG),
      mCardPageCount(context.cardUnitCount == TWO_CARDS ? 2 : 1) {
  AddSubPage(mCard1);
  if (mCardPageCount == TWO_CARDS) AddSubPage(mCard2);
}

bool cConfigMenuPage::MenuOffered() const { return mCardPageCount == TWO_CARDS; }

void cConfigMenuPage::FillMenu(iPopupList& popup) {
  popup.Clear(DRAW_LATER);
  popup.SetItem(DRAW_LATER, 0, "1 - Configure DSP Card One");
  popup.SetValue(0, 0);
  if (mCardPageCount == TWO_CARDS) {
    popup.SetItem(DRAW_LATER, 1, "2 - Configure DSP Card Two");
    popup.SetValue(1, 1);
  }
  popup.SetCount(mCardPageCount);
  // The cursor marks card 1 when it is the current page, otherwise card 2.
  popup.SetCursor(DRAW_LATER, &Current() == &mCard1 ? 0 : 1);
}

void cConfigMenuPage::OnChosen(u32, u32 value) {
  // Only value 1 with two cards leads to card 2; any other value falls back to card 1.
  SwitchTo(value == 1 && mCardPageCount == TWO_CARDS ? mCard2 : mCard1);
}
