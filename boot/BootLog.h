#pragma once
// The boot log F:\StartDesk.log, shared by every boot session of the program: opened by
// the first user, closed by the last. Each line also goes to the console.
#include "boot/cSerialLink.h"

#include <string>

namespace boot {

constexpr const char* BOOT_LOG_PATH = "F:\\StartDesk.log";
constexpr u32 BOOT_LOG_LINE_MAX = 1023;

// The long local date and time: "Tuesday, March 14, 1995, 12:41:29".
std::string BootLogStamp();

class cBootLog {
public:
  // Opens the shared log (write, shared for reading, created when missing, at its end)
  // unless another user holds it open already.
  explicit cBootLog(BootConsoleWriter console);
  // The last user closes the log.
  ~cBootLog();
  cBootLog(const cBootLog&) = delete;
  cBootLog& operator=(const cBootLog&) = delete;

  // "<link + 1> <line>" on the console (with a line break when the line has none) and, with
  // "    [<stamp>]\r\n" after it, in the file. The line is cut at 1023 characters. A failed
  // write prints "can't write to Log: <reason>" at most twice in the life of the program.
  void Write(u32 linkNumber, const std::string& line);

private:
  BootConsoleWriter mConsole;
};

}  // namespace boot
