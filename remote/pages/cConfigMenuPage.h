#pragma once
// Control mode's CONFIG tab: the configuration page of DSP card 1, and of card 2 when the
// card configuration handed to the bridge reports exactly two cards; then the tab's own soft
// key opens menu 3 to choose the card. Every card page hears every signal.
#include "remote/pages/cCardConfigPage.h"
#include "remote/ui/iPanelParts.h"

constexpr u32 MENU_CONFIG = 3;

class cConfigMenuPage : public cRemotePage, public iSoftKeyMenuListener {
 public:
  cConfigMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnSoftButton(u32 state, u32 index) override;
  void Selected() override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

  u32 CardPageCount() const { return mCardPageCount; }
  cCardConfigPage& CardPage(u32 card) { return card == 0 ? mCard1 : mCard2; }
  cCardConfigPage& Current() { return *mCurrent; }

 private:
  cCardConfigPage mCard1;
  cCardConfigPage mCard2;
  cCardConfigPage* mCurrent = &mCard1;
  u32 mCardPageCount;
};
