#pragma once
// Control mode's SYSTEM tab: a menu page whose own soft key opens menu 16 to choose among its
// sub-pages; its one sub-page is the System Information page. Every sub-page hears every
// signal, so messages are collected while the tab is not shown.
#include "remote/pages/cSubPageMenuTab.h"
#include "remote/pages/cSystemInfoPage.h"

constexpr u32 MENU_SYSTEM = 16;

class cSystemMenuPage : public cSubPageMenuTab {
 public:
  cSystemMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  cSystemInfoPage& InfoPage() { return mInfo; }

 protected:
  // The arrow points up while any popup menu is shown.
  bool MenuOpen() const override;
  void FillMenu(iPopupList& popup) override;
  void OnChosen(u32 index, u32 value) override;

 private:
  cSystemInfoPage mInfo;
};
