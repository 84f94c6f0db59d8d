// The floppy thread and the requests that queue its jobs. The jobs themselves are not
// built yet: the thread only ends when told to, and a job cannot be queued (407).
#include "DRAV/Presets/cPresetLibrary.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "foundation/Errval.h"
#include "platform/os/Handles.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
constexpr u16 kMsgExit = 7;
constexpr u32 kFlagExit = 1;

ERRVAL NoFloppyJob() {
  ErrorMessage(ERRVAL_FLOPPY_QUEUE_FULL, "Can't talk to flippy dosk!");
  return ERRVAL_FLOPPY_QUEUE_FULL;
}

void WriteTextFile(const std::string& path, const std::string& text) {
  void* file = nullptr;
  if (OpenNewCorvathFileReadWrite(path.c_str(), &file, true) != 0) return;
  WriteCorvathFile(file, text.data(), static_cast<u32>(text.size()), nullptr);
  OsCloseHandle(file);
}
}  // namespace

// The answers the format program asks for (two confirmations, the volume label, no
// further disk) and the batch file that feeds them to it.
void cPresetLibrary::mWriteFloppyFormatFiles() {
  const std::string folder = std::string(mWriteableDrive) + "\\Orvex\\Temp";
  WriteTextFile(folder + "\\FormatFloppy.txt", "\n\nTervoxa\nN\n");
  char line[160];
  std::snprintf(line, sizeof line, "Format A: < %s\\Orvex\\Temp\\FormatFloppy.txt > %s\n",
                mWriteableDrive, (folder + "\\FormatResult.txt").c_str());
  WriteTextFile(folder + "\\FormatFloppy.bat", line);
}

void cPresetLibrary::Stop() {
  if (!mFloppyThreadBlock.IsLaunched()) return;
  if (!mFloppyThreadBlock.PostCorvathThreadMessage(kMsgExit, 0))
    mFloppyThreadBlock.SetCorvathThreadFlags(kFlagExit);
  WaitForCorvathThreadEnd(&mFloppyThreadBlock, CORVATH_INFINITE);
}

void cPresetLibrary::FloppyThread(void* library) {
  static_cast<cPresetLibrary*>(library)->mFloppyThread();
}

void cPresetLibrary::mFloppyThread() {
  for (;;) {
    u16 id = 0;
    std::uintptr_t value = 0;
    u32 flags = 0;
    const bool message = mFloppyThreadBlock.WaitForCorvathThreadMessage(&id, &value, &flags,
                                                                        CORVATH_INFINITE);
    if ((flags & kFlagExit) != 0 || (message && id == kMsgExit)) return;
  }
}

ERRVAL cPresetLibrary::RequestFloppyFormat() { return NoFloppyJob(); }
ERRVAL cPresetLibrary::RequestFloppyFlush() { return NoFloppyJob(); }
ERRVAL cPresetLibrary::RequestFloppyLoad() { return NoFloppyJob(); }
