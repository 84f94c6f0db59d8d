// Any file as the disks of a session restore, one after the other: the input is cut before
// each archive magic past its start, the first piece the first disk's "A:\Back.arx", each
// further one the disk put in at the restore's call for the next. The slot then holds only
// a session's own file names (or nothing but its marker), no file appears outside it, and
// a whole or failed restore leaves nothing to continue.
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "DRAV/Automation/Library/BackupArchive.h"
#include "DRAV/Automation/Library/cAutomationLibrary.h"
#include "platform/enums/Errval.h"
#include "platform/os/DriveMap.h"
#include "tests/fuzz/FuzzCheck.h"

namespace {
class cNoProgress final : public iFloppyProgress {
 public:
  void Progress(u32 percent) override { FUZZ_CHECK(percent <= 100); }
};

// The input's disks: a new one begins at each archive magic after the input's first byte.
std::vector<std::string> Disks(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::string magic(reinterpret_cast<const char*>(&BACKUP_ARCHIVE_MAGIC), sizeof BACKUP_ARCHIVE_MAGIC);
  std::vector<std::string> disks;
  size_t begin = 0;
  for (size_t next = input.find(magic, 1); next != std::string::npos; next = input.find(magic, next + 1)) {
    disks.push_back(input.substr(begin, next - begin));
    begin = next;
  }
  disks.push_back(input.substr(begin));
  return disks;
}

void PutIn(const std::string& root, const std::string& disk) {
  std::ofstream out(root + "/A/Back.arx", std::ios::binary | std::ios::trunc);
  out.write(disk.data(), static_cast<std::streamsize>(disk.size()));
}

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
  const std::vector<std::string> disks = Disks(data, size);
  PutIn(root, disks[0]);
  cNoProgress progress;
  iFloppySessionJobs* jobs = library->GetFloppyJobs();
  ERRVAL result = jobs->StartRestore(0, 0, progress);
  for (size_t disk = 1; disk < disks.size() && result == ERRVAL_NEXT_FLOPPY; ++disk) {
    PutIn(root, disks[disk]);
    result = jobs->ContinueRestore(true, progress);
  }
  // A restore that asks for a disk (the next, or the right one at a later disk) waits and
  // gives up at a cancel; after a whole restore, and after any other failure but a first disk
  // that may be changed, nothing is left to continue.
  const bool diskMayChange =
      result == ERRVAL_FILE_FORMAT || result == ERRVAL_NO_FLOPPY || result == ERRVAL_WRONG_FLOPPY;
  if (result == ERRVAL_NEXT_FLOPPY) FUZZ_CHECK(jobs->Waiting() == SESSION_RESTORE_WAITS);
  if (jobs->Waiting() == SESSION_RESTORE_WAITS) {
    FUZZ_CHECK(result == ERRVAL_NEXT_FLOPPY || diskMayChange);
    FUZZ_CHECK(jobs->ContinueRestore(false, progress) == ERRVAL_RESTORE_ABORTED);
  } else if (!diskMayChange) {
    FUZZ_CHECK(jobs->ContinueRestore(true, progress) == ERRVAL_UNDEFINED);
  }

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
