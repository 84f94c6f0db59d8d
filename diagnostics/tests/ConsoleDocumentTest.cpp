/*
 * Checks cConsoleDocument. Write changes the text before the "_" cursor that ends Text(): a
 * backspace removes a character, a NUL adds nothing, and a line end keeps the cursor on the next
 * line. AppendText drops the oldest lines so the text stays within DIAG_SCROLLBACK_BYTES.
 */
#include "diagnostics/app/cConsoleDocument.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct DocumentCase {
  std::string before;  // typed through Write
  std::string write;
  std::string after;
};

TEST(ConsoleDocument, TextAndCharactersMoveTheCursor) {
  const std::vector<DocumentCase> cases = {
      {"", "", "_"},
      {"", "abc", "abc_"},
      {"ab", "c", "abc_"},
      {"abc", "\b", "ab_"},
      {"ab ", "\b", "ab_"},      // the blank before the cursor goes, so does the trailing blank
      {"a  b", "\b", "a  _"},    // only blanks after the cursor are trimmed
      {"", "\b", "_"},
      {"ab", std::string(1, '\0'), "ab_"},
      {"x\r\n", "y", "x\r\ny_"},
  };
  for (const DocumentCase& c : cases) {
    cConsoleDocument document;
    // The before text is typed one character per Write, as keys arrive, so the written case meets
    // the document in its typed state.
    for (char k : c.before) document.Write(std::string(1, k));
    document.Write(c.write);
    EXPECT_EQ(document.Text(), c.after) << c.before << " + " << c.write;
  }
}

TEST(ConsoleDocument, OldLinesLeavePastTheScrollBack) {
  cConsoleDocument document;
  const std::string line(1023, 'x');
  // Appends twice the scroll-back's worth of 1024-byte lines (1023 'x' plus a line feed), so older
  // lines must be dropped, yet the text still starts with a line's 'x' and ends at the cursor.
  for (std::size_t i = 0; i < 2 * DIAG_SCROLLBACK_BYTES / 1024; ++i) document.AppendText(line + "\n");
  EXPECT_LE(document.Text().size(), DIAG_SCROLLBACK_BYTES);
  EXPECT_EQ(document.Text().front(), 'x');
  EXPECT_EQ(document.Text().back(), '_');
}

}  // namespace
