/*
 * Runs the V-PAGE setup page, made of a grid element that holds focus and the shared V-page
 * display from the UI context. Activation fills the grid and redraws the V-page under the tab
 * label, and deactivation hides the grid and clears the V-page. Each remote key is handled here
 * first for status text, joystick lock and fine adjust, and is then always passed to the focused
 * element. Signals and ticks reach the V-page only while the page is active.
 */
#include "remote/pages/cVPageSetupPage.h"

#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/ui/cVPage.h"
#include "remote/widgets/cJoystickElement.h"

#include <cstdio>

namespace {

const char* const TAB = "V-PAGE";

}  // namespace

cVPageSetupPage::cVPageSetupPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex), mGrid(context.sender, *context.panel, this) {}

void cVPageSetupPage::Create() {
  mActive = false;
  mGrid.Create();
  // The grid receives keys through mFocused.
  SetInitialFocus(&mGrid);
}

void cVPageSetupPage::Activate() {
  mActive = true;
  SelectTab();
  // Fill reads every slot from the core and draws the stored cursor.
  mGrid.Fill();
  mContext.vpage->Redraw(TAB);
  mGrid.Show(true);
}

void cVPageSetupPage::Deactivate() {
  mActive = false;
  mGrid.Show(false);
  mContext.vpage->Clear();
}

u32 cVPageSetupPage::DrawTab() {
  SetTabLabel(TAB);
  return 0;
}

u32 cVPageSetupPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

void cVPageSetupPage::Selected() { SetStatusText("Program V-PAGE"); }

// The status line names a slot's assignment, or asks for one.
void cVPageSetupPage::mNameSlot(u32 slot) {
  const SOFT_ROW_SLOT assignment = mGrid.Assignment(slot);
  char text[96];
  const std::string name = mGrid.ParameterName(assignment);
  // Slot 8 is axis X and any other joystick slot is Y. An unassigned slot 2 reads "Program Fader
  // 3".
  const char* axis = slot == 8 ? "X" : "Y";
  if (assignment.ownerClass == SOFT_ROW_EMPTY_OWNER) {
    if (slot < VPAGE_FADERS) {
      std::snprintf(text, sizeof text, "Program Fader %u", slot + 1);
    } else {
      std::snprintf(text, sizeof text, "Program Joystick %s Axis", axis);
    }
  } else if (slot < VPAGE_FADERS) {
    std::snprintf(text, sizeof text, "Fader %u Parameter: %s", slot + 1, name.c_str());
  } else {
    std::snprintf(text, sizeof text, "Joystick %s Parameter: %s", axis, name.c_str());
  }
  SetStatusText(text);
}

u32 cVPageSetupPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  if (record.data[0] == REMOTE_KEY) {
    if (pressed && key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
      // Digits 1 to 9 name slots 0 to 8 and digit 0 names slot 9; the grid also selects the slot
      // when the key reaches it below.
      mNameSlot(key == KEY_DIGIT_0 ? 9 : key - KEY_DIGIT_1);
    } else if (pressed && ArrowKey(key)) {
      // moved within or out of the grid
    } else if (pressed && key == KEY_JOYSTICK_LOCK) {
      mContext.joystick->ToggleLock();
    } else if (!pressed && key == KEY_FINE_ADJUST) {
      // Fine adjust toggles on release, not on press.
      mContext.vpage->ToggleFine();
    } else if (pressed && IsFaderTouch(key)) {
      const u32 fader = key - KEY_FADER_TOUCH_FIRST;
      ParameterAttachmentStructure& slot = mContext.panel->Record(fader);
      // A held attachment shows its parameter; otherwise the fader prompt is shown.
      if (IsAttachmentHeld(slot)) {
        mContext.panel->StatusLine().ShowParameter(slot);
      } else {
        char text[32];
        std::snprintf(text, sizeof text, "Program Fader %u", fader + 1);
        SetStatusText(text);
      }
    }
  }
  // Every key, handled above or not, goes on to the focused element with moved 0, and that
  // element's answer becomes the page's.
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, 0);
}

void cVPageSetupPage::OnSignal(const cAsyncMsg& message) {
  // Signals are ignored while the page is hidden; Activate refills the grid in any case.
  if (!mActive) return;
  switch (message.Type()) {
    case ASYNC_CONFIGURATION_CHANGE:
    case ASYNC_PROGRAM_CHANGE:
    case ASYNC_SOFT_ROW_CHANGE:
    case ASYNC_MACHINE_CHANGE:
      // The V-page sees the change before the grid rereads the core.
      mContext.vpage->PageSignal(message);
      mGrid.Fill();
      break;
    default:
      break;
  }
}

u32 cVPageSetupPage::OnTick() {
  // The V-page is ticked only while the page is active, and 0 is always returned.
  if (mActive) mContext.vpage->Tick(true);
  return 0;
}

u32 cVPageSetupPage::OnFader(const LINK_RECEIVED_RECORD& record) {
  // Returns 1 when the V-page's Fader returns 0.
  return mContext.vpage->Fader(record) == 0 ? 1 : 0;
}
