#pragma once
// The AUTO tab of Control mode: four automation sub-pages (session setup, session library,
// event list, drop-in), one shown at a time, and the session menu (popup 2) on the tab's soft
// key that creates, closes and saves sessions and switches between the sub-pages.
#include "remote/pages/cSubPageMenuTab.h"

#include <array>
#include <memory>

class cDRAVuserInterface;

constexpr u32 MENU_SESSION = 2;

enum AUTOMATION_SUB_PAGE : u32 {
  SUB_PAGE_SETUP = 0,
  SUB_PAGE_LIBRARY = 1,
  SUB_PAGE_EVENTS = 2,
  SUB_PAGE_DROP_IN = 3,
  SUB_PAGE_COUNT = 4,
};

class cAutomationMenuPage : public cSubPageMenuTab {
 public:
  cAutomationMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  // Hiding the tab also ends session store mode.
  void Deactivate() override;
  void OnSignal(const cAsyncMsg& message) override;

  cRemotePage& SubPage(AUTOMATION_SUB_PAGE page) { return *mPages[page]; }

 protected:
  void FillMenu(iPopupList& popup) override;
  void OnChosen(u32 index, u32 value) override;

 private:
  void mSwitchTo(AUTOMATION_SUB_PAGE page);
  // Runs the session action at once, or after YES when the open session was not saved.
  void mConfirmIfDirty(const char* question, ERRVAL (*action)(cDRAVuserInterface&));

  std::array<std::unique_ptr<cRemotePage>, SUB_PAGE_COUNT> mPages;
};
