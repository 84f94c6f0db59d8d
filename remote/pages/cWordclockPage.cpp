/*
 * Lets the user pick the word clock source and sample rate and sends them to the core after a
 * delay, plus six option soft keys that send fixed combinations at once. A change on either
 * element only redraws the elements and starts the apply timer. mApply runs when the timer expires
 * or when the page is left with the timer still running, and it turns the rate choice into a
 * source and double-speed flag for mSend. If the core answers that automation is running, mSend
 * shows a message box and redraws from the core's values. Core signals redraw the elements only
 * while the page is active.
 */
#include "remote/pages/cWordclockPage.h"

#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <memory>

namespace {

// Element ids, given to the two elements' constructors and compared in OnElementEvent.
constexpr u32 SOURCE_ELEMENT = 0;
constexpr u32 RATE_ELEMENT = 1;
// Passed as the first argument of SetOptionLabel for each of the six labels.
constexpr u32 DRAW_LATER = 0;

// One option soft key: its label and the source and double-speed flag sent when it is chosen.
struct WORDCLOCK_OPTION {
  const char* label;
  WORD_CLOCK_SOURCE source;
  bool doubleSpeed;
};

// Indexed by option column 0..5, so OnOptionsEvent refuses any index of 6 or more. These are sent
// as they stand through mSend and never go through the rate mapping in mApply.
constexpr WORDCLOCK_OPTION OPTIONS[] = {
    {"48K INT", WORD_CLOCK_INTERNAL_48K, false}, {"48K AES", WORD_CLOCK_AES_CARD_1, false},
    {"48K BNC", WORD_CLOCK_EXTERNAL, false},     {"96K INT", WORD_CLOCK_INTERNAL_48K, true},
    {"96K AES", WORD_CLOCK_AES_CARD_1, true},    {"96K BNC", WORD_CLOCK_EXTERNAL, true},
};

}  // namespace

cWordclockPage::cWordclockPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex)
    : cRemotePage(context, pageIndex),
      mSource(context.sender, this, SOURCE_ELEMENT),
      mRate(context.sender, this, RATE_ELEMENT),
      mApplyTimer(context.sender, TIMER_WORD_CLOCK_APPLY) {
  // Links the two elements to each other so focus can pass between them; the other neighbour slots
  // stay empty.
  mSource.SetNeighbours(nullptr, &mRate, nullptr, nullptr);
  mRate.SetNeighbours(&mSource, nullptr, nullptr, nullptr);
}

void cWordclockPage::Create() {
  // Cleared here so that signals arriving between Create and Activate are ignored.
  mActive = false;
  mSource.Create();
  mRate.Create();
  mApplyTimer.Create();
  SetInitialFocus(&mSource);
}

void cWordclockPage::Activate() {
  mActive = true;
  SelectTab();
  // Elements are filled from the core before they are shown.
  Refresh();
  mSource.Show(true);
  mRate.Show(true);
  // The page is the options listener only while shown; Deactivate removes it.
  mContext.panel->OptionRows().SetOptionsListener(this);
}

void cWordclockPage::Deactivate() {
  // A change still waiting on the timer is sent before leaving, and mApply stops the timer so it
  // cannot fire afterwards.
  if (mApplyTimer.IsRunning()) mApply();
  mActive = false;
  mSource.Show(false);
  mRate.Show(false);
  mContext.panel->OptionRows().SetOptionsListener(nullptr);
}

u32 cWordclockPage::DrawTab() {
  SetTabLabel("WORDCLK");
  return 0;
}

u32 cWordclockPage::ClearTab() {
  SetTabLabel("");
  return 0;
}

// What the core holds, without starting the apply timer.
void cWordclockPage::Refresh() {
  cDRAVuserInterface& core = mContext.panel->Core();
  const WORD_CLOCK_SOURCE source = core.CurrentWordclockSource();
  mSource.ShowSource(source);
  // The rate element is given the source as well, because the rate choices depend on it.
  mRate.ShowRate(source, core.CurrentSampleRate(), core.CurrentDoubleSpeed());
}

u32 cWordclockPage::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) {
  // Left and right presses go to the page's arrow handling first, and the key is still passed on
  // to the focused element. With no focus, 0 is returned.
  if (record.data[2] == KEY_PRESSED && record.data[1] == KEY_LEFT) ArrowLeft();
  if (record.data[2] == KEY_PRESSED && record.data[1] == KEY_RIGHT) ArrowRight();
  return mFocused == nullptr ? 0 : mFocused->OnKey(record, handled, switched, 0);
}

void cWordclockPage::OnTimer(const LINK_RECEIVED_RECORD& record) {
  if (mApplyTimer.IsExpiry(record)) mApply();
}

void cWordclockPage::OnSignal(const cAsyncMsg& message) {
  // Nothing is redrawn while inactive; the next Activate calls Refresh anyway.
  if (!mActive) return;
  switch (message.Type()) {
    case ASYNC_WORDCLOCK_SOURCE:
    case ASYNC_SAMPLE_RATE:
    case ASYNC_DOUBLE_SPEED:
      Refresh();
      break;
    default:
      break;
  }
}

u32 cWordclockPage::OnElementEvent(u32 element, u32 event, u32, u32) {
  // Events other than 1 are reported as not handled.
  if (event != 1) return 0;
  if (element == SOURCE_ELEMENT) {
    cDRAVuserInterface& core = mContext.panel->Core();
    // A new source redraws the rate element for that source, using the core's current rate and
    // double speed; nothing is sent yet.
    mRate.ShowRate(mSource.Source(), core.CurrentSampleRate(), core.CurrentDoubleSpeed());
  }
  if (element == SOURCE_ELEMENT || element == RATE_ELEMENT) {
    // The send waits for the timer (or for Deactivate); the event is reported as handled.
    mApplyTimer.Start();
    return 1;
  }
  return 0;
}

// A source the page does not list (the second AES card) is sent as it is, with the family.
void cWordclockPage::mApply() {
  mApplyTimer.Stop();
  const WORD_CLOCK_SOURCE source = mSource.Source();
  const u16 rate = mRate.Choice();
  // Internal sources: an even choice sends 44.1K and an odd one 48K, and choices 2 and 3 set
  // double speed. For example choice 3 sends WORD_CLOCK_INTERNAL_48K with double speed, and choice
  // 0 sends 44K1 without it.
  if (source == WORD_CLOCK_INTERNAL_44K1 || source == WORD_CLOCK_INTERNAL_48K) {
    mSend(rate % 2 == 0 ? WORD_CLOCK_INTERNAL_44K1 : WORD_CLOCK_INTERNAL_48K, rate >= 2 && rate <= 3);
  } else {
    // Any other source is kept, and only choice 1 sets double speed.
    mSend(source, rate == 1);
  }
}

void cWordclockPage::mSend(WORD_CLOCK_SOURCE source, bool doubleSpeed) {
  // Every result other than ERRVAL_AUTOMATION_ACTIVE ends here without a message, including other
  // errors.
  if (mContext.panel->Core().SetWordclockSource(source, doubleSpeed) != ERRVAL_AUTOMATION_ACTIVE) {
    return;
  }
  cMessageBox& box = mContext.panel->MessageBox();
  // The only key label is OK, in the fourth soft-key slot; the callback is given the box.
  box.Ask("Cannot Change Wordclock to Selected Rate While Automation is Running...\nPress OK to "
          "continue using the current wordclock rate",
          {nullptr, nullptr, nullptr, "OK"}, std::make_unique<cCloseOnOkCallback>(box), false);
  // Puts the elements back to what the core still holds, since the requested change was refused.
  Refresh();
}

void cWordclockPage::OnOptionsEvent(u32, u32 event, u32 index, u32) {
  if (event == OPTIONS_ACTIVATED) {
    // The labels are written on activation for all six columns.
    for (u8 column = 0; column < 6; ++column) {
      mContext.panel->OptionRows().SetOptionLabel(DRAW_LATER, column, OPTIONS[column].label);
    }
    SetStatusText("Wordclock Options Enabled");
  } else if (event == OPTIONS_DEACTIVATED) {
    SetStatusText("Wordclock Options Disabled");
  } else if (event == OPTIONS_CHOSEN && index < 6) {
    // An option is sent at once, without going through the apply timer.
    mSend(OPTIONS[index].source, OPTIONS[index].doubleSpeed);
  }
}
