#pragma once
// The terminal screen of a windowed program, on ncurses: raw keys without waiting, rows of
// text and a status line. Used on the user-interface thread only.
#include "platform/ui/ScreenRun.h"
#include "platform/ui/TerminalKey.h"

#include <string>
#include <vector>

class cCursesTerminal {
 public:
  cCursesTerminal() = default;
  ~cCursesTerminal();
  cCursesTerminal(const cCursesTerminal&) = delete;
  cCursesTerminal& operator=(const cCursesTerminal&) = delete;

  // Whether there is a terminal to take over: standard input and output are terminals and
  // the terminal's type is known. Takes nothing over and changes nothing; Start decides so.
  static bool Available();
  // Takes over the terminal (raw keyboard, no echo); false when there is no terminal.
  bool Start();
  // Gives the terminal back.
  void Stop();
  int Rows() const;
  int Columns() const;
  // Draws the rows from the top (cut to the screen) and the status line at the bottom,
  // the cursor after the last row's text; then the overlay (menus, forms) over them.
  void Draw(const std::vector<std::string>& rows, const std::string& status,
            const std::vector<SCREEN_RUN>& overlay = {});
  // The next key, without waiting; false when none is there. F10 comes as TerminalKey::Menu.
  bool ReadKey(TerminalKey* key, unsigned char* character);

 private:
  bool mStarted = false;
  bool mColours = false;
  void* mScreen = nullptr;  // the ncurses screen
};
