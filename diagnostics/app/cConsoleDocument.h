#pragma once
// The console text: one growing text that always ends with the cursor "_". Old lines are
// dropped from the front past a bounded scroll-back.
#include "diagnostics/engine/iOutputSink.h"

#include <cstddef>
#include <string>

constexpr std::size_t DIAG_SCROLLBACK_BYTES = 256 * 1024;

class cConsoleDocument : public iOutputSink {
 public:
  // The cursor is replaced by the text, and a new cursor follows it.
  void AppendText(const std::string& text);
  // A character replaces the cursor and a new cursor follows; a backspace (8) turns the
  // last two characters into the cursor and a blank, then trims trailing blanks; a zero
  // character changes nothing.
  void AppendChar(char c);
  // Texts of one character go through AppendChar, so an echoed backspace removes.
  void Write(const std::string& text) override;
  const std::string& Text() const { return mText; }
  // Counts every change, so a view knows when to redraw.
  unsigned long Changes() const { return mChanges; }

 private:
  void Bound();

  std::string mText = "_";
  unsigned long mChanges = 0;
};
