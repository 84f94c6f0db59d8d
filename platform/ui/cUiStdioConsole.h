#pragma once
// The headless mode of a windowed program: keys from standard input (a line feed is the
// Enter key 13, DEL the backspace 8), console text to standard output, on the same UI loop.
// At the end of the input the loop quits once every key read before it has been handled.
// A line that begins with Escape is no keys but a control line (the forms' and menus'
// headless input), handed whole to the control handler in its place among the keys.
#include "platform/ui/cUiLoop.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>

class cUiStdioConsole : public iUiTarget {
 public:
  cUiStdioConsole(cUiLoop& loop, std::string keyTarget, u32 keyMessage, int inputFd = 0, int outputFd = 1);
  ~cUiStdioConsole() override;
  cUiStdioConsole(const cUiStdioConsole&) = delete;
  cUiStdioConsole& operator=(const cUiStdioConsole&) = delete;

  // Starts reading the input; false when the reader cannot start.
  bool Start();
  void Write(const std::string& text);
  // Loop thread: receives each control line without its Escape and line feed.
  void SetControlHandler(std::function<void(const std::string&)> handler) { mControlHandler = std::move(handler); }
  void OnUiMessage(const UI_MESSAGE& message) override;

 private:
  static u32 ReaderMain(void* self);

  cUiLoop& mLoop;
  std::string mKeyTarget;
  u32 mKeyMessage;
  int mInputFd;
  int mOutputFd;
  void* mReader = nullptr;
  std::function<void(const std::string&)> mControlHandler;
  std::mutex mControlLock;
  std::deque<std::string> mControlLines;
};
