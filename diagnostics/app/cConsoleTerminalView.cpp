/*
 * Write feeds the console text and marks the view dirty. The constructor registers the view on the
 * UI loop with a polling timer, and the destructor unregisters it. Each tick drains the keyboard
 * into HandleKey, which sends a key to the menu bar, the active form or the key table, and then
 * redraws once if anything changed. Redraw wraps the text at the screen's width, shows the window
 * that the scroll offset selects above the status row, and lays the form and menu runs over it.
 */
#include "diagnostics/app/cConsoleTerminalView.h"

#include "diagnostics/app/ConsoleViewLines.h"
#include "diagnostics/app/DiagKeyMap.h"
#include "diagnostics/app/TerminalKeys.h"
#include "diagnostics/engine/cDiagConsole.h"
#include "platform/ui/FormKeys.h"
#include "platform/ui/FormScreen.h"

#include <algorithm>

namespace {

// At least one column, so wrapping is never asked for zero width.
std::size_t Width(const iTerminalScreen& terminal) { return static_cast<std::size_t>(std::max(1, terminal.Columns())); }

}  // namespace

cConsoleTerminalView::cConsoleTerminalView(cUiLoop& loop, iTerminalScreen& terminal) : mLoop(loop), mTerminal(terminal) {
  mLoop.AddTarget(DIAG_TERMINAL_VIEW_TARGET, this);
  // The timer belongs to this view's target; OnUiTimer ignores any other timer id.
  mLoop.SetTimer(DIAG_TERMINAL_VIEW_TARGET, DIAG_KEY_POLL_TIMER, DIAG_KEY_POLL_MS);
}

cConsoleTerminalView::~cConsoleTerminalView() { mLoop.RemoveTarget(DIAG_TERMINAL_VIEW_TARGET); }

void cConsoleTerminalView::Write(const std::string& text) {
  mDocument.Write(text);
  mScrollUp = 0;  // every change scrolls to the end
  mDirty = true;
}

void cConsoleTerminalView::SetForms(cFormDesk* desk, cMenuBar* menu, u32 statusCommand) {
  mDesk = desk;
  mMenu = menu;
  mStatusCommand = statusCommand;
  if (mDesk != nullptr) mDesk->onChange = [this] { mDirty = true; };
}

void cConsoleTerminalView::ShowMessage(const std::string& line) {
  mStatus = line;
  mDirty = true;
}

void cConsoleTerminalView::OnUiTimer(u32 timerId) {
  if (timerId != DIAG_KEY_POLL_TIMER) return;
  TerminalKey key = TerminalKey::Other;
  unsigned char character = 0;
  while (mTerminal.ReadKey(&key, &character)) HandleKey(key, character);
  if (mDirty) Redraw();
}

void cConsoleTerminalView::HandleKey(TerminalKey key, unsigned char character) {
  mDirty = true;
  // The menu takes F10 and, while it is open, every key, before any form sees them; F10 with the
  // bar closed only opens the bar.
  if (mMenu != nullptr && (key == TerminalKey::Menu || mMenu->IsOpen())) {
    if (key == TerminalKey::Menu && !mMenu->IsOpen()) {
      mMenu->OpenBar();
    } else {
      mMenu->HandleKey(key, character);  // a chosen item may run a modal form
    }
    return;
  }
  if (mDesk != nullptr && mDesk->Active() != nullptr) {
    HandleFormKey(*mDesk->Active(), key, character);
    return;
  }
  // With no menu or form taking it, the key goes through the virtual key and the console's key
  // table.
  const TERMINAL_VIRTUAL_KEY virtualKey = VirtualKeyFromTerminal(key, character);
  if (mSettings != nullptr && mSettings->showKeyData != 0) {
    std::string text = DiagKeyDataText(virtualKey.virtualKey, OriginalKeyFlags(virtualKey.virtualKey));
    text.pop_back();  // the line feed
    mStatus = text;
  }
  const DIAG_KEY_RESULT result = MapDiagKey(virtualKey.virtualKey, virtualKey.shift);
  // A page is the screen's rows less the status row, never below 1: 25 rows give 24.
  const std::size_t page = static_cast<std::size_t>(std::max(1, mTerminal.Rows() - 1));
  switch (result.action) {
    case DiagKeyAction::Type:
      // A typed character is posted to the console's target rather than written into the document
      // here.
      mLoop.Post(DIAG_VIEW_TARGET, DIAG_VIEW_CHAR, static_cast<unsigned char>(result.character));
      break;
    case DiagKeyAction::ScrollPageUp: mScrollUp += page; break;
    // Clamped so the unsigned offset cannot wrap below zero.
    case DiagKeyAction::ScrollPageDown: mScrollUp -= std::min(mScrollUp, page); break;
    // Set to the count of all rows; Redraw clamps it so the first row shows at the top.
    case DiagKeyAction::ScrollTop: mScrollUp = ConsoleViewRows(mDocument.Text(), Width(mTerminal)).size(); break;
    case DiagKeyAction::ScrollBottom: mScrollUp = 0; break;
    case DiagKeyAction::ScrollLineUp: ++mScrollUp; break;
    case DiagKeyAction::ScrollLineDown: mScrollUp -= std::min<std::size_t>(mScrollUp, 1); break;
    // Lines wrap at the screen's width: nothing lies beside the screen to scroll to.
    case DiagKeyAction::ScrollLeft:
    case DiagKeyAction::ScrollRight:
    case DiagKeyAction::Shift:
    case DiagKeyAction::None: break;
  }
}

void cConsoleTerminalView::Redraw() {
  mDirty = false;
  const std::vector<std::string> all = ConsoleViewRows(mDocument.Text(), Width(mTerminal));
  const std::size_t height = static_cast<std::size_t>(std::max(1, mTerminal.Rows() - 1));
  // The offset is limited so the window never runs above the first row: 100 rows with a height of
  // 24 allow at most 76.
  mScrollUp = std::min(mScrollUp, all.size() > height ? all.size() - height : 0);
  const std::size_t end = all.size() - mScrollUp;
  // With 100 rows, an offset of 10 and a height of 24, end is 90 and begin is 66.
  const std::size_t begin = end > height ? end - height : 0;
  const std::vector<std::string> rows(all.begin() + static_cast<std::ptrdiff_t>(begin),
                                      all.begin() + static_cast<std::ptrdiff_t>(end));
  std::vector<SCREEN_RUN> overlay;
  // Forms are laid out in the same height as the text, the row above the status line.
  if (mDesk != nullptr) overlay = DeskScreenRuns(*mDesk, mTerminal.Rows() - 1, mTerminal.Columns());
  if (mMenu != nullptr && mMenu->IsOpen()) {
    const std::vector<SCREEN_RUN> runs = MenuScreenRuns(*mMenu, mTerminal.Columns());
    overlay.insert(overlay.end(), runs.begin(), runs.end());
  }
  // The status line shows when there is no menu bar, or when the status command is checked in it.
  const bool statusShown = mMenu == nullptr || mMenu->Checked(mStatusCommand);
  mTerminal.Draw(rows, statusShown ? mStatus : std::string(), overlay);
}
