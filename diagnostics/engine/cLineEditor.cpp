/*
 * Keeps the line being typed and echoes each change to every console. Enter hands the line to the
 * root and reprints the prompt. Keys that arrive while a command runs are queued and replayed
 * afterwards.
 */
#include "diagnostics/engine/cLineEditor.h"

cLineEditor::cLineEditor(cDiagConsole& console, cCommandRoot& root) : mConsole(console), mRoot(root) {}

void cLineEditor::EchoChar(char c) { mConsole.Write(std::string(1, c)); }

void cLineEditor::EchoText(const std::string& text) { mConsole.Write(text); }

void cLineEditor::EchoPrompt() { EchoText(mRoot.m_CurrentPrompt() + ">"); }

void cLineEditor::OnChar(char c) {
  // When ClearWaiting returns true, the key is dropped: it is neither queued nor edited.
  if (mConsole.ClearWaiting()) return;
  if (mConsole.CommandRunning()) {
    mPendingKeys.push_back(c);
    return;
  }
  Edit(c);
}

void cLineEditor::Edit(char c) {
  switch (c) {
    case DIAG_KEY_RECALL:
      mLine = mLastLine;
      EchoChar('\r');
      EchoChar('\n');
      EchoChar('>');
      EchoText(mLine);
      break;
    case DIAG_KEY_BACKSPACE:
      if (!mLine.empty()) {
        mLine.pop_back();
        // Backspace, space, backspace erases the last character on screen; on an empty line
        // nothing is echoed.
        EchoChar(DIAG_KEY_BACKSPACE);
        EchoChar(' ');
        EchoChar(DIAG_KEY_BACKSPACE);
      }
      break;
    case DIAG_KEY_ENTER: {
      // The line is cleared after the move because a moved-from string's contents are unspecified.
      const std::string line = std::move(mLine);
      mLine.clear();
      mLastLine = line;
      EchoText("\n\r");
      RunLine(line);
      break;
    }
    default:
      if (mLine.size() < DIAG_LINE_LIMIT) {
        mLine += c;
        EchoChar(c);
      }
      break;
  }
}

void cLineEditor::RunLine(const std::string& line) {
  mRoot.RunLine(line);
  EchoPrompt();
  RunPendingKeys();
}

void cLineEditor::RunPendingKeys() {
  // CommandRunning is rechecked for each key. If a replayed Enter leaves a command running, the
  // remaining keys stay queued.
  while (!mConsole.CommandRunning() && !mPendingKeys.empty()) {
    const char c = mPendingKeys.front();
    mPendingKeys.pop_front();
    Edit(c);
  }
}
