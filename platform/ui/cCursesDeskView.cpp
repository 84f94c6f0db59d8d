/*
 * Joins a form desk to the curses terminal. A poll timer on the loop feeds pending keys to the top
 * form, and desk changes or messages mark the screen dirty. The screen is redrawn only when dirty,
 * and the loop quits once no window is open.
 */
#include "platform/ui/cCursesDeskView.h"

#include "platform/ui/FormKeys.h"
#include "platform/ui/FormScreen.h"

cCursesDeskView::cCursesDeskView(cUiLoop& loop, cFormDesk& desk, cCursesTerminal& terminal)
    : mLoop(loop), mDesk(desk), mTerminal(terminal) {
  mLoop.AddTarget(CURSES_DESK_TARGET, this);
  mLoop.SetTimer(CURSES_DESK_TARGET, CURSES_DESK_POLL_TIMER, CURSES_DESK_POLL_MS);
  mDesk.onChange = [this] { mDirty = true; };
  mDesk.SetMessageSink([this](const std::string& line) {
    mStatus = line;
    mDirty = true;
  });
}

cCursesDeskView::~cCursesDeskView() {
  // Both callbacks capture this, so they are cleared before the view goes away.
  mDesk.onChange = nullptr;
  mDesk.SetMessageSink(nullptr);
  mLoop.RemoveTarget(CURSES_DESK_TARGET);
}

void cCursesDeskView::OnUiTimer(u32 timerId) {
  if (timerId != CURSES_DESK_POLL_TIMER) return;
  TerminalKey key = TerminalKey::Other;
  unsigned char character = 0;
  while (mDesk.Active() != nullptr && mTerminal.ReadKey(&key, &character)) {
    HandleFormKey(*mDesk.Active(), key, character);
    mDirty = true;
  }
  if (mDesk.Active() == nullptr) {
    mLoop.Quit();
    return;
  }
  if (mDirty) Redraw();
}

void cCursesDeskView::Redraw() {
  mDirty = false;
  // One row is kept back for the status line.
  mTerminal.Draw({}, mStatus, DeskScreenRuns(mDesk, mTerminal.Rows() - 1, mTerminal.Columns()));
}
