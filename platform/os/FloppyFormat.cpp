/*
 * Runs the floppy format program. A runner set for tests replaces the default. The default formats
 * the drive named by the first character of the second argument, then writes a report chosen from
 * the outcome and the last error over the file named by the fourth argument.
 */
#include "platform/os/FloppyFormat.h"

#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/Random.h"

#include <atomic>
#include <cerrno>
#include <cstdio>

namespace {
// Null selects DefaultRunner.
std::atomic<OsFormatRunner> gRunner{nullptr};

constexpr size_t kDriveArgument = 1;
constexpr size_t kResultArgument = 3;

// What the format program reports for the outcome of the drive format.
std::string Report(bool formatted, u32 error) {
  if (formatted) {
    char line[64];
    // Each format reports a new random serial, printed as its high and low 16 bits, so 0x1234ABCD
    // prints 1234-ABCD.
    const u32 serial = OsRandom();
    std::snprintf(line, sizeof line, "Volume Serial Number is %04X-%04X\r\n", serial >> 16,
                  serial & 0xFFFF);
    return std::string("Format complete.\r\n") + line;
  }
  switch (error) {
    case ENODEV:
    case ENOMEDIUM:
      return "Cannot open volume for direct access.\r\n";
    case EROFS:
      return "This media is write protected.\r\n";
    default:
      return "Invalid media or Track 0 bad - disk unusable.\r\n";
  }
}

bool DefaultRunner(const std::vector<std::string>& arguments) {
  if (arguments.size() <= kResultArgument || arguments[kDriveArgument].empty()) {
    OsSetLastError(EINVAL);
    return false;
  }
  // Cleared so that a stale error cannot pick the message: a failure that sets no error reports
  // invalid media.
  OsSetLastError(0);
  const bool formatted = OsFormatDrive(arguments[kDriveArgument][0]);
  const std::string text = Report(formatted, OsGetLastError());
  void* file = OsOpenFile(arguments[kResultArgument], OsFileAccess::Write, OsFileShare::None,
                          OsFileDisposition::CreateAlways);
  if (file == nullptr) return false;
  const bool written = OsWriteFile(file, text.data(), static_cast<u32>(text.size()), nullptr);
  OsCloseHandle(file);
  return written;
}
}  // namespace

bool OsRunFormatProgram(const std::vector<std::string>& arguments) {
  const OsFormatRunner runner = gRunner.load();
  return runner != nullptr ? runner(arguments) : DefaultRunner(arguments);
}

void OsSetFormatRunner(OsFormatRunner runner) { gRunner = runner; }
