#pragma once
// Control mode's CONFIG tab: the configuration page of DSP card 1, and of card 2 when the
// card configuration handed to the bridge reports exactly two cards; then the tab's own soft
// key opens menu 3 to choose the card. Every card page hears every signal.
#include "remote/pages/cCardConfigPage.h"
#include "remote/pages/cSubPageMenuTab.h"

constexpr u32 MENU_CONFIG = 3;

class cConfigMenuPage : public cSubPageMenuTab {
 public:
  cConfigMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  u32 CardPageCount() const { return mCardPageCount; }
  cCardConfigPage& CardPage(u32 card) { return card == 0 ? mCard1 : mCard2; }
  cCardConfigPage& Current() { return &cSubPageMenuTab::Current() == &mCard2 ? mCard2 : mCard1; }

 protected:
  // With one card (or more than two) the tab has no menu.
  bool MenuOffered() const override;
  void FillMenu(iPopupList& popup) override;
  void OnChosen(u32 index, u32 value) override;

 private:
  cCardConfigPage mCard1;
  cCardConfigPage mCard2;
  u32 mCardPageCount;
};
