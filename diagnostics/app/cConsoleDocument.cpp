/*
 * Each change replaces the trailing cursor with the new text and adds a new cursor. Bound then
 * counts the change and drops old text from the front once the scroll-back limit is passed.
 */
#include "diagnostics/app/cConsoleDocument.h"

void cConsoleDocument::AppendText(const std::string& text) {
  if (text.empty()) return;
  mText.pop_back();
  mText += text;
  mText += '_';
  Bound();
}

void cConsoleDocument::AppendChar(char c) {
  if (c == '\0') return;
  if (c == '\b') {
    if (mText.size() < 2) return;
    mText.resize(mText.size() - 2);
    mText += "_ ";
    while (!mText.empty() && mText.back() == ' ') mText.pop_back();
  } else {
    mText.back() = c;
    mText += '_';
  }
  Bound();
}

void cConsoleDocument::Write(const std::string& text) {
  if (text.size() == 1) {
    AppendChar(text[0]);
  } else {
    AppendText(text);
  }
}

void cConsoleDocument::Bound() {
  ++mChanges;
  if (mText.size() <= DIAG_SCROLLBACK_BYTES) return;
  // The cut falls just after the first line break within the last DIAG_SCROLLBACK_BYTES, so whole
  // lines remain; without a line break, exactly the last bytes are kept.
  const std::size_t cut = mText.find('\n', mText.size() - DIAG_SCROLLBACK_BYTES);
  mText.erase(0, cut == std::string::npos ? mText.size() - DIAG_SCROLLBACK_BYTES : cut + 1);
}
