// The bank commands of the system command handler and the slot query. Each takes the
// library lock for at most 5000 ms and gives it back on every path.
#include "DRAV/Presets/cLibraryLockHold.h"
#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/Presets/iPresetLibraryOwner.h"
#include "platform/enums/Errval.h"

#include <cstring>

namespace {
// The wait passed to cLibraryLockHold; a command that does not get the lock in time changes
// nothing and answers NOT_FOUND, except ClearBank (OUT_OF_RANGE) and GetPresetInfo (false).
constexpr u32 kBankCommandWaitMs = 5000;
constexpr u32 kAnyPartitionType = 0;
}  // namespace

// Only a change to a session register bank marks the owner's current session dirty. Callers pass
// the flag FindBank reported and call this only after the change answered 0.
void cPresetLibrary::mSessionChanged(bool sessionRegister) {
  if (sessionRegister) mOwner->SetCurrentSessionDirty(true);
}

ERRVAL cPresetLibrary::GetBankData(u32 bank, BankDataStructure* data, u32 partitionType,
                                   u32 registerType) {
  // A null buffer is refused before the lock is taken. Otherwise the buffer is zeroed first, so a
  // caller that gets an error still holds an all-zero structure.
  if (data == nullptr) return ERRVAL_OUT_OF_RANGE;
  std::memset(data, 0, sizeof *data);
  cLibraryLockHold lock(mLibraryLock, kBankCommandWaitMs);
  if (!lock.Held()) return ERRVAL_NOT_FOUND;
  // Reads accept any bank kind; the commands that change a bank ask FindBank for
  // BANK_KIND_WRITABLE only.
  const cPresetBank* found = FindBank(bank, partitionType, registerType, BANK_KIND_ANY);
  if (found == nullptr) return ERRVAL_NOT_FOUND;
  found->GetBankData(data);
  return 0;
}

ERRVAL cPresetLibrary::NameBank(u32 bank, const char* name, u32 registerType) {
  return mChangeBankText(bank, name, registerType, &cPresetBank::Rename);
}

ERRVAL cPresetLibrary::CommentBank(u32 bank, const char* comment, u32 registerType) {
  return mChangeBankText(bank, comment, registerType, &cPresetBank::SetComment);
}

// NameBank and CommentBank share this path and differ only in the cPresetBank member called
// through the member pointer. A lock that is not held is folded into the NOT_FOUND answer.
ERRVAL cPresetLibrary::mChangeBankText(u32 bank, const char* text, u32 registerType,
                                       ERRVAL (cPresetBank::*change)(const char*)) {
  if (text == nullptr) return ERRVAL_OUT_OF_RANGE;
  cLibraryLockHold lock(mLibraryLock, kBankCommandWaitMs);
  bool session = false;
  cPresetBank* found =
      lock.Held() ? FindBank(bank, kAnyPartitionType, registerType, BANK_KIND_WRITABLE, &session)
                  : nullptr;
  if (found == nullptr) return ERRVAL_NOT_FOUND;
  const ERRVAL result = (found->*change)(text);
  if (result == 0) mSessionChanged(session);
  // The drive is flushed after a failed change as well as after a successful one.
  mFlushWriteableDrive();
  return result;
}

ERRVAL cPresetLibrary::CopyBank(u32 source, u32 destination, u32 partitionType, u32 sourceType,
                                u32 destinationType) {
  cLibraryLockHold lock(mLibraryLock, kBankCommandWaitMs);
  if (!lock.Held()) return ERRVAL_NOT_FOUND;
  bool session = false;
  // The source may be any bank kind, but the destination must be writable; only the destination
  // reports whether it is a session register bank.
  const cPresetBank* from = FindBank(source, partitionType, sourceType, BANK_KIND_ANY);
  cPresetBank* to =
      FindBank(destination, partitionType, destinationType, BANK_KIND_WRITABLE, &session);
  if (from == nullptr || to == nullptr) return ERRVAL_NOT_FOUND;
  // Copying a bank onto itself is refused with ERRVAL_UNDEFINED before anything is written.
  if (from == to) return ERRVAL_UNDEFINED;
  // Before a session register bank is overwritten, the owner checks references to it; a nonzero
  // answer is returned as it stands and nothing is copied.
  if (session) {
    const ERRVAL refused = mOwner->CheckBankReference(destination);
    if (refused != 0) return refused;
  }
  const ERRVAL result = to->CopyFrom(*from);
  if (result == 0) {
    mSessionChanged(session);
  } else {
    // Whatever the failed copy left behind, the slots show what the folder holds.
    to->Load();
  }
  mFlushWriteableDrive();
  return result;
}

ERRVAL cPresetLibrary::DeleteProgram(u32 bank, u32 program, u32 registerType, u8 confirmed) {
  cLibraryLockHold lock(mLibraryLock, kBankCommandWaitMs);
  if (!lock.Held()) return ERRVAL_NOT_FOUND;
  bool session = false;
  cPresetBank* found = FindBank(bank, kAnyPartitionType, registerType, BANK_KIND_WRITABLE, &session);
  // An unknown bank and a program at or above PROGRAMS_PER_BANK both answer OUT_OF_RANGE.
  if (found == nullptr || program >= PROGRAMS_PER_BANK) return ERRVAL_OUT_OF_RANGE;
  // A nonzero confirmed flag skips the owner's reference check. Only session register banks are
  // checked at all.
  if (session && confirmed == 0) {
    const ERRVAL refused = mOwner->CheckProgramReference(bank, program);
    if (refused != 0) return refused;
  }
  const ERRVAL result = found->DeleteProgram(program);
  if (result == 0) mSessionChanged(session);
  mFlushWriteableDrive();
  return result;
}

ERRVAL cPresetLibrary::ClearBank(u32 bank, u32 registerType) {
  cLibraryLockHold lock(mLibraryLock, kBankCommandWaitMs);
  // Unlike the other bank commands, a lock that is not held answers OUT_OF_RANGE here.
  if (!lock.Held()) return ERRVAL_OUT_OF_RANGE;
  bool session = false;
  cPresetBank* found = FindBank(bank, kAnyPartitionType, registerType, BANK_KIND_WRITABLE, &session);
  if (found == nullptr) return ERRVAL_OUT_OF_RANGE;
  if (session) {
    const ERRVAL refused = mOwner->CheckBankReference(bank);
    if (refused != 0) return refused;
  }
  // The text handed to Clear depends on the bank number: FIRST_FLOPPY_BANK and above get "Floppy
  // Bank", and register banks get "User Bank".
  const bool floppy = bank >= FIRST_FLOPPY_BANK;
  const ERRVAL result = found->Clear(floppy ? "Floppy Bank" : "User Bank");
  if (result == 0) mSessionChanged(session);
  mFlushWriteableDrive();
  return result;
}

bool cPresetLibrary::GetPresetInfo(u32 bank, u32 program, u32 partitionType, u32 registerType,
                                   PresetInfoStructure* info) {
  cLibraryLockHold lock(mLibraryLock, kBankCommandWaitMs);
  if (!lock.Held() || info == nullptr || program >= PROGRAMS_PER_BANK) return false;
  const cPresetBank* found = FindBank(bank, partitionType, registerType, BANK_KIND_ANY);
  if (found == nullptr) return false;
  *info = found->Slot(program);
  // The slot is copied whether or not it holds a program, and the answer is its valid flag. A
  // false answer for a found bank therefore still leaves the empty slot's contents in *info.
  return info->valid != 0;
}
