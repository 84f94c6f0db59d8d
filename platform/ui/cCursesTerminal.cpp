/*
 * Drives an ncurses screen. Start takes the terminal over in raw, non-blocking mode, and Draw
 * repaints the whole screen from rows, a reversed status line and overlay runs. ReadKey turns one
 * pending key into a TerminalKey. Until Start succeeds, or after Stop, Draw and ReadKey do nothing
 * and Rows and Columns give 0.
 */
#include "platform/ui/cCursesTerminal.h"

#include <algorithm>

#include <ncurses.h>  // last: it defines macros such as move()

cCursesTerminal::~cCursesTerminal() { Stop(); }

bool cCursesTerminal::Start() {
  if (mStarted) return true;
  // newterm, unlike initscr, reports a missing or unknown terminal instead of exiting.
  if (!Available()) return false;
  mScreen = newterm(nullptr, stdout, stdin);
  if (mScreen == nullptr) return false;
  raw();
  noecho();
  keypad(stdscr, TRUE);
  // With nodelay, getch returns ERR at once when no key waits, so a poll never blocks.
  nodelay(stdscr, TRUE);
  // A short Escape delay keeps a lone Escape key from being held back while curses waits for a
  // sequence.
  set_escdelay(25);
  // Colour pair 1 is red on the terminal's default background (-1); without it, red runs are drawn
  // bold instead.
  if (has_colors() && start_color() == OK) {
    use_default_colors();
    mColours = init_pair(1, COLOR_RED, -1) == OK;
  }
  mStarted = true;
  return true;
}

void cCursesTerminal::Stop() {
  if (!mStarted) return;
  endwin();
  delscreen(static_cast<SCREEN*>(mScreen));
  mScreen = nullptr;
  mStarted = false;
}

int cCursesTerminal::Rows() const { return mStarted ? LINES : 0; }
int cCursesTerminal::Columns() const { return mStarted ? COLS : 0; }

void cCursesTerminal::Draw(const std::vector<std::string>& rows, const std::string& status,
                           const std::vector<SCREEN_RUN>& overlay) {
  if (!mStarted) return;
  erase();
  // The bottom row belongs to the status line, so plain rows stop one row short.
  const int height = LINES - 1;
  int y = 0;
  for (const std::string& row : rows) {
    if (y >= height) break;
    mvaddnstr(y++, 0, row.c_str(), COLS);
  }
  attron(A_REVERSE);
  // Padding the status with COLS spaces makes the reversed bar span the full width.
  mvaddnstr(LINES - 1, 0, (status + std::string(static_cast<std::size_t>(COLS), ' ')).c_str(), COLS);
  attroff(A_REVERSE);
  // The cursor rests after the last drawn row's text, clamped to the last column.
  if (y > 0) move(y - 1, std::min<int>(static_cast<int>(rows[static_cast<std::size_t>(y - 1)].size()), COLS - 1));
  for (const SCREEN_RUN& run : overlay) {
    if (run.row < 0 || run.row >= LINES || run.column < 0 || run.column >= COLS) continue;
    const attr_t attributes = (run.reverse ? A_REVERSE : 0) | (run.red ? (mColours ? COLOR_PAIR(1) : A_BOLD) : 0);
    attron(attributes);
    mvaddnstr(run.row, run.column, run.text.c_str(), COLS - run.column);
    attroff(attributes);
  }
  // With an overlay, the cursor is parked on the status line instead.
  if (!overlay.empty()) move(LINES - 1, 0);
  refresh();
}

bool cCursesTerminal::ReadKey(TerminalKey* key, unsigned char* character) {
  if (!mStarted) return false;
  const int c = getch();
  if (c == ERR) return false;
  *character = 0;
  switch (c) {
    case KEY_BACKSPACE: *key = TerminalKey::Backspace; break;
    case KEY_ENTER: *key = TerminalKey::Enter; break;
    case KEY_PPAGE: *key = TerminalKey::PageUp; break;
    case KEY_NPAGE: *key = TerminalKey::PageDown; break;
    case KEY_END: *key = TerminalKey::End; break;
    case KEY_HOME: *key = TerminalKey::Home; break;
    case KEY_LEFT: *key = TerminalKey::Left; break;
    case KEY_RIGHT: *key = TerminalKey::Right; break;
    case KEY_UP: *key = TerminalKey::Up; break;
    case KEY_DOWN: *key = TerminalKey::Down; break;
    default:
      // Any other code from 0 to 255 becomes a Character, and unlisted curses codes become Other.
      if (c == KEY_F(3)) {
        *key = TerminalKey::F3;
      } else if (c == KEY_F(10)) {
        *key = TerminalKey::Menu;
      } else if (c >= 0 && c < 256) {
        *key = TerminalKey::Character;
        *character = static_cast<unsigned char>(c);
      } else {
        *key = TerminalKey::Other;
      }
      break;
  }
  return true;
}
