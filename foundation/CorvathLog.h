#pragma once
// The ring log C:\Corvath.log and the text-output callback.
//
// The log is a fixed-size file: a 144-byte header then a 1 MiB text ring overwritten
// cyclically, so the newest lines are always kept. Lines are at most 255 characters.
#include "platform/os/Types.h"

#include <cstddef>
#include <string>

constexpr u32 LOG_FILE_MAGIC = 0x09108300;
constexpr u32 LOG_FILE_VERSION = 1;
constexpr u32 LOG_FILE_RING_SIZE = 0x100000;
constexpr u32 LOG_LINE_MAX = 255;      // longest stored line
constexpr u32 LOG_MESSAGE_MAX = 511;   // longest ErrorMessage / CorvathPrintf text
constexpr const char* LOG_FILE_PATH = "C:\\Corvath.log";

// The stored header, little-endian.
struct LOG_FILE_HEADER {
  u32 magic;
  u32 version;
  u32 position;  // offset within the ring of the next byte to write (0..ringSize)
  u32 ringSize;
  u8 reserved[128];
};
static_assert(sizeof(LOG_FILE_HEADER) == 144, "the stored log header is 144 bytes");
static_assert(offsetof(LOG_FILE_HEADER, ringSize) == 12, "ring size at offset 12");

#if defined(__GNUC__)
#define CORVATH_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))
#else
#define CORVATH_PRINTF_FORMAT(f, a)
#endif

// Host's first call: remembers the boot tick, opens the log and logs the boot line.
void InitCorvathErrorLog();
// Host's last logging call.
void CloseCorvathErrorLog();

// Opens (or creates afresh) the log file; true when it is open.
bool OpenLogFile();
void CloseLogFile();
// True when the last open left the log closed: it cannot be opened, or a fresh one cannot
// be written whole (a full drive). *reason (when given) receives the system's reason
// ("No space left on device", "Is a directory", "not a regular file"). Every log call then
// does nothing; the host says so once at start and goes on.
bool GetCorvathLogProblem(std::string* reason);

// Writes text into the ring as it stands (no formatting, no cut).
void StoreLogText(const char* text);

// printf-style line into the ring, cut at 255 characters. One operation under two names.
void LogText(const char* format, ...) CORVATH_PRINTF_FORMAT(1, 2);
void DebugLogText(const char* format, ...) CORVATH_PRINTF_FORMAT(1, 2);

// "<text>: <name of code>::Uptime h:mm:ss\n" (code 0: "<text>::Uptime h:mm:ss\n").
void ErrorMessage(ERRVAL code, const char* format, ...) CORVATH_PRINTF_FORMAT(2, 3);

// "\n**T::hh:mm:ss MM/DD/YYYY UP:h:mm:ss\n" (UTC).
void LogTimesnap();

// Whole seconds since InitCorvathErrorLog (since platform start before it).
void GetCorvathUptime(u32* hours, u32* minutes, u32* seconds);

// The host's text output. The callback must be safe for concurrent calls.
using CORVATH_PRINTF_CALLBACK = void (*)(char* text);
void SetCorvathPrintf(CORVATH_PRINTF_CALLBACK callback);
// 0 without a callback; otherwise the formatted length (text cut at 511 characters).
int CorvathPrintf(const char* format, ...) CORVATH_PRINTF_FORMAT(1, 2);
