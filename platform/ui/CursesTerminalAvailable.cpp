// Whether there is a terminal, apart from the rest of cCursesTerminal: term.h defines a
// macro for every terminal capability's name.
#include "platform/ui/cCursesTerminal.h"

#include <unistd.h>

#include <curses.h>
#include <term.h>

bool cCursesTerminal::Available() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) return false;
  // The check newterm makes: the type in TERM is known and can draw a screen (not a
  // generic or hard-copy one). Reading its description writes nothing to the terminal.
  int problem = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &problem) != OK) return false;
  del_curterm(cur_term);
  return true;
}
