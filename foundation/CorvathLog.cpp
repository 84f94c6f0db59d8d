// The ring log C:\Corvath.log and the text-output callback.
#include "foundation/CorvathLog.h"

#include "foundation/LogFileHeader.h"
#include "platform/enums/Enums.h"
#include "platform/os/Clock.h"
#include "platform/os/ErrorText.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

constexpr u32 kHeaderSize = sizeof(LOG_FILE_HEADER);

// The open log. Touched only with the log mutex held.
void* gLogFile = nullptr;
LOG_FILE_HEADER gHeader{};
// The last open left the log closed, and the platform's error that said why.
bool gOpenFailed = false;
u32 gOpenError = 0;

std::atomic<u32> gBootTick{0};
std::atomic<CORVATH_PRINTF_CALLBACK> gPrintf{nullptr};

// The log mutex lives for the whole process, so that a line logged while another thread
// closes the log finds either the open log or the closed one, never a closed mutex. It is
// the platform's own, so the ring log needs nothing of the foundation's other parts.
void* LogMutex() {
  static void* const mutex = OsCreateMutex();
  return mutex;
}

// A mutex left by a thread that ended holding it is taken over: the header it guards is
// rewritten whole after every line.
bool LockLog() {
  const OsWaitResult result = OsWait(LogMutex(), OS_INFINITE);
  return result == OsWaitResult::Signalled || result == OsWaitResult::Abandoned;
}

void UnlockLog() { OsReleaseMutex(LogMutex()); }

void WriteHeader() {
  u8 bytes[kHeaderSize];
  EncodeLogFileHeader(gHeader, bytes);
  OsSetFilePointer(gLogFile, 0);
  OsWriteFile(gLogFile, bytes, kHeaderSize, nullptr);
}

// A fresh file: the header followed by a zeroed 1 MiB ring. A file that cannot be written
// whole (a full drive) is no log: it is closed, and null returned with the last error set.
void* CreateFreshLog() {
  void* file = OsOpenFile(LOG_FILE_PATH, OsFileAccess::ReadWrite, OsFileShare::Read, OsFileDisposition::CreateAlways);
  if (file == nullptr) return nullptr;
  gHeader = LOG_FILE_HEADER{};
  gHeader.magic = LOG_FILE_MAGIC;
  gHeader.version = LOG_FILE_VERSION;
  gHeader.ringSize = LOG_FILE_RING_SIZE;
  u8 bytes[kHeaderSize];
  EncodeLogFileHeader(gHeader, bytes);
  bool written = OsWriteFile(file, bytes, kHeaderSize, nullptr);
  // The zeroed ring in 64 KiB blocks: a few writes instead of thousands.
  static const u8 zeros[0x10000] = {};
  static_assert(LOG_FILE_RING_SIZE % sizeof zeros == 0);
  for (u32 block = 0; written && block < LOG_FILE_RING_SIZE / sizeof zeros; ++block) {
    written = OsWriteFile(file, zeros, sizeof zeros, nullptr);
  }
  if (!written) {
    // The part written is no log, and on a full drive it would take the room that the
    // drive's other writers need.
    const u32 error = OsGetLastError();
    OsCloseHandle(file);
    OsDeleteFile(LOG_FILE_PATH);
    OsSetLastError(error);
    return nullptr;
  }
  return file;
}

void FormatV(char* buffer, size_t size, const char* format, va_list arguments) {
  if (std::vsnprintf(buffer, size, format, arguments) < 0) buffer[0] = '\0';
}

void LogTextV(const char* format, va_list arguments) {
  char line[LOG_LINE_MAX + 1];
  FormatV(line, sizeof line, format, arguments);
  StoreLogText(line);
}

}  // namespace

bool OpenLogFile() {
  if (!LockLog()) return false;
  if (gLogFile == nullptr) {
    void* file = OsOpenFile(LOG_FILE_PATH, OsFileAccess::ReadWrite, OsFileShare::Read, OsFileDisposition::OpenAlways);
    if (file != nullptr && !ReadTrustedLogFileHeader(file, &gHeader)) {
      OsCloseHandle(file);
      file = CreateFreshLog();
    }
    gLogFile = file;
    gOpenFailed = file == nullptr;
    gOpenError = gOpenFailed ? OsGetLastError() : 0;
  }
  const bool open = gLogFile != nullptr;
  UnlockLog();
  return open;
}

bool GetCorvathLogProblem(std::string* reason) {
  if (!LockLog()) return false;
  const bool closed = gLogFile == nullptr && gOpenFailed;
  if (closed && reason != nullptr) *reason = gOpenError != 0 ? OsErrorText(gOpenError) : "no reason given";
  UnlockLog();
  return closed;
}

void CloseLogFile() {
  if (!LockLog()) return;
  if (gLogFile != nullptr) OsCloseHandle(gLogFile);
  gLogFile = nullptr;
  gOpenFailed = false;
  UnlockLog();
}

// A line logged after a failure leaves the failure's last error for the caller to read,
// also when the log's own write fails.
void StoreLogText(const char* text) {
  const u32 callersError = OsGetLastError();
  if (!LockLog()) return;
  if (gLogFile != nullptr) {
    // Fill to the ring's end, then go on from its start; never past the ring.
    u32 remaining = static_cast<u32>(std::strlen(text));
    while (remaining > 0) {
      if (gHeader.position >= gHeader.ringSize) gHeader.position = 0;
      const u32 room = gHeader.ringSize - gHeader.position;
      const u32 chunk = remaining < room ? remaining : room;
      OsSetFilePointer(gLogFile, kHeaderSize + gHeader.position);
      OsWriteFile(gLogFile, text, chunk, nullptr);
      gHeader.position += chunk;
      text += chunk;
      remaining -= chunk;
    }
    // Every write goes straight to the operating system, so the stored position is valid
    // even when the process dies right after this line.
    WriteHeader();
  }
  UnlockLog();
  OsSetLastError(callersError);
}

void LogText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogTextV(format, arguments);
  va_end(arguments);
}

void DebugLogText(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  LogTextV(format, arguments);
  va_end(arguments);
}

void GetCorvathUptime(u32* hours, u32* minutes, u32* seconds) {
  const u32 total = (OsTickCount() - gBootTick.load()) / 1000;
  *hours = total / 3600;
  *minutes = total / 60 % 60;
  *seconds = total % 60;
}

void ErrorMessage(ERRVAL code, const char* format, ...) {
  char text[LOG_MESSAGE_MAX + 1];
  va_list arguments;
  va_start(arguments, format);
  FormatV(text, sizeof text, format, arguments);
  va_end(arguments);
  u32 hours, minutes, seconds;
  GetCorvathUptime(&hours, &minutes, &seconds);
  if (code == 0) {
    LogText("%s::Uptime %u:%02u:%02u\n", text, hours, minutes, seconds);
  } else {
    LogText("%s: %s::Uptime %u:%02u:%02u\n", text, FindErrvalString(code), hours, minutes, seconds);
  }
}

void LogTimesnap() {
  OsUtcTime now;
  OsGetUtcTime(&now);
  u32 hours, minutes, seconds;
  GetCorvathUptime(&hours, &minutes, &seconds);
  LogText("\n**T::%02d:%02d:%02d %02d/%02d/%04d UP:%u:%02u:%02u\n", now.hour, now.minute, now.second, now.month,
          now.day, now.year, hours, minutes, seconds);
}

void InitCorvathErrorLog() {
  gBootTick.store(OsTickCount());
  if (!OpenLogFile()) return;
  OsUtcTime now;
  OsGetUtcTime(&now);
  LogText("\n****APPLICATION_BOOT::%02d:%02d:%02d %02d/%02d/%04d****\n", now.hour, now.minute, now.second, now.month,
          now.day, now.year);
}

void CloseCorvathErrorLog() { CloseLogFile(); }

void SetCorvathPrintf(CORVATH_PRINTF_CALLBACK callback) { gPrintf.store(callback); }

int CorvathPrintf(const char* format, ...) {
  CORVATH_PRINTF_CALLBACK callback = gPrintf.load();
  if (callback == nullptr) return 0;
  char text[LOG_MESSAGE_MAX + 1];
  va_list arguments;
  va_start(arguments, format);
  FormatV(text, sizeof text, format, arguments);
  va_end(arguments);
  callback(text);
  return static_cast<int>(std::strlen(text));
}
