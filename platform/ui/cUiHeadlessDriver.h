#pragma once
// Drives a windowed program without a terminal: keys go into the loop as posted messages
// to the program's key target, and the program's console text comes out into a string.
// Tests (and a program's headless mode) type keys, let the loop settle and read the text.
#include "platform/ui/cUiLoop.h"

#include <string>

class cUiHeadlessDriver {
 public:
  // keyMessage is the id under which keyTarget takes one typed character (wParam).
  cUiHeadlessDriver(cUiLoop& loop, std::string keyTarget, u32 keyMessage);
  ~cUiHeadlessDriver();
  cUiHeadlessDriver(const cUiHeadlessDriver&) = delete;
  cUiHeadlessDriver& operator=(const cUiHeadlessDriver&) = delete;

  // Posts each byte of keys as one key message; nothing runs until the loop pumps.
  void Type(const std::string& keys);
  // Types keys, then dispatches until nothing is pending.
  void TypeAndSettle(const std::string& keys);
  void Settle();
  // Keys the program gets only when it waits for input (a page or a run waiting for a
  // key): one key each time the loop would block.
  void TypeWhenIdle(const std::string& keys);
  // The key to give whenever the program waits and no idle key is left (0: none).
  void AnswerWaitsWith(char key) { mWaitAnswer = key; }

  // The console's text out.
  void Write(const std::string& text);
  const std::string& Text() const { return mText; }
  // The text written since the last call.
  std::string TakeText();

 private:
  cUiLoop& mLoop;
  std::string mKeyTarget;
  u32 mKeyMessage;
  std::string mText;
  std::string mIdleKeys;
  char mWaitAnswer = 0;
};
