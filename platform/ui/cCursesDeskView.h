#pragma once
// A terminal program made of forms only: polls the keyboard on the UI loop (every 20 ms),
// gives the keys to the top form, draws the forms with message boxes on the status line,
// and ends the loop when the last window has closed.
#include "platform/ui/cCursesTerminal.h"
#include "platform/ui/cFormDesk.h"

inline constexpr const char* CURSES_DESK_TARGET = "CursesDesk";
constexpr u32 CURSES_DESK_POLL_TIMER = 1;
constexpr u32 CURSES_DESK_POLL_MS = 20;

class cCursesDeskView : public iUiTarget {
 public:
  cCursesDeskView(cUiLoop& loop, cFormDesk& desk, cCursesTerminal& terminal);
  ~cCursesDeskView() override;
  cCursesDeskView(const cCursesDeskView&) = delete;
  cCursesDeskView& operator=(const cCursesDeskView&) = delete;

  void OnUiMessage(const UI_MESSAGE& message) override { (void)message; }
  void OnUiTimer(u32 timerId) override;

 private:
  void Redraw();

  cUiLoop& mLoop;
  cFormDesk& mDesk;
  cCursesTerminal& mTerminal;
  std::string mStatus = "Tab: next control, Space: click, Esc: close";
  bool mDirty = true;
};
