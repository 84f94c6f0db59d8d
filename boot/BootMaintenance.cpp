// The boot services' work on the disks: factory reset, erase of the user items and the
// copy of the ring log to a floppy.
#include "boot/cBootServices.h"

#include "foundation/CorvathLog.h"
#include "foundation/RingLogReader.h"
#include "platform/cmdshell/CommandShell.h"
#include "platform/os/Files.h"

#include <cstdio>

namespace boot {

namespace {

constexpr const char* kFloppyTestPath = "C:\\xyzzy.txt";
constexpr const char* kFloppyProbePath = "A:\\Corvath.txt";

}  // namespace

// The letter of the system drive; false (with the error text on the remote) when the
// environment could not be read, so no command is ever cut short at "Drive".
bool cBootServices::mSystemDriveLetter(char* letter) {
  const std::string& drive = Path(BOOT_PATH_SYSTEM_DRIVE);
  if (drive.empty()) {
    DisplayError("Can't read environment");
    return false;
  }
  *letter = drive[0];
  return true;
}

void cBootServices::mRunShell(const std::string& command) {
  std::fflush(stdout);
  const SHELL_OUTPUT output{[this](const std::string& text) { mConsole(text.c_str()); },
                            [this](const std::string& text) { mConsole(text.c_str()); }};
  RunShellCommand(command, output);
}

void cBootServices::RestoreFactoryDefaults() {
  char drive;
  if (!mSystemDriveLetter(&drive)) return;
  mRunShell(std::string("del F:\\Orvex\\Drive") + drive + "\\UserPresets\\*.cfg");
}

void cBootServices::EraseUserItems() {
  char drive;
  if (!mSystemDriveLetter(&drive)) return;
  mRunShell(std::string("rmdir /S /Q F:\\Orvex\\Drive") + drive + "\\UserPresets");
  mRunShell(std::string("rmdir /S /Q F:\\Orvex\\Drive") + drive + "\\Auto");
}

// The ring log's text, oldest first, into A:\Log.txt as a text file (CR LF line ends);
// true only when the reader trusted the log and the file was written and closed whole.
bool cBootServices::mCopyRingLog() {
  std::string text;
  const bool read = ReadRingLogOldestFirst(LOG_FILE_PATH, &text);
  void* file = OsOpenFile(BOOT_RING_LOG_COPY, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
  if (file == nullptr) return false;
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\n') lines += '\r';
    lines += c;
  }
  u32 done = 0;
  bool written = OsWriteFile(file, lines.data(), static_cast<u32>(lines.size()), &done) && done == lines.size();
  written = OsFlushFile(file) && written;
  written = OsCloseHandle(file) && written;
  return read && written;
}

int cBootServices::CopyLogToFloppy() {
  if (!OsFileExists(LOG_FILE_PATH)) {
    Display("Logfile does not exist.\n");
    return 0;
  }
  OsDeleteFile(kFloppyTestPath);
  mRunShell(std::string("dir A:\\ > ") + kFloppyTestPath);
  u32 size = 0;
  const bool sized = OsGetFileSizeByPath("c:\\xyzzy.txt", &size);
  OsDeleteFile(kFloppyTestPath);
  if (!sized || size == 0) {
    Display("There is no floppy in the drive.\n");
    return 0;
  }
  void* probe = OsOpenFile(kFloppyProbePath, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
  if (probe == nullptr) {
    Display("Disk is write-protected.\n");
    return 0;
  }
  OsCloseHandle(probe);
  OsDeleteFile(kFloppyProbePath);
  Display("Transferring log file...\n");
  if (!mCopyRingLog()) {
    Display("Transfer failed; log file kept.\n");
    return 0;
  }
  OsDeleteFile(LOG_FILE_PATH);
  Display("Transfer complete.\n");
  return 0;
}

}  // namespace boot
