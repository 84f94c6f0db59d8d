/*
 * Builds the AUTO tab as a menu tab over four owned sub-pages, created in AUTOMATION_SUB_PAGE
 * order and registered with the base tab. The session menu lists only the first two items unless
 * timecode automation is enabled, in which case it lists all seven. A choice either switches the
 * shown sub-page or runs a core session action through mConfirmIfDirty. Save and Library show the
 * same library sub-page; the controller's session store mode flag tells them apart. Only Save sets
 * that flag, and every other choice and Deactivate clear it. The automation-running signal also
 * forces a sub-page: the library when automation stops, the setup page when it starts with its
 * flag set.
 */
#include "remote/pages/cAutomationMenuPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cAutomationSetupPage.h"
#include "remote/pages/cDropInPage.h"
#include "remote/pages/cEventListPage.h"
#include "remote/pages/cSessionLibraryPage.h"
#include "remote/pages/cYesNoCallback.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u16 SESSION_MENU_X = 324;
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;

enum SESSION_MENU_ITEM : u32 {
  ITEM_NEW = 0,
  ITEM_LIBRARY = 1,
  ITEM_CLOSE = 2,
  ITEM_SAVE = 3,
  ITEM_SETUP = 4,
  ITEM_EVENTS = 5,
  ITEM_DROP_IN = 6,
};

// The order matches SESSION_MENU_ITEM, so an item's index picks its text; the first
// ITEMS_WITHOUT_SESSION entries are the ones offered without timecode automation.
const char* const ITEMS[] = {"New Session",  "Session Library", "Close Session", "Save Session",
                             "Session Setup", "Event List",     "Drop In/Out"};
constexpr u32 ITEMS_WITHOUT_SESSION = 2;
constexpr u32 ITEMS_WITH_SESSION = 7;

}  // namespace

cAutomationMenuPage::cAutomationMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cSubPageMenuTab(context, pageIndex,
                      SUB_PAGE_MENU{MENU_SESSION, SESSION_MENU_X, "AUTO", SUB_PAGE_LIBRARY}),
      mPages{std::make_unique<cAutomationSetupPage>(context, pageIndex),
             std::make_unique<cSessionLibraryPage>(context, pageIndex),
             std::make_unique<cEventListPage>(context, pageIndex),
             std::make_unique<cDropInPage>(context, pageIndex)} {
  // mSwitchTo and FillMenu index mPages by AUTOMATION_SUB_PAGE, so the construction order above
  // must follow that enum.
  for (auto& page : mPages) AddSubPage(*page);
}

void cAutomationMenuPage::Deactivate() {
  mContext.panel->Automation().SetSessionStoreMode(false);
  cSubPageMenuTab::Deactivate();
}

void cAutomationMenuPage::mSwitchTo(AUTOMATION_SUB_PAGE page) {
  // Choosing the sub-page that is already shown does not switch again.
  if (mPages[page].get() != &Current()) SwitchTo(*mPages[page]);
}

void cAutomationMenuPage::OnSignal(const cAsyncMsg& message) {
  if (message.Type() == ASYNC_AUTOMATION_RUNNING) {
    const auto& running = static_cast<const cAsyncValueFlagMsg&>(message);
    // A value of 0 closes the text editor (only while this tab is shown) and returns to the
    // library; a nonzero value switches to setup only when its flag is set. The base tab gets the
    // message in every case.
    if (running.value == 0) {
      if (IsActive()) mContext.panel->TextEditor().Close();
      mSwitchTo(SUB_PAGE_LIBRARY);
    } else if (running.flag) {
      mSwitchTo(SUB_PAGE_SETUP);
    }
  }
  cSubPageMenuTab::OnSignal(message);
}

void cAutomationMenuPage::FillMenu(iPopupList& popup) {
  popup.Clear(DRAW_LATER);
  const u32 count = mContext.panel->Core().TimecodeAutomationEnabled() ? ITEMS_WITH_SESSION
                                                                       : ITEMS_WITHOUT_SESSION;
  for (u32 item = 0; item < count; ++item) {
    char text[40];
    // Items are numbered from 1, giving for example "1 - New Session".
    std::snprintf(text, sizeof text, "%u - %s", item + 1, ITEMS[item]);
    popup.SetItem(DRAW_LATER, item, text);
    popup.SetValue(item, item);
  }
  popup.SetCount(count);
  // The cursor rests on Save in store mode and on Library otherwise, unless setup, events or
  // drop-in is shown. A choice beyond the listed items falls back to New: store mode with
  // automation disabled gives 3, which is not below the count of 2.
  u32 selected = mContext.panel->Automation().SessionStoreMode() ? ITEM_SAVE : ITEM_LIBRARY;
  if (&Current() == mPages[SUB_PAGE_SETUP].get()) selected = ITEM_SETUP;
  if (&Current() == mPages[SUB_PAGE_EVENTS].get()) selected = ITEM_EVENTS;
  if (&Current() == mPages[SUB_PAGE_DROP_IN].get()) selected = ITEM_DROP_IN;
  popup.SetCursor(DRAW, selected < count ? selected : ITEM_NEW);
}

void cAutomationMenuPage::mConfirmIfDirty(const char* question,
                                          ERRVAL (*action)(cDRAVuserInterface&)) {
  cDRAVuserInterface& core = mContext.panel->Core();
  // With automation disabled or a saved session, the action runs at once and no question is asked.
  if (!core.TimecodeAutomationEnabled() || !core.CurrentAutomationSessionDirty()) {
    action(core);
    return;
  }
  cMessageBox& box = mContext.panel->MessageBox();
  // YES leaves the box to the automation notices that follow.
  box.Ask(question, YES_NO_LABELS,
          std::make_unique<cYesNoCallback>(box, [&core, action] { action(core); }), false);
}

void cAutomationMenuPage::OnChosen(u32 index, u32) {
  cAutomationController& automation = mContext.panel->Automation();
  // Any choice except Save leaves session store mode, so the library is opened for loading again.
  if (index != ITEM_SAVE) automation.SetSessionStoreMode(false);
  switch (index) {
    case ITEM_NEW:
      mConfirmIfDirty("WARNING: Current Session has Not Been Saved! Session will be lost!\n"
                      "Would you like to continue starting a new session?",
                      [](cDRAVuserInterface& core) { return core.CreateSession(); });
      break;
    case ITEM_LIBRARY: mSwitchTo(SUB_PAGE_LIBRARY); break;
    case ITEM_CLOSE:
      mConfirmIfDirty("WARNING: Current Session has Not Been Saved! Session will be lost!\n"
                      "Would you like to continue closing the session?",
                      [](cDRAVuserInterface& core) { return core.ExitSession(); });
      break;
    case ITEM_SAVE:
      automation.SetSessionStoreMode(true);
      mSwitchTo(SUB_PAGE_LIBRARY);
      break;
    case ITEM_SETUP: mSwitchTo(SUB_PAGE_SETUP); break;
    case ITEM_EVENTS: mSwitchTo(SUB_PAGE_EVENTS); break;
    case ITEM_DROP_IN: mSwitchTo(SUB_PAGE_DROP_IN); break;
    default: break;
  }
}
