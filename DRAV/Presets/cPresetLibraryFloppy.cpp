// The floppy thread, the requests that queue its jobs, and the session backup and restore
// steps it runs for the automation library.
#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
enum FLOPPY_MESSAGE : u16 {
  MSG_FORMAT = 0,
  MSG_FLUSH = 1,
  MSG_LOAD = 2,
  MSG_BACKUP = 3,
  MSG_BACKUP_CONTINUE = 4,
  MSG_RESTORE = 5,
  MSG_RESTORE_CONTINUE = 6,
  MSG_EXIT = 7,
};
constexpr u32 kFlagExit = 1;
// A job's message value: the requester's tag above the next-disk flag of a continue.
constexpr std::uintptr_t kNextDiskBit = 1;
constexpr unsigned kRequesterShift = 1;
constexpr u32 kRequestWaitMs = 2000;
constexpr u32 kSessionSlots = 10;

void WriteTextFile(const std::string& path, const std::string& text) {
  OsSetFileAttributesNormal(path);
  if (!OsWriteStoredFile(path, text)) ErrorMessage(ERRVAL_FILE_WRITE, "Writing %s", path.c_str());
}

// Progress of a session step as notification 22, for the step's requester.
class cProgressNotices final : public iFloppyProgress {
 public:
  cProgressNotices(iPresetLibraryOwner* owner, u32 requester) : mOwner(owner), mRequester(requester) {}
  void Progress(u32 percent) override {
    mOwner->SendFloppyNotice(RESPONSE_FLOPPY_PROGRESS, percent, mRequester);
  }

 private:
  iPresetLibraryOwner* mOwner;
  u32 mRequester;
};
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
  if (!mFloppyThreadBlock.PostCorvathThreadMessage(MSG_EXIT, 0))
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
    if ((flags & kFlagExit) != 0 || (message && id == MSG_EXIT)) return;
    if (message) mRunFloppyJob(id, value);
  }
}

void cPresetLibrary::mEndFloppyJob() { OsReleaseSemaphore(mFloppyLock); }

void cPresetLibrary::mFloppyNotice(DATABASE_RESPONSE_TYPE type, u32 value) {
  mOwner->SendFloppyNotice(type, value, mJobRequester);
}

// The notification that a queued job has started. It is sent here rather than by the
// request, so that it always comes before the job's result.
void cPresetLibrary::mAnnounceFloppyJob(u16 message) {
  switch (message) {
    case MSG_FORMAT: mFloppyNotice(RESPONSE_FLOPPY_FORMAT, ERRVAL_FLOPPY_FORMATTING); break;
    case MSG_FLUSH: mFloppyNotice(RESPONSE_FLOPPY_FLUSH, ERRVAL_FLOPPY_SENDING); break;
    case MSG_LOAD: mFloppyNotice(RESPONSE_FLOPPY_LOAD, ERRVAL_FLOPPY_LOADING); break;
    case MSG_BACKUP: mFloppyNotice(RESPONSE_BACKUP_STATE, ERRVAL_BACKUP_STARTED); break;
    case MSG_RESTORE: mFloppyNotice(RESPONSE_RESTORE_STATE, ERRVAL_RESTORE_STARTED); break;
    default: break;
  }
}

void cPresetLibrary::mRunFloppyJob(u16 message, std::uintptr_t value) {
  mJobRequester = static_cast<u32>(value >> kRequesterShift);
  mAnnounceFloppyJob(message);
  switch (message) {
    case MSG_FORMAT: {
      const ERRVAL result = mFormatFloppy();
      mEndFloppyJob();
      mFloppyNotice(RESPONSE_FLOPPY_FORMAT, static_cast<u32>(result));
      break;
    }
    case MSG_FLUSH: {
      const ERRVAL result = mFlushFloppy();
      mEndFloppyJob();
      mFloppyNotice(RESPONSE_FLOPPY_FLUSH, result == 0 ? 0 : ERRVAL_FLOPPY_FLUSH);
      break;
    }
    case MSG_LOAD: {
      const ERRVAL result = mLoadFloppy();
      mEndFloppyJob();
      mFloppyNotice(RESPONSE_FLOPPY_LOAD, result == 0 ? 0 : ERRVAL_FLOPPY_LOAD);
      break;
    }
    case MSG_BACKUP:
    case MSG_BACKUP_CONTINUE:
    case MSG_RESTORE:
    case MSG_RESTORE_CONTINUE:
      mSessionFloppyJob(message, (value & kNextDiskBit) != 0);
      break;
    default:
      break;
  }
}

void cPresetLibrary::mSessionFloppyJob(u16 message, bool nextDisk) {
  cProgressNotices progress(mOwner, mJobRequester);
  ERRVAL result = ERRVAL_FILESYSTEM;
  const bool restore = message == MSG_RESTORE || message == MSG_RESTORE_CONTINUE;
  if (mSessionJobs != nullptr) {
    switch (message) {
      case MSG_BACKUP: result = mSessionJobs->StartBackup(mJobBank, mJobSession, progress); break;
      case MSG_BACKUP_CONTINUE: result = mSessionJobs->ContinueBackup(nextDisk, progress); break;
      case MSG_RESTORE: result = mSessionJobs->StartRestore(mJobBank, mJobSession, progress); break;
      default: result = mSessionJobs->ContinueRestore(nextDisk, progress); break;
    }
  }
  const u32 bank = mJobBank;
  mEndFloppyJob();
  // A restore step changes what the session bank lists.
  if (restore) mOwner->SendBankChange(bank, true);
  mFloppyNotice(restore ? RESPONSE_RESTORE_STATE : RESPONSE_BACKUP_STATE, static_cast<u32>(result));
}

ERRVAL cPresetLibrary::mRequestFloppyJob(u16 message, bool nextDisk, u32 requester, bool takeLocks,
                                         u32 bank, u32 session) {
  if (takeLocks) {
    if (!WaitForCorvathMutex(mLibraryLock, kRequestWaitMs)) {
      ErrorMessage(ERRVAL_TIMED_OUT, "Grabbing preset library for a floppy job");
      return ERRVAL_TIMED_OUT;
    }
    const bool floppy = OsWait(mFloppyLock, kRequestWaitMs) == OsWaitResult::Signalled;
    ReleaseCorvathMutex(mLibraryLock);
    if (!floppy) {
      ErrorMessage(ERRVAL_TIMED_OUT, "Grabbing the floppy");
      return ERRVAL_TIMED_OUT;
    }
  }
  if (message == MSG_BACKUP || message == MSG_RESTORE) {
    mJobBank = bank;
    mJobSession = session;
  }
  const std::uintptr_t value =
      (static_cast<std::uintptr_t>(requester) << kRequesterShift) | (nextDisk ? kNextDiskBit : 0);
  if (!mFloppyThreadBlock.PostCorvathThreadMessage(message, value)) {
    ErrorMessage(ERRVAL_FLOPPY_QUEUE_FULL, "Can't talk to flippy dosk!");
    if (takeLocks) mEndFloppyJob();
    return ERRVAL_FLOPPY_QUEUE_FULL;
  }
  return 0;
}

ERRVAL cPresetLibrary::RequestFloppyFormat(u32 requester) {
  return mRequestFloppyJob(MSG_FORMAT, false, requester, true);
}

ERRVAL cPresetLibrary::RequestFloppyFlush(u32 requester) {
  return mRequestFloppyJob(MSG_FLUSH, false, requester, true);
}

ERRVAL cPresetLibrary::RequestFloppyLoad(u32 requester) {
  return mRequestFloppyJob(MSG_LOAD, false, requester, true);
}

ERRVAL cPresetLibrary::RequestSessionBackup(u32 bank, u32 session, u32 requester) {
  if (bank >= kSessionSlots || session >= kSessionSlots) return ERRVAL_NOT_FOUND;
  return mRequestFloppyJob(MSG_BACKUP, false, requester, true, bank, session);
}

ERRVAL cPresetLibrary::RequestBackupContinue(bool nextDisk, u32 requester) {
  return mRequestFloppyJob(MSG_BACKUP_CONTINUE, nextDisk, requester, true);
}

ERRVAL cPresetLibrary::RequestSessionRestore(u32 bank, u32 session, u32 requester) {
  if (bank >= kSessionSlots || session >= kSessionSlots) return ERRVAL_NOT_FOUND;
  return mRequestFloppyJob(MSG_RESTORE, false, requester, true, bank, session);
}

ERRVAL cPresetLibrary::RequestRestoreContinue(bool nextDisk, u32 requester) {
  return mRequestFloppyJob(MSG_RESTORE_CONTINUE, nextDisk, requester, false);
}
