// Any file as the first disk's "A:\Back.arx" of a session restore: the slot then holds only
// a session's own file names (or nothing but its marker), no file appears outside it, and
// a whole or failed restore leaves nothing to continue.
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>

#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
class cNoProgress final : public iFloppyProgress {
 public:
  void Progress(u32 percent) override { FUZZ_CHECK(percent <= 100); }
};

size_t CountFiles(const std::string& folder) {
  size_t count = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    count += entry.is_regular_file() ? 1 : 0;
  return count;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static cProgramFileMachineSet machines;
  static std::string root;
  static std::unique_ptr<cAutomationLibrary> library = [] {
    root = FuzzScratchFolder() + "/backup";
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root + "/A");
    std::filesystem::create_directories(root + "/F");
    OsSetPlatformRoot(root);
    auto made = std::make_unique<cAutomationLibrary>(machines, 0);
    made->MakeFolders("D:", "F:");
    made->LoadBanks();
    return made;
  }();
  static const size_t filesBefore = CountFiles(root + "/F");
  {
    std::ofstream out(root + "/A/Back.arx", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  cNoProgress progress;
  iFloppySessionJobs* jobs = library->GetFloppyJobs();
  const ERRVAL result = jobs->StartRestore(0, 0, progress);
  if (result == ERRVAL_NEXT_FLOPPY) FUZZ_CHECK(jobs->ContinueRestore(false, progress) == ERRVAL_RESTORE_ABORTED);
  // After a whole restore, and after any failure but those after which the disk may be
  // changed, nothing is left to continue.
  const bool diskMayChange =
      result == ERRVAL_FILE_FORMAT || result == ERRVAL_NO_FLOPPY || result == ERRVAL_WRONG_FLOPPY;
  if (result != ERRVAL_NEXT_FLOPPY && !diskMayChange)
    FUZZ_CHECK(jobs->ContinueRestore(true, progress) == ERRVAL_UNDEFINED);

  static const std::regex allowed(R"(InvalidSession\.txt|Registers\.arx|Config\.arx|Prog_0[0-2]_0[0-3]\.mvx)");
  const std::string slot = root + "/F/Orvex/DriveD/Auto/Session_0.bnk/000.sess";
  size_t inSlot = 0;
  for (const auto& entry : std::filesystem::directory_iterator(slot)) {
    FUZZ_CHECK(std::regex_match(entry.path().filename().string(), allowed));
    ++inSlot;
  }
  // Every other file of the drive is as many as before.
  FUZZ_CHECK(CountFiles(root + "/F") - inSlot == filesBefore - 1);
  // Whatever happened, the slot is emptied for the next input.
  library->DeleteSession(0, 0);
  return 0;
}
