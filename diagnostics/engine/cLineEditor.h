#pragma once
// The line being typed, from any console (keyboard, serial terminal, remote). Enter runs
// it through the root; keys that arrive while a line runs wait until it has returned,
// except the one key that ends a wait (an endless run or a page of text).
#include "diagnostics/engine/cCommandRoot.h"

#include <deque>
#include <string>

constexpr char DIAG_KEY_RECALL = 1;  // F3: the last line again
constexpr char DIAG_KEY_BACKSPACE = 8;
constexpr char DIAG_KEY_ENTER = 13;
constexpr std::size_t DIAG_LINE_LIMIT = 254;

class cLineEditor {
 public:
  cLineEditor(cDiagConsole& console, cCommandRoot& root);

  void OnChar(char c);
  // Echo to every console like output, without the added line feed and without capture.
  void EchoChar(char c);
  void EchoText(const std::string& text);
  // Runs a line as if it had been typed (without its echo) and then the keys that
  // arrived meanwhile.
  void RunLine(const std::string& line);
  void EchoPrompt();
  const std::string& Line() const { return mLine; }

 private:
  void Edit(char c);
  void RunPendingKeys();

  cDiagConsole& mConsole;
  cCommandRoot& mRoot;
  std::string mLine;
  std::string mLastLine;
  std::deque<char> mPendingKeys;
};
