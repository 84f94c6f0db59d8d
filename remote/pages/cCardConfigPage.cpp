/*
 * Runs the DSP-card configuration page for the unit named in its kind: a configuration browser,
 * input and output routing lists, a card panel and a cancel soft key. Highlighting a configuration
 * previews its stored routing on the lists and the panel; choosing one records it in mPending and
 * starts the load timer, and when the timer expires mSettle loads it through the core or shows the
 * preview. mUpdateCancel recomputes the cancel key after each change of focus, highlight or
 * pending choice. The page registers for the option rows only while it is active, and their
 * choices move the focus between the three lists.
 */
#include "remote/pages/cCardConfigPage.h"

#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <memory>

namespace {

constexpr u32 BROWSER_ELEMENT = 0;
constexpr u32 INPUTS_ELEMENT = 1;
constexpr u32 OUTPUTS_ELEMENT = 2;
constexpr u32 EVENT_PREVIEW = 1;
constexpr u32 EVENT_CHOSEN = 2;
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 OPTION_COUNT = 3;
constexpr const char* OPTION_LABELS[OPTION_COUNT] = {"CONFIGS", "INPUTS", "OUTPUTS"};

}  // namespace

cCardConfigPage::cCardConfigPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex,
                                 const CARD_CONFIG_KIND& kind)
    : cRemotePage(context, pageIndex),
      mKind(kind),
      mBrowser(context.sender, kind.browser, *context.panel, kind.unit, this, BROWSER_ELEMENT),
      mInputs(context.sender, kind.inputRouting, *context.panel, kind.unit, this, INPUTS_ELEMENT),
      mOutputs(context.sender, kind.outputRouting, *context.panel, kind.unit, this,
               OUTPUTS_ELEMENT),
      mLoadTimer(context.sender, kind.loadTimer),
      mCardPanel(context.sender, kind.cardPanel, *context.panel, kind.unit),
      mCancel(context.sender) {
  // Arrow moves between elements follow these links; the browser links only to the inputs, and the
  // two routing lists link to each other and back to the browser.
  mBrowser.SetNeighbours(&mInputs, &mInputs, nullptr, nullptr);
  mInputs.SetNeighbours(&mBrowser, &mBrowser, &mOutputs, &mOutputs);
  mOutputs.SetNeighbours(&mBrowser, &mBrowser, &mInputs, &mInputs);
}

void cCardConfigPage::Create() {
  mActive = false;
  mPending = CONFIG_NOT_PENDING;
  mCancelAvailable = false;
  mBrowser.Create();
  mInputs.Create();
  mInputs.SetCaption(DRAW_LATER, mKind.inputTitle);
  mCardPanel.Create();
  mOutputs.Create();
  mOutputs.SetCaption(DRAW_LATER, mKind.outputTitle);
  // The outputs list is told whether the system has more than one DSP unit.
  mOutputs.SetSeveralCards(DRAW_LATER, mContext.panel->Core().UnitCount() > 1);
  mLoadTimer.Create();
  mCancel.Reset();
  SetInitialFocus(&mBrowser);
}

void cCardConfigPage::Activate() {
  mActive = true;
  SelectTab();
  mBrowser.Fill(false);
  mShowCurrent();
  mBrowser.Show(true);
  mInputs.Show(true);
  mCardPanel.Show(true);
  mOutputs.Show(true);
  mUpdateCancel();
  mContext.panel->OptionRows().SetOptionsListener(this);
  mCancel.Show(true);
}

// A choice the timer has not loaded yet goes with the page.
void cCardConfigPage::Deactivate() {
  mLoadTimer.Stop();
  mPending = CONFIG_NOT_PENDING;
  mActive = false;
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
  mBrowser.Show(false);
  mInputs.Show(false);
  mCardPanel.Show(false);
  mOutputs.Show(false);
  mCancel.Show(false);
}

// A system of one DSP unit has the one card page: "Configure System".
void cCardConfigPage::Selected() {
  SetStatusText(mContext.panel->Core().UnitCount() == 1 ? mKind.statusAlone : mKind.status);
}

// The unit's routing and its configuration on the panel; without a current configuration
// the highlighted one is previewed.
void cCardConfigPage::mShowCurrent() {
  const u16 current = mBrowser.CurrentIndex();
  if (current != CONFIG_NONE) {
    mInputs.Refresh(DRAW);
    // Configurations are numbered from 1 on the panel, and the state is 1 at double speed, 0
    // otherwise.
    mCardPanel.ShowConfiguration(static_cast<u8>(current + 1),
                                 mContext.panel->Core().CurrentDoubleSpeed() ? 1 : 0);
    mOutputs.Refresh(DRAW);
  } else if (mBrowser.PreviewIndex() != CONFIG_NONE) {
    mPreview(mBrowser.PreviewIndex() + 1u);
  }
}

// Configuration `number` (from 1): its stored routing, and the panel marked when the
// configuration is not available.
void cCardConfigPage::mPreview(u32 number) {
  mInputs.ShowStored(number);
  mOutputs.ShowStored(number);
  const u8 speed = mContext.panel->Core().CurrentDoubleSpeed() ? 1 : 0;
  // The state adds 2 for a configuration that is not available: double speed and unavailable gives
  // 3.
  const u8 state = static_cast<u8>(speed + (mBrowser.Available(number - 1) ? 0 : 2));
  mCardPanel.ShowConfiguration(static_cast<u8>(number), state);
}

void cCardConfigPage::mSettle(bool showCurrent) {
  mLoadTimer.Stop();
  const u16 highlighted = mBrowser.PreviewIndex();
  const s32 pending = mPending;
  // The pending choice is taken and cleared before any load, so a later expiry cannot load it
  // twice.
  mPending = CONFIG_NOT_PENDING;
  if (highlighted == CONFIG_NONE) {
    // Back on the current configuration: a choice not loaded yet is dropped with the timer.
    if (showCurrent) {
      mShowCurrent();
    } else if (pending != CONFIG_NOT_PENDING) {
      // From the timer, a pending choice is still loaded even when the highlight is back on the
      // current configuration.
      mLoad(static_cast<PARTITION_GROUP>(pending));
    }
    return;
  }
  if (pending != CONFIG_NOT_PENDING) {
    mLoad(static_cast<PARTITION_GROUP>(pending));
  } else {
    mPreview(highlighted + 1u);
  }
}

void cCardConfigPage::mLoad(PARTITION_GROUP group) {
  const ERRVAL result = mContext.panel->Core().PartitionUnit(mKind.unit, group);
  // 0 starts the load; with automation running or the configuration already loaded, the preview is
  // cancelled and the current configuration is shown again.
  if (result == 0) {
    SetStatusText("Loading Configuration...");
  } else if (result == ERRVAL_AUTOMATION_ACTIVE) {
    cMessageBox& box = mContext.panel->MessageBox();
    box.Ask("Cannot Load a New Configuration While Running Automation...\nPress OK to continue "
            "using the current configuration",
            {nullptr, nullptr, nullptr, "OK"}, std::make_unique<cCloseOnOkCallback>(box), false);
    mCancelPreview(false);
  } else if (result == ERRVAL_ALREADY_PARTITIONED) {
    SetStatusText("Configuration Already Loaded");
    mCancelPreview(false);
  }
}

void cCardConfigPage::mCancelPreview(bool status) {
  mBrowser.CancelPreview(status);
  mShowCurrent();
  mUpdateCancel();
}

void cCardConfigPage::mUserCancel() {
  // Cancel does nothing unless the cancel key is available.
  if (!mCancelAvailable) return;
  mLoadTimer.Stop();
  mPending = CONFIG_NOT_PENDING;
  mCancelPreview(true);
}

// Available with a highlighted configuration, the focus on the browser and a current
// configuration, unless a choice waits; a waiting choice leaves it as it is.
void cCardConfigPage::mUpdateCancel() {
  // The previous value is the starting point, so a choice still waiting keeps whatever
  // availability it had.
  bool available = mCancelAvailable;
  if (mBrowser.PreviewIndex() == CONFIG_NONE || mFocused != &mBrowser ||
      mBrowser.CurrentIndex() == CONFIG_NONE) {
    available = false;
  } else if (mPending == CONFIG_NOT_PENDING) {
    available = true;
  }
  mCancelAvailable = available;
  mCancel.SetAvailable(mActive, available);
}

u32 cCardConfigPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  u32 moved = 0;
  // Without a current configuration the keys do not move the focus; Left and Right only set a
  // status text.
  if (mBrowser.CurrentIndex() == CONFIG_NONE) {
    if (pressed && (key == KEY_LEFT || key == KEY_RIGHT)) SetStatusText("No Configuration Selected");
  } else if (pressed) {
    switch (key) {
      case KEY_UP: moved = ArrowUp(); break;
      case KEY_DOWN: moved = ArrowDown(); break;
      case KEY_LEFT:
        mUserCancel();
        moved = ArrowLeft();
        break;
      case KEY_RIGHT:
        mUserCancel();
        moved = ArrowRight();
        break;
      case KEY_SOFT_CANCEL: mUserCancel(); break;
      default: break;
    }
    // Cancel availability depends on the focus, so it is recomputed after every move.
    if (moved != 0) mUpdateCancel();
  }
  // The focused element still gets the key, with moved telling it whether the focus changed.
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, moved);
}

void cCardConfigPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (mLoadTimer.IsExpiry(record)) mSettle(false);
}

// Only the shown page follows the core; a hidden one catches up when it is activated.
void cCardConfigPage::OnSignal(const cAsyncMsg& message) {
  const ASYNC_MSG_TYPE type = message.Type();
  // The focus returns to the browser even while the page is hidden.
  if (type == ASYNC_CONFIGURATION_CHANGE) MoveFocus(&mBrowser, FOCUS_INITIAL);
  if (!mActive) return;
  if (type == ASYNC_CONFIGURATION_CHANGE || type == ASYNC_WORDCLOCK_SOURCE ||
      type == ASYNC_SAMPLE_RATE || type == ASYNC_DOUBLE_SPEED) {
    mBrowser.Fill(true);
    mShowCurrent();
  }
  mUpdateCancel();
  mInputs.OnSignal(message);
  mOutputs.OnSignal(message);
}

u32 cCardConfigPage::OnElementEvent(u32 element, u32 event, u32 value, u32 extra) {
  if (element != BROWSER_ELEMENT) return 0;
  if (event == EVENT_CHOSEN) {
    // The value is the chosen configuration group; loading waits for the timer.
    mPending = static_cast<s32>(value);
    mLoadTimer.Start();
    mUpdateCancel();
    return 1;
  }
  if (event == EVENT_PREVIEW) {
    // A nonzero extra restarts the timer; zero settles at once and shows the current
    // configuration.
    if (extra != 0) {
      mLoadTimer.Start();
      mUpdateCancel();
    } else {
      mSettle(true);
    }
    return 1;
  }
  return 0;
}

void cCardConfigPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  if (event == OPTIONS_ACTIVATED) {
    // The labels go to the option columns in the order of the targets below.
    for (u8 column = 0; column < OPTION_COUNT; ++column) {
      mContext.panel->OptionRows().SetOptionLabel(DRAW_LATER, column, OPTION_LABELS[column]);
    }
    SetStatusText("Configuration Options Enabled");
  } else if (event == OPTIONS_DEACTIVATED) {
    SetStatusText("Configuration Options Disabled");
  } else if (event == OPTIONS_CHOSEN && index < OPTION_COUNT &&
             mBrowser.CurrentIndex() != CONFIG_NONE) {
    // Choosing an option first cancels any preview, then focuses the browser, inputs or outputs by
    // its index.
    mUserCancel();
    cRemoteElement* const targets[OPTION_COUNT] = {&mBrowser, &mInputs, &mOutputs};
    MoveFocus(targets[index], FOCUS_INITIAL);
    mUpdateCancel();
  }
}
