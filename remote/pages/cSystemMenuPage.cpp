/*
 * Sets up the SYSTEM tab with menu 16 and a single System Information sub-page, which is shown
 * first, and fills the popup with one item.
 */
#include "remote/pages/cSystemMenuPage.h"

#include "remote/ui/cPanelModel.h"

namespace {

constexpr u32 DRAW_LATER = 0;
// Horizontal position at which the popup opens.
constexpr u16 MENU_X = 84;

}  // namespace

cSystemMenuPage::cSystemMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cSubPageMenuTab(context, pageIndex, SUB_PAGE_MENU{MENU_SYSTEM, MENU_X, "SYSTEM", 0}),
      mInfo(context, pageIndex) {
  AddSubPage(mInfo);
}

bool cSystemMenuPage::MenuOpen() const { return mContext.panel->PopupList().IsShown(); }

void cSystemMenuPage::FillMenu(iPopupList& popup) {
  // Items are set without drawing; the count is 1 and the cursor is on item 0.
  popup.Clear(DRAW_LATER);
  popup.SetItem(DRAW_LATER, 0, "1 - System Information");
  popup.SetValue(0, 0);
  popup.SetCount(1);
  popup.SetCursor(DRAW_LATER, 0);
}

// The one sub-page is current already.
void cSystemMenuPage::OnChosen(u32, u32) {}
