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

// A notice of a job for its requester, after the system database's record of the job's
// state (a job that no client asked for has no record).
void SendJobNotice(iPresetLibraryOwner* owner, DATABASE_RESPONSE_TYPE type, u32 value, u32 requester,
                   FLOPPY_JOB_STATE state) {
  if (requester != 0) owner->RecordFloppyJob({requester, type, value, state});
  owner->SendFloppyNotice(type, value, requester);
}

// Progress of a session step as notification 22, for the step's requester.
class cProgressNotices final : public iFloppyProgress {
 public:
  cProgressNotices(iPresetLibraryOwner* owner, u32 requester) : mOwner(owner), mRequester(requester) {}
  void Progress(u32 percent) override {
    SendJobNotice(mOwner, RESPONSE_FLOPPY_PROGRESS, percent, mRequester, FLOPPY_JOB_RUNNING);
  }

 private:
  iPresetLibraryOwner* mOwner;
  u32 mRequester;
};

bool HoldsFloppy(FLOPPY_SESSION_WAIT wait) {
  return wait == SESSION_BACKUP_WAITS || wait == SESSION_RESTORE_WAITS;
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

void cPresetLibrary::mFloppyNotice(DATABASE_RESPONSE_TYPE type, u32 value, FLOPPY_JOB_STATE state) {
  SendJobNotice(mOwner, type, value, mJobRequester, state);
}

// The notification that a queued job has started. It is sent here rather than by the
// request, so that it always comes before the job's result.
void cPresetLibrary::mAnnounceFloppyJob(u16 message) {
  switch (message) {
    case MSG_FORMAT: mFloppyNotice(RESPONSE_FLOPPY_FORMAT, ERRVAL_FLOPPY_FORMATTING, FLOPPY_JOB_RUNNING); break;
    case MSG_FLUSH: mFloppyNotice(RESPONSE_FLOPPY_FLUSH, ERRVAL_FLOPPY_SENDING, FLOPPY_JOB_RUNNING); break;
    case MSG_LOAD: mFloppyNotice(RESPONSE_FLOPPY_LOAD, ERRVAL_FLOPPY_LOADING, FLOPPY_JOB_RUNNING); break;
    case MSG_BACKUP: mFloppyNotice(RESPONSE_BACKUP_STATE, ERRVAL_BACKUP_STARTED, FLOPPY_JOB_RUNNING); break;
    case MSG_RESTORE: mFloppyNotice(RESPONSE_RESTORE_STATE, ERRVAL_RESTORE_STARTED, FLOPPY_JOB_RUNNING); break;
    default: break;
  }
}

void cPresetLibrary::mRunFloppyJob(u16 message, std::uintptr_t value) {
  mJobRequester = static_cast<u32>(value >> kRequesterShift);
  // A restore start that waited to be tried again by another client ends with this start:
  // that client has nothing left to answer.
  if ((message == MSG_BACKUP || message == MSG_RESTORE) && mSessionWait == SESSION_RESTORE_START_RETRY &&
      mSessionWaitOwner != mJobRequester && mSessionWaitOwner != 0) {
    mOwner->RecordFloppyJob({mSessionWaitOwner, RESPONSE_RESTORE_STATE, 0, FLOPPY_JOB_NONE});
  }
  mAnnounceFloppyJob(message);
  switch (message) {
    case MSG_FORMAT: {
      const ERRVAL result = mFormatFloppy();
      mEndFloppyJob();
      mFloppyNotice(RESPONSE_FLOPPY_FORMAT, static_cast<u32>(result), FLOPPY_JOB_ENDED);
      break;
    }
    case MSG_FLUSH: {
      const ERRVAL result = mFlushFloppy();
      mEndFloppyJob();
      mFloppyNotice(RESPONSE_FLOPPY_FLUSH, result == 0 ? 0 : ERRVAL_FLOPPY_FLUSH, FLOPPY_JOB_ENDED);
      break;
    }
    case MSG_LOAD: {
      const ERRVAL result = mLoadFloppy();
      mEndFloppyJob();
      mFloppyNotice(RESPONSE_FLOPPY_LOAD, result == 0 ? 0 : ERRVAL_FLOPPY_LOAD, FLOPPY_JOB_ENDED);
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
  // Before the floppy is given back: the next request reads whose answer the steps wait for.
  mSessionWait = mSessionJobs != nullptr ? mSessionJobs->Waiting() : SESSION_WAITS_FOR_NOTHING;
  mSessionWaitOwner = mSessionWait != SESSION_WAITS_FOR_NOTHING ? mJobRequester : 0;
  mEndFloppyJob();
  // A restore step changes what the session bank lists.
  if (restore) mOwner->SendBankChange(bank, true);
  mFloppyNotice(restore ? RESPONSE_RESTORE_STATE : RESPONSE_BACKUP_STATE, static_cast<u32>(result),
                mSessionWait != SESSION_WAITS_FOR_NOTHING ? FLOPPY_JOB_WAITING : FLOPPY_JOB_ENDED);
}

// Under the floppy lock: a backup or restore that waits for its requester's answer holds
// the floppy against every other start, and only its requester may answer it.
ERRVAL cPresetLibrary::mCheckSessionWait(u16 message, u32 requester) const {
  switch (message) {
    case MSG_BACKUP:
    case MSG_RESTORE:
      if (!HoldsFloppy(mSessionWait)) return 0;
      ErrorMessage(ERRVAL_TIMED_OUT, "The floppy waits for the answer to another backup or restore");
      return ERRVAL_TIMED_OUT;
    case MSG_BACKUP_CONTINUE:
      if (mSessionWait == SESSION_BACKUP_WAITS && mSessionWaitOwner == requester) return 0;
      break;
    case MSG_RESTORE_CONTINUE:
      if ((mSessionWait == SESSION_RESTORE_WAITS || mSessionWait == SESSION_RESTORE_START_RETRY) &&
          mSessionWaitOwner == requester)
        return 0;
      break;
    default:
      return 0;
  }
  LogText("An answer to a floppy prompt whose job no longer waits for it is dropped\n");
  return ERRVAL_NOT_FOUND;
}

ERRVAL cPresetLibrary::mRequestFloppyJob(u16 message, bool nextDisk, u32 requester, u32 bank, u32 session) {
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
  const ERRVAL refused = mCheckSessionWait(message, requester);
  if (refused != 0) {
    mEndFloppyJob();
    return refused;
  }
  if (message == MSG_BACKUP || message == MSG_RESTORE) {
    mJobBank = bank;
    mJobSession = session;
  }
  const std::uintptr_t value =
      (static_cast<std::uintptr_t>(requester) << kRequesterShift) | (nextDisk ? kNextDiskBit : 0);
  if (!mFloppyThreadBlock.PostCorvathThreadMessage(message, value)) {
    ErrorMessage(ERRVAL_FLOPPY_QUEUE_FULL, "Can't talk to flippy dosk!");
    mEndFloppyJob();
    return ERRVAL_FLOPPY_QUEUE_FULL;
  }
  return 0;
}

ERRVAL cPresetLibrary::RequestFloppyFormat(u32 requester) {
  return mRequestFloppyJob(MSG_FORMAT, false, requester);
}

ERRVAL cPresetLibrary::RequestFloppyFlush(u32 requester) {
  return mRequestFloppyJob(MSG_FLUSH, false, requester);
}

ERRVAL cPresetLibrary::RequestFloppyLoad(u32 requester) {
  return mRequestFloppyJob(MSG_LOAD, false, requester);
}

ERRVAL cPresetLibrary::RequestSessionBackup(u32 bank, u32 session, u32 requester) {
  if (bank >= kSessionSlots || session >= kSessionSlots) return ERRVAL_NOT_FOUND;
  return mRequestFloppyJob(MSG_BACKUP, false, requester, bank, session);
}

ERRVAL cPresetLibrary::RequestBackupContinue(bool nextDisk, u32 requester) {
  return mRequestFloppyJob(MSG_BACKUP_CONTINUE, nextDisk, requester);
}

ERRVAL cPresetLibrary::RequestSessionRestore(u32 bank, u32 session, u32 requester) {
  if (bank >= kSessionSlots || session >= kSessionSlots) return ERRVAL_NOT_FOUND;
  return mRequestFloppyJob(MSG_RESTORE, false, requester, bank, session);
}

ERRVAL cPresetLibrary::RequestRestoreContinue(bool nextDisk, u32 requester) {
  return mRequestFloppyJob(MSG_RESTORE_CONTINUE, nextDisk, requester);
}
