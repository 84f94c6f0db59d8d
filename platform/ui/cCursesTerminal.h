#pragma once
// The terminal screen of a windowed program, on ncurses: raw keys without waiting, rows of
// text and a status line. Used on the user-interface thread only.
#include "platform/ui/iTerminalScreen.h"

#include <string>
#include <vector>

class cCursesTerminal : public iTerminalScreen {
 public:
  cCursesTerminal() = default;
  ~cCursesTerminal() override;
  cCursesTerminal(const cCursesTerminal&) = delete;
  cCursesTerminal& operator=(const cCursesTerminal&) = delete;

  // Whether there is a terminal to take over: standard input and output are terminals and
  // the terminal's type is known. Takes nothing over and changes nothing; Start decides so.
  static bool Available();
  // Takes over the terminal (raw keyboard, no echo); false when there is no terminal.
  bool Start();
  // Gives the terminal back.
  void Stop();
  int Rows() const override;
  int Columns() const override;
  void Draw(const std::vector<std::string>& rows, const std::string& status,
            const std::vector<SCREEN_RUN>& overlay = {}) override;
  bool ReadKey(TerminalKey* key, unsigned char* character) override;

 private:
  bool mStarted = false;
  bool mColours = false;
  void* mScreen = nullptr;  // the ncurses screen
};
