#pragma once
// A tab page that shows one of its sub-pages at a time: the shown sub-page gets the keys,
// timers and activation, every sub-page hears every signal, and the tab's own soft key opens
// a popup menu (tab label "NAME v", "NAME ^" while the menu is open) whose choices the tab
// carries out. The options key closes the menu.
#include "remote/ui/cRemotePage.h"
#include "remote/ui/iPanelParts.h"

#include <vector>

class iPopupList;

// What a tab's menu is: its popup number, where it opens, the tab's label and the sub-page
// (in the order they were added) shown first.
struct SUB_PAGE_MENU {
  u32 menu;
  u16 x;
  const char* tab;
  u32 firstShown;
};

class cSubPageMenuTab : public cRemotePage, public iSoftKeyMenuListener {
 public:
  cSubPageMenuTab(const REMOTE_UI_CONTEXT& context, u8 pageIndex, const SUB_PAGE_MENU& menu);

  void Activate() override;
  void Deactivate() override;
  // Creates every sub-page and shows the first-shown one again.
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
  // Opened: the tab fills the menu; chosen: the menu closes and the tab carries out the
  // choice. The tab label follows every event.
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

  cRemotePage& Current() { return *mCurrent; }

 protected:
  // Sub-pages are added once, from the constructor.
  void AddSubPage(cRemotePage& page);
  // The shown sub-page becomes page (again, when it is the shown one); while the tab is
  // hidden page is only remembered.
  void SwitchTo(cRemotePage& page);
  bool IsActive() const { return mActive; }

  // Whether the tab offers its menu at all (the label then carries no arrow).
  virtual bool MenuOffered() const { return true; }
  // Whether the tab's arrow points up: its own menu is shown.
  virtual bool MenuOpen() const;
  virtual void FillMenu(iPopupList& popup) = 0;
  virtual void OnChosen(u32 index, u32 value) = 0;

 private:
  SUB_PAGE_MENU mMenu;
  std::vector<cRemotePage*> mSubPages;
  cRemotePage* mCurrent = nullptr;
  bool mActive = false;
};
