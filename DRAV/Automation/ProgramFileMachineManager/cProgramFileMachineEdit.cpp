// The user's event edits: a move or a delete of one event, each committed as an undoable
// pass over the whole automation.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"

#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "platform/enums/Errval.h"

ERRVAL cProgramFileMachineManager::ChangeEventTime(u32 index, u32 ticks,
                                                   const EVENT_EDIT_LIMITS& limits,
                                                   u32 originatorTag) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (!mOpened) return ERRVAL_FILESYSTEM;
  std::vector<u8> edited;
  u32 at = index;
  const ERRVAL err = MoveProgramFileEvent(mFile, index, ticks, limits, &edited, &at);
  return mFinishEdit(err, index, edited, at, originatorTag);
}

ERRVAL cProgramFileMachineManager::DeleteEvent(u32 index, u32 originatorTag) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (!mOpened) return ERRVAL_FILESYSTEM;
  bool globalSlots[AUTOMATION_SLOT_COUNT];
  for (u32 i = 0; i < AUTOMATION_SLOT_COUNT; ++i) globalSlots[i] = mRecord().slots[i].globalMark != 0;
  std::vector<u8> edited;
  u32 at = index;
  const ERRVAL err = DeleteProgramFileEvent(mFile, index, globalSlots, &edited, &at);
  return mFinishEdit(err, index, edited, at, originatorTag);
}

ERRVAL cProgramFileMachineManager::mFinishEdit(ERRVAL err, u32 index, const std::vector<u8>& edited,
                                               u32 at, u32 originatorTag) {
  // An index the file does not have names no event to point the lists at.
  if (err == ERRVAL_OUT_OF_RANGE) return err;
  if (err == 0) {
    // The edit is a pass of its own: a pass running now ends unmerged.
    mPassRunning = false;
    mClosePassFiles();
    mClearPending();
    mContext.core->Database()->SetCurrentSessionDirty(true);
    err = mInstall(edited, true);
    mOpen();
  }
  mContext.core->NotifyMachine(RESPONSE_AUTOMATION_EVENT_LOCATE, mUnit, mPartition,
                               err == 0 ? at : index, originatorTag);
  return err;
}
