/*
 * Holds a tab's sub-pages, sends activation, selection, keys and timers to the current one, and
 * sends signals to all of them. The tab's own soft key opens its popup menu. Menu events fill the
 * menu, close it on a choice and pass the choice to the subclass's OnChosen, and DrawTab redraws
 * the arrow after each event. While the tab is inactive, SwitchTo only records the page.
 */
#include "remote/pages/cSubPageMenuTab.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"

#include <cstdio>

namespace {

constexpr u32 OPTIONS_KEY_INDEX = 6;
constexpr size_t TAB_LABEL_MAX = 24;

}  // namespace

cSubPageMenuTab::cSubPageMenuTab(const REMOTE_UI_CONTEXT& context, u8 pageIndex,
                                 const SUB_PAGE_MENU& menu)
    : cRemotePage(context, pageIndex), mMenu(menu) {}

void cSubPageMenuTab::AddSubPage(cRemotePage& page) {
  // The page whose index, the count before adding, equals firstShown becomes current.
  if (mSubPages.size() == mMenu.firstShown) mCurrent = &page;
  mSubPages.push_back(&page);
}

void cSubPageMenuTab::Create() {
  for (cRemotePage* page : mSubPages) page->Create();
  // Needs at least firstShown + 1 sub-pages.
  mCurrent = mSubPages[mMenu.firstShown];
  mActive = false;
}

void cSubPageMenuTab::Activate() {
  mActive = true;
  mCurrent->Activate();
}

void cSubPageMenuTab::Deactivate() {
  mActive = false;
  mContext.panel->PopupList().Close();
  mCurrent->Deactivate();
}

bool cSubPageMenuTab::MenuOpen() const {
  return mContext.panel->PopupList().MenuShown() == static_cast<s32>(mMenu.menu);
}

u32 cSubPageMenuTab::DrawTab() {
  if (!MenuOffered()) {
    SetTabLabel(mMenu.tab);
    return 0;
  }
  char label[TAB_LABEL_MAX];
  // For example "SYSTEM v" while closed and "SYSTEM ^" while open; snprintf cuts the label to 23
  // characters.
  std::snprintf(label, sizeof label, "%s %s", mMenu.tab, MenuOpen() ? "^" : "v");
  SetTabLabel(label);
  return 0;
}

u32 cSubPageMenuTab::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cSubPageMenuTab::SwitchTo(cRemotePage& page) {
  if (!mActive) {
    mCurrent = &page;
    return;
  }
  // The old page is deactivated before the new one is selected and then activated.
  mCurrent->Deactivate();
  mCurrent = &page;
  mCurrent->Selected();
  mCurrent->Activate();
}

void cSubPageMenuTab::OnSignal(const cAsyncMsg& message) {
  for (cRemotePage* page : mSubPages) page->OnSignal(message);
}

u32 cSubPageMenuTab::OnSoftButton(u32 state, u32 index) {
  // The current sub-page sees the soft key first, and a 1 from it ends the handling here.
  if (mCurrent->OnSoftButton(state, index) != 0) return 1;
  if (state != KEY_PRESSED) return 0;  // a second press closes the menu again
  if (index == PageIndex() && MenuOffered()) {
    mContext.panel->PopupList().Open(mMenu.menu, this, mMenu.x);
    DrawTab();
  }
  if (index == OPTIONS_KEY_INDEX) mContext.panel->PopupList().Close();
  return 0;
}

void cSubPageMenuTab::OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) {
  if (menu != mMenu.menu) return;
  iPopupList& popup = mContext.panel->PopupList();
  if (event == MENU_OPENED) FillMenu(popup);
  if (event == MENU_CHOSEN) {
    // Closed before OnChosen, so the choice runs with no menu shown.
    popup.Close();
    OnChosen(index, value);
  }
  DrawTab();
}
