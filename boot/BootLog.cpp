/*
 * Writes boot log lines to the console and, with a time stamp, to one append file shared by all
 * cBootLog objects. The first object opens the file, the last one closes it, and a single mutex
 * guards the handle, the user count and the failure count. Each line starts with the one-based
 * link number.
 */
#include "boot/BootLog.h"

#include "platform/os/ErrorText.h"
#include "platform/os/Clock.h"
#include "platform/os/Files.h"

#include <mutex>

namespace boot {

namespace {

struct SharedLog {
  std::mutex lock;
  void* file = nullptr;
  u32 users = 0;
  u32 failuresShown = 0;
};

SharedLog& Shared() {
  // Allocated once and never deleted, so it stays valid for objects destroyed during static
  // teardown.
  static SharedLog* log = new SharedLog;
  return *log;
}

constexpr u32 kFailuresShown = 2;

}  // namespace

std::string BootLogStamp() {
  static const char* const kDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
  static const char* const kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                        "July",    "August",   "September", "October", "November", "December"};
  OsLocalTime now;
  OsGetLocalTime(&now);
  char stamp[80];
  // Month 1 to 12 maps through (month + 11) % 12 to index 0 to 11, so 1 gives January and 12 gives
  // December; % 7 keeps the day index in range.
  std::snprintf(stamp, sizeof stamp, "%s, %s %02u, %04u, %02u:%02u:%02u", kDays[now.dayOfWeek % 7],
                kMonths[(now.month + 11) % 12], now.day, now.year, now.hour, now.minute, now.second);
  return stamp;
}

cBootLog::cBootLog(BootConsoleWriter console) : mConsole(console) {
  std::lock_guard<std::mutex> guard(Shared().lock);
  // Only the first user opens the file, then moves to its end so new lines are appended to the
  // existing log.
  if (Shared().users++ > 0) return;
  Shared().file = OsOpenFile(BOOT_LOG_PATH, OsFileAccess::Write, OsFileShare::Read, OsFileDisposition::OpenAlways);
  u32 size = 0;
  if (Shared().file != nullptr && OsGetFileSize(Shared().file, &size)) OsSetFilePointer(Shared().file, size);
}

cBootLog::~cBootLog() {
  std::lock_guard<std::mutex> guard(Shared().lock);
  // The last user to go closes the file and clears the handle, so a later first user opens it
  // again.
  if (--Shared().users > 0) return;
  if (Shared().file != nullptr) OsCloseHandle(Shared().file);
  Shared().file = nullptr;
}

void cBootLog::Write(u32 linkNumber, const std::string& text) {
  // Link 0 is written as "1"; the cut to BOOT_LOG_LINE_MAX applies to the prefix and text
  // together.
  std::string line = std::to_string(linkNumber + 1) + " " + text;
  if (line.size() > BOOT_LOG_LINE_MAX) line.resize(BOOT_LOG_LINE_MAX);
  mConsole((line.empty() || line.back() != '\n' ? line + "\n" : line).c_str());

  // The stamp and CRLF follow the cut line as it is, so a line that already ends in '\n' has that
  // newline before the stamp.
  const std::string fileLine = line + "    [" + BootLogStamp() + "]\r\n";
  std::lock_guard<std::mutex> guard(Shared().lock);
  if (Shared().file == nullptr) return;
  u32 done = 0;
  if (OsWriteFile(Shared().file, fileLine.data(), static_cast<u32>(fileLine.size()), &done) &&
      done == fileLine.size()) {
    return;
  }
  // Only the first two failed writes of the process are reported; later ones are dropped silently.
  if (Shared().failuresShown < kFailuresShown) {
    ++Shared().failuresShown;
    mConsole(("can't write to Log: " + OsErrorText(OsGetLastError()) + "\n").c_str());
  }
}

}  // namespace boot
