#pragma once
// The AUTO tab of Control mode: four automation sub-pages (session setup, session library,
// event list, drop-in), one shown at a time, and the session menu (popup 2) on the tab's soft
// key that creates, closes and saves sessions and switches between the sub-pages.
#include "remote/ui/cRemotePage.h"
#include "remote/ui/iPanelParts.h"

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

class cAutomationMenuPage : public cRemotePage, public iSoftKeyMenuListener {
 public:
  cAutomationMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override { mCurrent->Selected(); }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override {
    return mCurrent->OnKey(record, handled, switched);
  }
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override {
    return mCurrent->OnKeyboardKey(record, handled, switched);
  }
  void OnTimer(const LINK_RECEIVED_RECORD& record) override { mCurrent->OnTimer(record); }
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnSoftButton(u32 state, u32 index) override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

  cRemotePage& SubPage(AUTOMATION_SUB_PAGE page) { return *mPages[page]; }
  cRemotePage& Current() { return *mCurrent; }

 private:
  void mSwitchTo(AUTOMATION_SUB_PAGE page);
  void mFillMenu();
  // Runs the session action at once, or after YES when the open session was not saved.
  void mConfirmIfDirty(const char* question, ERRVAL (*action)(cDRAVuserInterface&));

  std::array<std::unique_ptr<cRemotePage>, SUB_PAGE_COUNT> mPages;
  cRemotePage* mCurrent;
  bool mActive = false;
};
