#pragma once
// A terminal screen a windowed program draws on: its size, whole redraws of rows of text with
// a status line and an overlay (menus, forms), and the keys typed. The terminal's own is
// cCursesTerminal; tests give a screen of their own.
#include "platform/ui/ScreenRun.h"
#include "platform/ui/TerminalKey.h"

#include <string>
#include <vector>

class iTerminalScreen {
 public:
  virtual ~iTerminalScreen() = default;
  virtual int Rows() const = 0;
  virtual int Columns() const = 0;
  // Draws the rows from the top (cut to the screen) and the status line at the bottom,
  // the cursor after the last row's text; then the overlay over them.
  virtual void Draw(const std::vector<std::string>& rows, const std::string& status,
                    const std::vector<SCREEN_RUN>& overlay = {}) = 0;
  // The next key, without waiting; false when none is there. F10 comes as TerminalKey::Menu.
  virtual bool ReadKey(TerminalKey* key, unsigned char* character) = 0;
};
