// The steps of saving and opening a session, each under the library lock.
#include "DRAV/Automation/Library/cAutomationLibrary.h"

#include "platform/enums/Errval.h"

namespace {
// A save step that fails ends the save: the session the slot held before comes back.
ERRVAL Saved(cSession* slot, ERRVAL result) {
  if (result != 0) slot->AbandonSave();
  return result;
}
}  // namespace

ERRVAL cAutomationLibrary::SaveSessionRegisters(u32 bank, u32 session) {
  cSession* slot = FindSession(bank, session);
  if (slot == nullptr) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, slot->Folder());
  if (!hold.Held() || mBackup.HoldsSlot(bank, session)) return ERRVAL_FILESYSTEM;
  // A save that stops half-way must not leave new registers beside old machine files in
  // a slot that lists as valid.
  ERRVAL result = slot->MarkInvalid();
  if (result == 0) result = slot->SaveRegisters(mTempFolder);
  return Saved(slot, result);
}

ERRVAL cAutomationLibrary::RestoreSessionRegisters(u32 bank, u32 session) {
  cSession* slot = FindSession(bank, session);
  if (slot == nullptr) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, mTempFolder);
  if (!hold.Held()) return ERRVAL_FILESYSTEM;
  return slot->RestoreRegisters(mTempFolder);
}

ERRVAL cAutomationLibrary::SaveSessionConfig(u32 bank, u32 session, const char* name,
                                             const char* notes) {
  cSession* slot = FindSession(bank, session);
  if (slot == nullptr) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, slot->Folder());
  if (!hold.Held() || mBackup.HoldsSlot(bank, session)) return ERRVAL_FILESYSTEM;
  return Saved(slot, slot->SaveConfig(&mWorkingConfig, name, notes));
}

ERRVAL cAutomationLibrary::RestoreSessionConfig(u32 bank, u32 session,
                                                const SESSION_SYSTEM_STATE& target) {
  cSession* slot = FindSession(bank, session);
  if (slot == nullptr) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, {});
  if (!hold.Held()) return ERRVAL_FILESYSTEM;
  const ERRVAL result = slot->RestoreConfig(&mWorkingConfig);
  return result != 0 ? result : ApplySessionConfig(mWorkingConfig, target);
}

ERRVAL cAutomationLibrary::SaveSessionMachines(u32 bank, u32 session) {
  cSession* slot = FindSession(bank, session);
  if (slot == nullptr) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, slot->Folder());
  if (!hold.Held() || mBackup.HoldsSlot(bank, session)) return ERRVAL_FILESYSTEM;
  return Saved(slot, mMachines.SaveAll(slot->Folder()));
}

ERRVAL cAutomationLibrary::RestoreSessionMachines(u32 bank, u32 session,
                                                  const SESSION_SYSTEM_STATE& target) {
  cSession* slot = FindSession(bank, session);
  if (slot == nullptr) return ERRVAL_OUT_OF_RANGE;
  // The machines' working files change; the session's stay as they are.
  cHold hold(*this, mTempFolder);
  if (!hold.Held()) return ERRVAL_FILESYSTEM;
  MACHINE_START starts[AUTOMATION_RECORD_COUNT] = {};
  const ERRVAL result = mMachines.RestoreAll(slot->Folder(), starts);
  if (result == 0) StoreMachineStarts(starts, target);
  return result;
}

ERRVAL cAutomationLibrary::MarkSessionValid(u32 bank, u32 session) {
  cSession* slot = FindSession(bank, session);
  if (slot == nullptr) return ERRVAL_OUT_OF_RANGE;
  cHold hold(*this, slot->Folder());
  if (!hold.Held() || mBackup.HoldsSlot(bank, session)) return ERRVAL_FILESYSTEM;
  return Saved(slot, slot->MarkValid());
}
