/*
 * Runs the automation library. It holds the library lock, the folders on the writeable drive, ten
 * session banks, the working configuration of the open session and the floppy backup. Each bank
 * operation checks its bounds, takes the lock through cHold and refuses a slot the backup holds.
 * It then delegates to the bank or session and lets cHold flush the changed folder before
 * releasing.
 */
#include "DRAV/Automation/Library/cAutomationLibrary.h"

#include "DRAV/Files/FolderChain.h"
#include "foundation/CorvathLog.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

#include <cstdio>

// The mutex is created before the body runs. The working configuration starts from the defaults
// until a session is restored.
cAutomationLibrary::cAutomationLibrary(cProgramFileMachineSet& machines, u32 lockWaitMs)
    : mMachines(machines), mLockWaitMs(lockWaitMs), mLock(CreateCorvathMutex()) {
  InitSessionConfig(&mWorkingConfig);
}

cAutomationLibrary::~cAutomationLibrary() {
  // A mutex that was never created is not deleted.
  if (mLock != nullptr) DeleteCorvathMutex(mLock);
}

void cAutomationLibrary::MakeFolders(const char* systemDrive, const char* writeableDrive) {
  char folder[64];
  // Only the first character of systemDrive is used: writeable "D:" with system "C:" gives
  // "D:\Orvex\DriveC\Auto".
  std::snprintf(folder, sizeof folder, "%s\\Orvex\\Drive%c\\Auto", writeableDrive, systemDrive[0]);
  mFolder = folder;
  mTempFolder = mFolder + "\\Temp";
  // The chain creates any missing parent folders; Temp then needs only a single folder, since its
  // parent now exists.
  CreateFolderChain(mFolder);
  LogText("Loading automation library from %s\n", folder);
  OsCreateFolder(mTempFolder);
}

ERRVAL cAutomationLibrary::LoadBanks() {
  ERRVAL result = 0;
  for (u32 bank = 0; bank < SESSION_BANKS && result == 0; ++bank) {
    char name[32];
    // Bank 3 gives "\Session_3.bnk"; banks never exceed 9.
    std::snprintf(name, sizeof name, "\\Session_%01u.bnk", bank);
    const std::string folder = mFolder + name;
    OsCreateFolder(folder);
    result = mBanks[bank].Init(bank, folder);
    // A bank is loaded only after its Init succeeds, and the loop condition stops at the first
    // error.
    if (result == 0) result = mBanks[bank].Load();
  }
  // Runs whether or not a bank failed, so the folders made so far reach the disk.
  OsFlushFolder(mFolder);
  return result;
}

bool cAutomationLibrary::Grab() {
  // Waits at most mLockWaitMs, 6000 ms by default.
  if (WaitForCorvathMutex(mLock, mLockWaitMs)) return true;
  ErrorMessage(ERRVAL_TIMED_OUT, "Grabbing automation library mutex\n");
  return false;
}

void cAutomationLibrary::Release() { ReleaseCorvathMutex(mLock); }

cSession* cAutomationLibrary::FindSession(u32 bank, u32 session) {
  if (bank >= SESSION_BANKS || session >= SESSIONS_PER_BANK) return nullptr;
  return &mBanks[bank].Session(session);
}

ERRVAL cAutomationLibrary::CheckSessionSlot(u32 bank, u32 session) const {
  if (bank >= SESSION_BANKS || session >= SESSIONS_PER_BANK) return ERRVAL_OUT_OF_RANGE;
  const cSession& slot = mBanks[bank].Session(session);
  if (!slot.IsValid()) return ERRVAL_INVALID_SESSION;
  if (!slot.IsLoadable()) return ERRVAL_SESSION_NOT_LOADABLE;
  return 0;
}

ERRVAL cAutomationLibrary::GetAutomationBankData(u32 bank, SessionBankDataStructure* data) {
  if (bank >= SESSION_BANKS) return ERRVAL_OUT_OF_RANGE;
  // An empty folder means nothing is flushed when the hold ends, because this call only reads.
  cHold hold(*this, {});
  // A lock timeout answers ERRVAL_OUT_OF_RANGE, the same code as a bad bank.
  if (!hold.Held()) return ERRVAL_OUT_OF_RANGE;
  mBanks[bank].GetBankData(data);
  return 0;
}

ERRVAL cAutomationLibrary::NameAutomationBank(u32 bank, const char* name) {
  if (bank >= SESSION_BANKS) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, mBanks[bank].Folder());
  if (!hold.Held()) return ERRVAL_OUT_OF_RANGE;
  return mBanks[bank].Rename(name);
}

ERRVAL cAutomationLibrary::CommentAutomationBank(u32 bank, const char* comment) {
  if (bank >= SESSION_BANKS) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, mBanks[bank].Folder());
  if (!hold.Held()) return ERRVAL_OUT_OF_RANGE;
  return mBanks[bank].SetComment(comment);
}

ERRVAL cAutomationLibrary::DeleteSession(u32 bank, u32 session) {
  cSession* slot = FindSession(bank, session);
  if (slot == nullptr) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, slot->Folder());
  // A slot the floppy backup holds is refused with the same code as a lock timeout.
  if (!hold.Held() || mBackup.HoldsSlot(bank, session)) return ERRVAL_OUT_OF_RANGE;
  return slot->Clear();
}

ERRVAL cAutomationLibrary::ClearAutomationBank(u32 bank) {
  if (bank >= SESSION_BANKS) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, mBanks[bank].Folder());
  if (!hold.Held() || mBackup.HoldsBank(bank)) return ERRVAL_OUT_OF_RANGE;
  return mBanks[bank].Clear();
}

ERRVAL cAutomationLibrary::EstimateAutomationBackupSize(u32 bank, u32 session, u32* bytes,
                                                        u32* disks) {
  *bytes = *disks = 0;
  cSession* slot = FindSession(bank, session);
  // Out-of-range numbers answer ERRVAL_NOT_FOUND here, not ERRVAL_OUT_OF_RANGE.
  if (slot == nullptr) return ERRVAL_NOT_FOUND;
  cHold hold(*this, {});
  if (!hold.Held()) return ERRVAL_FILESYSTEM;
  if (!slot->IsValid()) return ERRVAL_NOT_FOUND;
  std::vector<u32> sizes;
  const ERRVAL result = slot->FileSizes(&sizes);
  if (result != 0) return result;
  for (const u32 size : sizes) *bytes += size;
  *disks = BackupDisksFor(sizes);
  return 0;
}
