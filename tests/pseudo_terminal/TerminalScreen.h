#pragma once
// What a terminal shows a person: the bytes a program wrote to its terminal played on a
// terminal emulator (libvterm) of the terminal's size, as xterm plays them (the alternate
// screen of a full-screen program too). A test reads the screen's rows instead of the byte
// stream, so a line that was written and then covered or wiped is no longer there.
#include <vterm.h>

#include <memory>
#include <string>
#include <vector>

// The rows the bytes leave on a screen of rows x columns, each without the blanks at its
// end; a character outside ASCII shows as '?'.
inline std::vector<std::string> TerminalScreenRows(const std::string& bytes, int rows, int columns) {
  const std::unique_ptr<VTerm, void (*)(VTerm*)> terminal(vterm_new(rows, columns), vterm_free);
  vterm_set_utf8(terminal.get(), 1);
  VTermScreen* screen = vterm_obtain_screen(terminal.get());
  vterm_screen_enable_altscreen(screen, 1);
  vterm_screen_reset(screen, 1);
  vterm_input_write(terminal.get(), bytes.data(), bytes.size());
  std::vector<std::string> shown;
  for (int row = 0; row < rows; ++row) {
    std::string text;
    for (int column = 0; column < columns; ++column) {
      VTermScreenCell cell{};
      vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
      const uint32_t c = cell.chars[0];
      text += c == 0 ? ' ' : (c < 0x80 ? static_cast<char>(c) : '?');
    }
    text.erase(text.find_last_not_of(' ') + 1);
    shown.push_back(text);
  }
  return shown;
}
