/*
 * Shows two sub-pages, standard parameters and delay voices, as one algorithm tab. Keys, timers,
 * ticks, faders and soft buttons go to the current sub-page, while signals mostly go to both. Each
 * machine record remembers its sub-page, which is shared by machines running the same algorithm
 * and reset to standard on configuration changes. While active, the page listens to the option
 * row: three options open the SELECT, V-PAGE and J-STICK popups and the fourth toggles the mix
 * type. Popup events return through OnMenuEvent, which fills a list on opening and, on a choice,
 * loads an algorithm, switches sub-page or writes a soft-row slot.
 */
#include "remote/pages/cAlgorithmSelectPage.h"

#include "DRAV/interface/SoftRowSlot.h"
#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cConfirmCallback.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

constexpr u32 DRAW = 1;
constexpr u32 DRAW_LATER = 0;
// Position in the soft-key labels that shows OK in the automation message box.
constexpr u32 OK_KEY = 3;
// The algorithm menu holds at most 32 rows, the None Selected row included; later algorithms are
// not listed.
constexpr u32 POPUP_ROWS = 32;
// V-Page fader slots are soft-row slots 0 to 7; the joystick uses slots 8 (X) and 9 (Y).
constexpr u32 VPAGE_FADER_SLOTS = 8;
constexpr u32 JOYSTICK_FIRST_SLOT = 8;
constexpr u32 JOYSTICK_SLOTS = 2;
constexpr u8 TOUCH_TO_DIGIT = 54;  // fader touch 201 acts as digit 1 (147)
constexpr u32 NAME_SIZE = 64;

enum ALGORITHM_OPTION : u8 {
  OPTION_SELECT = 0,
  OPTION_VPAGE = 1,
  OPTION_JOYSTICK = 2,
  OPTION_MIX_TYPE = 3,
};

// Ties a popup menu to the option that opens it, the x at which it opens, the option's labels
// while open and closed, and the status shown on opening.
struct MENU_PLACE {
  u32 menu;
  u16 x;
  u8 option;
  const char* openLabel;
  const char* closedLabel;
  const char* status;
};

// OPTION_MIX_TYPE has no entry here; it opens no menu and toggles the mix instead.
constexpr MENU_PLACE MENUS[] = {
    {MENU_ALGORITHMS, 4, OPTION_SELECT, "SELECT ^", "SELECT v", "Select Algorithm"},
    {MENU_VPAGE_FADERS, 84, OPTION_VPAGE, "V-PAGE ^", "V-PAGE v", "Program V-Page"},
    {MENU_VPAGE_JOYSTICK, 164, OPTION_JOYSTICK, "J-STICK ^", "J-STICK v",
     "Program V-Page Joystick"},
};

// Returns null for a menu not in MENUS, such as the sub-page menu, which then gets no label
// change.
const MENU_PLACE* FindMenu(u32 menu) {
  for (const MENU_PLACE& place : MENUS) {
    if (place.menu == menu) return &place;
  }
  return nullptr;
}

const MENU_PLACE* MenuOfOption(u32 option) {
  for (const MENU_PLACE& place : MENUS) {
    if (place.option == option) return &place;
  }
  return nullptr;
}

}  // namespace

cAlgorithmSelectPage::cAlgorithmSelectPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex), mStandard(context, pageIndex), mVoices(context, pageIndex) {}

cRemotePage& cAlgorithmSelectPage::mPage(ALGORITHM_SUB_PAGE page) {
  // Any value other than voices selects the standard page.
  return page == SUB_PAGE_VOICES ? static_cast<cRemotePage&>(mVoices) : mStandard;
}

void cAlgorithmSelectPage::mForgetAll() {
  // Every machine with a record goes back to the standard sub-page.
  for (u32 unit = 0; unit < PANEL_UNITS; ++unit) {
    for (u32 partition = 0; partition < PANEL_MACHINES_PER_UNIT; ++partition) {
      PANEL_MACHINE_RECORD* record =
          mContext.panel->MachineRecord(static_cast<DSP_UNIT_ID>(unit), partition);
      if (record != nullptr) record->algorithmSubPage = SUB_PAGE_STANDARD;
    }
  }
}

void cAlgorithmSelectPage::Create() {
  mStandard.Create();
  mVoices.Create();
  mForgetAll();
  mSubPage = SUB_PAGE_STANDARD;
  mTwoTypes = false;
  mActive = false;
}

void cAlgorithmSelectPage::Activate() {
  mActive = true;
  mContext.panel->OptionRows().SetOptionsListener(this);
  const PANEL_MACHINE_RECORD* record = mContext.panel->CurrentMachineRecord();
  // The sub-page is taken from the current machine, or standard without one.
  mSubPage = record == nullptr ? SUB_PAGE_STANDARD
                               : static_cast<ALGORITHM_SUB_PAGE>(record->algorithmSubPage);
  mPage(mSubPage).Activate();
  mRefresh();
}

void cAlgorithmSelectPage::Deactivate() {
  mActive = false;
  // Any open popup is closed on leaving, before the options listener is removed.
  if (mContext.panel->PopupList().IsShown()) mContext.panel->PopupList().Close();
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
  mPage(mSubPage).Deactivate();
}

u32 cAlgorithmSelectPage::DrawTab() {
  mRefresh();
  return 0;
}

u32 cAlgorithmSelectPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cAlgorithmSelectPage::Selected() { mPage(mSubPage).Selected(); }

void cAlgorithmSelectPage::mRefresh() {
  cPanelModel& panel = *mContext.panel;
  DSP_UNIT_ID unit;
  u32 partition;
  // Two types need a current machine with an algorithm whose standard and voice parameter counts
  // are both non-zero. Otherwise the tab reads ALGORITHM and the sub-page menu cannot open.
  mTwoTypes = panel.CurrentPair(&unit, &partition) && panel.CurrentAlgorithmID() != -1 &&
              panel.Core().CurrentAlgorithmParameterCount(unit, partition,
                                                          PARAMETER_TYPE_STANDARD) != 0 &&
              panel.Core().CurrentAlgorithmParameterCount(unit, partition,
                                                          PARAMETER_TYPE_VOICE) != 0;
  if (!mTwoTypes) {
    SetTabLabel("ALGORITHM");
  } else {
    // The caret shows whether a popup is open: "ALG ^" open, "ALG v" closed.
    SetTabLabel(panel.PopupList().IsShown() ? "ALG ^" : "ALG v");
  }
}

// The sub-page of every machine that runs the machine's algorithm (none without a machine).
void cAlgorithmSelectPage::mRemember(DSP_UNIT_ID unit, u32 partition, ALGORITHM_SUB_PAGE page) {
  cDRAVuserInterface& core = mContext.panel->Core();
  // Nothing is remembered unless the given machine has a record.
  if (mContext.panel->MachineRecord(unit, partition) == nullptr) return;
  const s32 id = core.CurrentAlgorithmID(unit, partition);
  // Each machine whose algorithm id matches gets the same sub-page, so a switch on one carries
  // over to others running that algorithm.
  for (u32 u = 0; u < PANEL_UNITS; ++u) {
    for (u32 p = 0; p < PANEL_MACHINES_PER_UNIT; ++p) {
      const auto other = static_cast<DSP_UNIT_ID>(u);
      PANEL_MACHINE_RECORD* record = mContext.panel->MachineRecord(other, p);
      if (record != nullptr && core.CurrentAlgorithmID(other, p) == id) {
        record->algorithmSubPage = page;
      }
    }
  }
  mContext.panel->MachineRecord(unit, partition)->algorithmSubPage = page;
}

void cAlgorithmSelectPage::mChooseByAlgorithm(DSP_UNIT_ID unit, u32 partition) {
  const s32 id = mContext.panel->Core().CurrentAlgorithmID(unit, partition);
  mRemember(unit, partition, SubPageOfAlgorithm(id));
}

void cAlgorithmSelectPage::mSwitchTo(ALGORITHM_SUB_PAGE page) {
  DSP_UNIT_ID unit;
  u32 partition;
  // Nothing happens without a current machine or when the page is already current.
  if (page == mSubPage || !mContext.panel->CurrentPair(&unit, &partition)) return;
  // The old page is deactivated before mSubPage changes; the new one is selected, which shows its
  // status, and then activated.
  mPage(mSubPage).Deactivate();
  mSubPage = page;
  mRemember(unit, partition, page);
  mPage(page).Selected();
  mPage(page).Activate();
}

u32 cAlgorithmSelectPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  if (record.data[0] == REMOTE_KEY) {
    const u8 key = record.data[1];
    iPopupList& popup = mContext.panel->PopupList();
    // EDIT released toggles the sub-page only if nothing earlier handled or switched the key and
    // both types exist. The key still goes on to the now-current sub-page.
    if (key == KEY_EDIT && record.data[2] == KEY_RELEASED && handled == 0 && switched == 0 &&
        mTwoTypes) {
      mSwitchTo(mSubPage == SUB_PAGE_STANDARD ? SUB_PAGE_VOICES : SUB_PAGE_STANDARD);
    } else if (IsFaderTouch(key) && popup.IsShown() && popup.MenuShown() == MENU_VPAGE_FADERS) {
      // While the V-Page fader menu shows, a fader touch becomes a digit for the popup, so
      // touching a fader picks that slot's row. The touch is consumed and the sub-page never sees
      // it.
      LINK_RECEIVED_RECORD digit = record;
      digit.data[1] = static_cast<u8>(key - TOUCH_TO_DIGIT);
      popup.OnMenuKey(digit);
      return 1;
    }
  }
  return mPage(mSubPage).OnKey(record, handled, switched);
}

void cAlgorithmSelectPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  mPage(mSubPage).OnTimer(record);
}

u32 cAlgorithmSelectPage::OnTick() { return mPage(mSubPage).OnTick(); }

u32 cAlgorithmSelectPage::OnFader(const LINK_RECEIVED_RECORD& record) {
  return mPage(mSubPage).OnFader(record);
}

u32 cAlgorithmSelectPage::OnSoftButton(u32 state, u32 index) {
  // The low byte of index names the page. A press on this page's button with two types opens the
  // sub-page menu at x 4, and the press still reaches the sub-page.
  if ((index & 0xFF) == PageIndex() && mTwoTypes) {
    mContext.panel->PopupList().Open(MENU_SUB_PAGES, this, 4);
    mRefresh();
  }
  return mPage(mSubPage).OnSoftButton(state, index);
}

void cAlgorithmSelectPage::mFillSubPages() {
  iPopupList& popup = mContext.panel->PopupList();
  // Row values are the sub-page values themselves, so a choice maps straight back in OnMenuEvent.
  popup.SetItem(DRAW_LATER, 0, "1 - Standard Parameters");
  popup.SetValue(0, SUB_PAGE_STANDARD);
  popup.SetItem(DRAW_LATER, 1, "2 - Delay Voices");
  popup.SetValue(1, SUB_PAGE_VOICES);
  popup.SetCount(2);
  popup.SetCursor(DRAW_LATER, mSubPage == SUB_PAGE_VOICES ? 1 : 0);
}

void cAlgorithmSelectPage::mFillAlgorithms() {
  cPanelModel& panel = *mContext.panel;
  cDRAVuserInterface& core = panel.Core();
  iPopupList& popup = panel.PopupList();
  popup.Clear(DRAW_LATER);
  const s32 current = panel.CurrentAlgorithmID();
  const PARTITION_TYPE type = panel.CurrentPartitionType();
  u32 row = 0;
  u32 cursor = 0;
  // With no algorithm loaded, a None Selected row comes first; choosing it does nothing.
  if (current == -1) {
    popup.SetItem(DRAW_LATER, row, "     None Selected");
    popup.SetValue(row++, NO_ALGORITHM_ITEM);
  }
  const u32 count = core.AlgorithmCount();
  u32 number = 0;
  // Only algorithms the partition type will run are listed and numbered, so numbers stay
  // consecutive. The cursor stays on row 0 when the current algorithm is not listed.
  for (u32 index = 0; index < count && row < POPUP_ROWS; ++index) {
    PARTITION_TYPE algorithmType;
    const char* name = nullptr;
    const s32 id = core.AlgorithmID(index, &algorithmType, &name);
    if (!core.AlgorithmWillRun(index, type)) continue;
    char text[NAME_SIZE];
    std::snprintf(text, sizeof text, "%u - %s", ++number, name == nullptr ? "" : name);
    if (id == current) cursor = row;
    popup.SetItem(DRAW_LATER, row, text);
    popup.SetValue(row++, static_cast<u32>(id));
  }
  popup.SetCount(row);
  popup.SetCursor(DRAW_LATER, cursor);
}

std::string cAlgorithmSelectPage::mSlotDescription(const SOFT_ROW_SLOT& slot) {
  cPanelModel& panel = *mContext.panel;
  DSP_UNIT_ID unit;
  u32 partition;
  // Called only from mFillSlots after a pair was found, so the pair is the current machine.
  panel.CurrentPair(&unit, &partition);
  cDRAVuserInterface& core = panel.Core();
  char name[NAME_SIZE] = "";
  const char* prefix = "";
  switch (slot.ownerClass) {
    // Empty slots read "Available"; input, output and algorithm owners get a prefix and the
    // parameter name from the core.
    case SOFT_ROW_EMPTY_OWNER:
      std::snprintf(name, sizeof name, "%s", "Available");
      break;
    case TARGET_INPUT_SHELL:
      prefix = "IN:";
      core.CurrentInputParameterName(unit, partition, slot.parameterIndex, name, sizeof name);
      break;
    case TARGET_OUTPUT_SHELL:
      prefix = "OUT:";
      core.CurrentOutputParameterName(unit, partition, slot.parameterIndex, name, sizeof name);
      break;
    case TARGET_ALGORITHM: {
      prefix = "ALG:";
      const char* found = core.CurrentAlgorithmParameterName(unit, partition, slot.parameterIndex);
      std::snprintf(name, sizeof name, "%s", found == nullptr ? "" : found);
      break;
    }
    // Other owners, including the ~0u that marks a failed read, leave name and prefix empty, so
    // the row reads as a single space.
    default:
      break;
  }
  // Example: an algorithm slot yields "ALG: " followed by the parameter name.
  return std::string(prefix) + " " + name;
}

void cAlgorithmSelectPage::mFillSlots(u32 first, u32 count, bool joystick) {
  cPanelModel& panel = *mContext.panel;
  iPopupList& popup = panel.PopupList();
  popup.Clear(DRAW_LATER);
  DSP_UNIT_ID unit;
  u32 partition;
  // Without a machine or an algorithm the menu is left empty.
  if (!panel.CurrentPair(&unit, &partition) || panel.CurrentAlgorithmID() == -1) {
    popup.SetCount(0);
    return;
  }
  for (u32 k = 0; k < count; ++k) {
    SOFT_ROW_SLOT slot{SOFT_ROW_EMPTY_OWNER, 0, 0};
    if (panel.Core().GetSoftRowData(unit, partition, first + k, &slot) != 0) {
      // A failed read becomes owner ~0u, so the row shows blank rather than the empty default.
      slot = {~0u, 0, 0};
    }
    const std::string description = mSlotDescription(slot);
    char text[2 * NAME_SIZE];
    if (joystick) {
      // Joystick rows read "1 (X) - ..." and "2 (Y) - ...".
      std::snprintf(text, sizeof text, "%u (%s) - %s", k + 1, k == 0 ? "X" : "Y",
                    description.c_str());
    } else {
      std::snprintf(text, sizeof text, "%u - %s", k + 1, description.c_str());
    }
    popup.SetItem(DRAW_LATER, k, text);
    // Values hold the absolute slot number, so joystick rows carry 8 and 9.
    popup.SetValue(k, first + k);
  }
  popup.SetCount(count);
  popup.SetCursor(DRAW_LATER, 0);
}

void cAlgorithmSelectPage::mAssign(u32 slot) {
  cPanelModel& panel = *mContext.panel;
  DSP_UNIT_ID unit;
  u32 partition;
  const PANEL_MACHINE_RECORD* record = panel.CurrentMachineRecord();
  if (record == nullptr || !panel.CurrentPair(&unit, &partition)) return;
  const bool voices = mSubPage == SUB_PAGE_VOICES;
  const PARAMETER_TYPE type = voices ? PARAMETER_TYPE_VOICE : PARAMETER_TYPE_STANDARD;
  // The parameter assigned is the one selected on the current sub-page, read from the machine
  // record.
  const u32 number = voices ? record->voiceParameter : record->standardParameter;
  u32 id = 0;
  // Nothing is written when conversion fails or the id's low byte is 0xFF.
  if (panel.Core().ConvertAlgorithmParameterID(unit, partition, type, number, &id) != 0 ||
      (id & 0xFF) == 0xFF) {
    return;
  }
  const SOFT_ROW_SLOT assignment{TARGET_ALGORITHM, 0, id};
  // Only the standard list shows V-Page marks, so it is re-marked only after the core accepts a
  // standard assignment.
  if (panel.Core().SetSoftRowSlot(unit, partition, slot, &assignment) == 0 && !voices) {
    mStandard.RemarkAssignments();
  }
}

void cAlgorithmSelectPage::mToggleMixType() {
  cPanelModel& panel = *mContext.panel;
  DSP_UNIT_ID unit;
  u32 partition;
  if (!panel.CurrentPair(&unit, &partition)) return;
  // Requests the opposite of the current global mix setting.
  const bool global = !panel.CurrentGlobalMix();
  const ERRVAL result = panel.Core().SetGlobalMix(unit, partition, global);
  if (result == 0) {
    SetStatusText(global ? "Mix: Ignore Program Setting" : "Mix: Use Program Setting");
  } else if (result == ERRVAL_AUTOMATION_ACTIVE) {
    SOFT_KEY_LABELS labels{};
    labels[OK_KEY] = "OK";
    cMessageBox& box = panel.MessageBox();
    box.Ask("Cannot Change Mix Type While Automation is Running...\n"
            "Press OK to continue using the current mix type",
            labels, std::make_unique<cCloseOnOkCallback>(box), false);
  }
}

void cAlgorithmSelectPage::OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) {
  cPanelModel& panel = *mContext.panel;
  iOptionRowSwitcher& rows = panel.OptionRows();
  const MENU_PLACE* place = FindMenu(menu);
  // On opening, the menu's list is filled, then its option label switches to the open form and its
  // status shows; the sub-page menu has no label.
  if (event == MENU_OPENED) {
    if (menu == MENU_SUB_PAGES) mFillSubPages();
    if (menu == MENU_ALGORITHMS) mFillAlgorithms();
    if (menu == MENU_VPAGE_FADERS) mFillSlots(0, VPAGE_FADER_SLOTS, false);
    if (menu == MENU_VPAGE_JOYSTICK) mFillSlots(JOYSTICK_FIRST_SLOT, JOYSTICK_SLOTS, true);
    if (place != nullptr) {
      rows.SetOptionLabel(DRAW, place->option, place->openLabel);
      SetStatusText(place->status);
    }
  } else if (event == MENU_CLOSED) {
    if (place != nullptr) rows.SetOptionLabel(DRAW, place->option, place->closedLabel);
  } else if (event == MENU_CHOSEN) {
    panel.PopupList().Close();
    // Any value other than voices returns to the standard page.
    if (menu == MENU_SUB_PAGES) mSwitchTo(value == SUB_PAGE_VOICES ? SUB_PAGE_VOICES
                                                                   : SUB_PAGE_STANDARD);
    if (menu == MENU_ALGORITHMS && value != NO_ALGORITHM_ITEM) {
      DSP_UNIT_ID unit;
      u32 partition;
      if (panel.CurrentPair(&unit, &partition)) panel.Core().LoadRawAlgorithm(unit, partition, value);
    }
    // The index checks keep rows outside the slot ranges from being assigned.
    if (menu == MENU_VPAGE_FADERS && index < VPAGE_FADER_SLOTS) mAssign(index);
    if (menu == MENU_VPAGE_JOYSTICK && index < JOYSTICK_SLOTS) mAssign(JOYSTICK_FIRST_SLOT + index);
  }
  // After any sub-page menu event the tab caret is redrawn to match the popup.
  if (menu == MENU_SUB_PAGES) mRefresh();
}

void cAlgorithmSelectPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  cPanelModel& panel = *mContext.panel;
  iOptionRowSwitcher& rows = panel.OptionRows();
  switch (event) {
    case OPTIONS_ACTIVATED:
      // Activating closes any popup and puts every option label in its closed form, drawn later.
      panel.PopupList().Close();
      for (const MENU_PLACE& place : MENUS) {
        rows.SetOptionLabel(DRAW_LATER, place.option, place.closedLabel);
      }
      rows.SetOptionLabel(DRAW_LATER, OPTION_MIX_TYPE, "MIX TYPE");
      SetStatusText("Algorithm Options Enabled");
      break;
    case OPTIONS_DEACTIVATED:
      panel.PopupList().Close();
      SetStatusText("Algorithm Options Disabled");
      break;
    case OPTIONS_CHOSEN:
      if (const MENU_PLACE* place = MenuOfOption(index)) {
        panel.PopupList().Open(place->menu, this, place->x);
      } else if (index == OPTION_MIX_TYPE) {
        mToggleMixType();
      }
      break;
    default:
      break;
  }
}

// The algorithm and V-Page menus list what the current machine can run and holds. One that
// shows while the machine, its partitioning or its algorithm changes is filled again: at
// link-up the page can open before the first machine's selection has been handled, and the
// list filled then knows no machine type and offers no algorithm.
void cAlgorithmSelectPage::mRefillShownMenu() {
  iPopupList& popup = mContext.panel->PopupList();
  switch (popup.MenuShown()) {
    case MENU_ALGORITHMS:
      mFillAlgorithms();
      break;
    case MENU_VPAGE_FADERS:
      mFillSlots(0, VPAGE_FADER_SLOTS, false);
      break;
    case MENU_VPAGE_JOYSTICK:
      mFillSlots(JOYSTICK_FIRST_SLOT, JOYSTICK_SLOTS, true);
      break;
    default:
      return;
  }
  popup.Redraw();
}

void cAlgorithmSelectPage::mPassToBoth(const cAsyncMsg& message) {
  mStandard.OnSignal(message);
  mVoices.OnSignal(message);
}

void cAlgorithmSelectPage::OnSignal(const cAsyncMsg& message) {
  cPanelModel& panel = *mContext.panel;
  switch (message.Type()) {
    // Every machine forgets its sub-page. While inactive the page only resets to standard and
    // passes nothing on.
    case ASYNC_CONFIGURATION_CHANGE:
      mForgetAll();
      if (!mActive) {
        mSubPage = SUB_PAGE_STANDARD;
        return;
      }
      mRefresh();
      mRefillShownMenu();
      mPassToBoth(message);
      return;
    case ASYNC_PROGRAM_CHANGE: {
      const auto& change = static_cast<const cAsyncProgramChangeMsg&>(message);
      const bool load = change.mode == PROGRAM_CHANGE_LOAD;
      if (!mActive) {
        // While inactive, a load only records for that machine the sub-page its new algorithm
        // calls for.
        if (load) mChooseByAlgorithm(change.unit, change.partition);
        return;
      }
      // Non-load changes, and loads with third set, reach both sub-pages unchanged.
      if (!load || change.third) {
        mPassToBoth(message);
        return;
      }
      DSP_UNIT_ID unit;
      u32 partition;
      // After a load the page switches to its algorithm's sub-page. The signal goes to the
      // sub-page only when no switch happened, since a switch already activated the new page.
      const ALGORITHM_SUB_PAGE before = mSubPage;
      if (panel.CurrentPair(&unit, &partition)) {
        mSwitchTo(SubPageOfAlgorithm(panel.Core().CurrentAlgorithmID(unit, partition)));
      }
      mRefresh();
      mRefillShownMenu();
      if (mSubPage == before) mPage(mSubPage).OnSignal(message);
      return;
    }
    case ASYNC_LINK_STATE:
      // Link up while inactive sets every machine's sub-page from its algorithm; only an active
      // page passes the signal on.
      if (!mActive && static_cast<const cAsyncValueMsg&>(message).value != 0) {
        for (u32 unit = 0; unit < PANEL_UNITS; ++unit) {
          for (u32 partition = 0; partition < PANEL_MACHINES_PER_UNIT; ++partition) {
            mChooseByAlgorithm(static_cast<DSP_UNIT_ID>(unit), partition);
          }
        }
      }
      if (mActive) mPassToBoth(message);
      return;
    case ASYNC_MACHINE_CHANGE: {
      if (!mActive) return;
      const s32 previous = panel.PreviousMachine();
      // The previous machine must be in range. Its remembered sub-page applies only when the
      // current algorithm differs from the previous machine's, since machines sharing an algorithm
      // already share a sub-page.
      if (previous >= 0 && static_cast<u32>(previous) < panel.MachineCount()) {
        const PANEL_MACHINE before = panel.Machine(static_cast<u32>(previous));
        const PANEL_MACHINE_RECORD* record = panel.CurrentMachineRecord();
        if (record != nullptr &&
            panel.Core().CurrentAlgorithmID(before.unit, before.partition) !=
                panel.CurrentAlgorithmID()) {
          mSwitchTo(static_cast<ALGORITHM_SUB_PAGE>(record->algorithmSubPage));
        }
      }
      mRefresh();
      mRefillShownMenu();
      mPassToBoth(message);
      return;
    }
    default:
      // All other signals reach both sub-pages, and only while the page is active.
      if (mActive) mPassToBoth(message);
      return;
  }
}
