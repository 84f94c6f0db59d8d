// The floppy thread's jobs on the floppy banks: format the disk, write the ten floppy
// banks to it (flush) and read them back (load).
#include "DRAV/Presets/FloppyBankFiles.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "DRAV/Files/cOpenFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/FloppyFormat.h"
#include "platform/os/Files.h"

#include <cstdio>
#include <string>

namespace {
constexpr u32 kResultLineLength = 255;

std::string DiskBankFolder(u32 bank) {
  char folder[16];
  std::snprintf(folder, sizeof folder, "A:\\%03u.bnk", bank);
  return folder;
}

// Bank progress is sent without a record: the job's record stays at its start notice.
void SendBankProgress(iPresetLibraryOwner* owner, u32 bank, u32 requester) {
  owner->SendFloppyNotice(RESPONSE_FLOPPY_BANK_PROGRESS, bank, requester);
}

// The result of a format from one line of what the format program reported; 11 for a line
// that says nothing of it.
ERRVAL FormatOutcome(const std::string& line) {
  if (line.find("Volume Serial Number") != std::string::npos) return 0;
  if (line.find("Cannot open volume") != std::string::npos) return ERRVAL_NO_FLOPPY;
  if (line.find("This media is write protected") != std::string::npos)
    return ERRVAL_FLOPPY_WRITE_PROTECTED;
  if (line.find("Invalid media") != std::string::npos ||
      line.find("Error in IOCTL call") != std::string::npos)
    return ERRVAL_FLOPPY_CORRUPTED;
  return ERRVAL_FILESYSTEM;
}

// Reads the report line by line (lines cut to 255 characters) until a line tells the
// outcome.
ERRVAL ReadFormatResult(const std::string& path) {
  cOpenFile file;
  *file.Out() = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  if (file.Get() == nullptr) return ERRVAL_FILESYSTEM;
  std::string line;
  char buffer[512];
  u32 done = 0;
  bool more = true;
  while (more) {
    more = OsReadFile(file.Get(), buffer, sizeof buffer, &done) && done > 0;
    for (u32 i = 0; i <= done; ++i) {
      const bool end = i == done ? !more : buffer[i] == '\n';
      if (end) {
        const ERRVAL outcome = FormatOutcome(line);
        if (outcome != ERRVAL_FILESYSTEM) return outcome;
        line.clear();
      } else if (i < done && line.size() < kResultLineLength) {
        line.push_back(buffer[i]);
      }
    }
  }
  return ERRVAL_FILESYSTEM;
}

// The disk in A: for the job: the job stays on it, and a disk taken out or changed midway
// ends the job without touching another disk. No disk: 26.
class cJobDisk {
 public:
  cJobDisk() : mDisk(OsOpenDisk('A')) {
    if (mDisk == nullptr) ErrorMessage(ERRVAL_NO_FLOPPY, "No disk in A:");
  }
  ~cJobDisk() {
    if (mDisk != nullptr) OsCloseHandle(mDisk);
  }
  cJobDisk(const cJobDisk&) = delete;
  cJobDisk& operator=(const cJobDisk&) = delete;
  void* Get() const { return mDisk; }

 private:
  void* const mDisk;
};
}  // namespace

ERRVAL cPresetLibrary::mFormatFloppy() {
  const std::string folder = std::string(mWriteableDrive) + "\\Orvex\\Temp";
  const std::string result = folder + "\\FormatResult.txt";
  // A report left by an earlier format must not answer for this one.
  OsSetFileAttributesNormal(result);
  OsDeleteFile(result);
  if (!OsRunFormatProgram({"Format", "A:", folder + "\\FormatFloppy.txt", result})) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Running the floppy format");
    return ERRVAL_FILESYSTEM;
  }
  return ReadFormatResult(result);
}

// Each bank folder of the disk is cleared and written only while the disk the flush began
// on is still in: another disk put in midway is not touched.
ERRVAL cPresetLibrary::mFlushFloppy() {
  const cJobDisk disk;
  if (disk.Get() == nullptr) return ERRVAL_NO_FLOPPY;
  WaitForCorvathMutex(mLibraryLock, CORVATH_INFINITE);
  ERRVAL result = 0;
  for (u32 bank = 0; bank < FLOPPY_BANKS && result == 0; ++bank) {
    const std::string folder = DiskBankFolder(bank);
    if (!OsIsDiskStillIn(disk.Get())) {
      ErrorMessage(ERRVAL_NO_FLOPPY, "The disk was taken out or changed before %s", folder.c_str());
      result = ERRVAL_NO_FLOPPY;
      break;
    }
    if (!OsCreateFolder(folder)) {
      ErrorMessage(ERRVAL_FILESYSTEM, "Creating %s", folder.c_str());
      result = ERRVAL_FILESYSTEM;
      break;
    }
    SendBankProgress(mOwner, bank, mJobRequester);
    result = ClearFloppyBankFolder(folder, disk.Get());
    if (result == 0) result = CopyFloppyBankFiles(mFloppyBanks[bank].Folder(), folder, disk.Get());
  }
  ReleaseCorvathMutex(mLibraryLock);
  return result;
}

// Each bank is read whole from the disk the load began on before it replaces the local
// bank: a disk taken out or changed midway ends the load with the banks not yet loaded, and
// the one under way, as they were. A disk folder that holds no bank empties its bank.
ERRVAL cPresetLibrary::mLoadFloppy() {
  const cJobDisk disk;
  if (disk.Get() == nullptr) return ERRVAL_NO_FLOPPY;
  bool anyBank = false;
  for (u32 bank = 0; bank < FLOPPY_BANKS; ++bank)
    anyBank = anyBank || OsFileExists(DiskBankFolder(bank) + "\\bank.inf");
  if (!anyBank) return ERRVAL_NO_FLOPPY;
  WaitForCorvathMutex(mLibraryLock, CORVATH_INFINITE);
  ERRVAL result = 0;
  for (u32 bank = 0; bank < FLOPPY_BANKS && result == 0; ++bank) {
    cPresetBank& local = mFloppyBanks[bank];
    SendBankProgress(mOwner, bank, mJobRequester);
    FLOPPY_BANK_FILES files;
    result = ReadFloppyBankFiles(DiskBankFolder(bank), disk.Get(), &files);
    if (result != 0) break;
    result = ReplaceFloppyBankFiles(local.Folder(), files);
    // The bank lists what its folder now holds, also after a failed write.
    const ERRVAL reloaded = local.Load();
    if (result == 0) result = reloaded;
  }
  ReleaseCorvathMutex(mLibraryLock);
  for (u32 bank = 0; bank < FLOPPY_BANKS; ++bank)
    mOwner->SendBankChange(FIRST_FLOPPY_BANK + bank, false);
  return result;
}
