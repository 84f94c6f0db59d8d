// Committing a machine's pass into its program file, and the one step of undo and redo.
#include "DRAV/Automation/ProgramFileMachineManager/PassMerge.h"
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"

#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

// Undo's mRotate("ProgN", "ProgB") renames Prog to ProgN, the redo copy, and ProgB to Prog.
// Callers delete any existing file with the aside name first.
ERRVAL cProgramFileMachineManager::mRotate(const char* aside, const char* in) {
  const std::string current = FilePath("Prog");
  const std::string asidePath = FilePath(aside);
  if (!OsRenameFile(current, asidePath)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Unit:%u Partition:%u Renaming program file", mUnit, mPartition);
    return ERRVAL_FILESYSTEM;
  }
  if (!OsRenameFile(FilePath(in), current)) {
    // Without this the machine would be left without its program file.
    OsRenameFile(asidePath, current);
    ErrorMessage(ERRVAL_FILESYSTEM, "Unit:%u Partition:%u Renaming new program file", mUnit, mPartition);
    return ERRVAL_FILESYSTEM;
  }
  return 0;
}

void cProgramFileMachineManager::mClearPending() {
  PARTITION_AUTOMATION_RECORD& record = mRecord();
  PARTITION_AUTOMATION_REQUEST& request = record.request;
  request.ownProgramChange = request.ownMuteChange = 0;
  request.programRequest = request.muteRequest = request.parametersPlayed = 0;
  for (PARAMETER_AUTOMATION_SLOT& slot : record.slots) slot.changed = slot.newValueWaiting = 0;
  mSetSnapshotEnable(false);
}

// Pending requests are cleared even when there is nothing to commit. The pass files are read whole
// and merged with the checked old file, and Prog changes only in mInstall, after every step has
// worked.
ERRVAL cProgramFileMachineManager::mCommit(bool afterStop, bool undoable) {
  mClearPending();
  if (!mPassHasData) return 0;
  mPassHasData = false;
  if (mPassFault != 0) {
    // Part of the pass never reached its files: the program file stays as it was.
    ErrorMessage(mPassFault, "Unit:%u Partition:%u Dropping a pass its files could not hold", mUnit, mPartition);
    // Dropping the pass also ends undo and redo.
    mRedoKept = false;
    mSetUndoStatus(UNDO_NONE);
    return mPassFault;
  }
  // The session is marked dirty before the files are read, so a failed merge still leaves it
  // dirty.
  mContext.core->Database()->SetCurrentSessionDirty(true);

  std::vector<u8> old, program, mute, parameters, merged;
  // Reading the files is the first step of merging the program changes.
  MERGE_STEP failed = MERGE_STEP_PROGRAM;
  ERRVAL err = ReadWholeFile(FilePath("Prog"), &old);
  if (err == 0) err = CheckProgramFile(old);
  if (err == 0) err = ReadWholeFile(FilePath("TProg"), &program);
  if (err == 0) err = ReadWholeFile(FilePath("TMut"), &mute);
  if (err == 0) err = ReadWholeFile(FilePath("TPar"), &parameters);
  if (err == 0) err = MergePass(old, {&program, &mute, &parameters}, afterStop, &merged, &failed);
  // On any failure Prog stays as it was and undo is no longer offered.
  if (err != 0) {
    ErrorMessage(err, "Unit:%u Partition:%u %s", mUnit, mPartition, MergeStepText(failed));
    mRedoKept = false;
    mSetUndoStatus(UNDO_NONE);
    return err;
  }
  return mInstall(merged, undoable);
}

// ProgN is written first and the old ProgB removed; the rotate then moves Prog to ProgB and ProgN
// to Prog. A failed write therefore leaves Prog untouched.
ERRVAL cProgramFileMachineManager::mInstall(const std::vector<u8>& file, bool undoable) {
  const std::string fresh = FilePath("ProgN");
  const std::string undo = FilePath("ProgB");
  if (OsFileExists(fresh)) OsDeleteFile(fresh);
  ERRVAL err = WriteWholeFile(fresh, file);
  if (err == 0) {
    if (OsFileExists(undo)) OsDeleteFile(undo);
    err = mRotate("ProgB", "ProgN");
  }
  // Without undo the file before is not kept.
  if (!undoable && OsFileExists(undo)) OsDeleteFile(undo);
  if (err != 0) ErrorMessage(err, "Unit:%u Partition:%u Replacing program file", mUnit, mPartition);
  // Set only when this install worked and can be undone, which matches whether ProgB is kept.
  mRedoKept = err == 0 && undoable;
  mSetUndoStatus(mRedoKept ? UNDO_AVAILABLE : UNDO_NONE);
  return err;
}

// Pass files close and the file is marked unopened before the renames. mOpen then reads Prog again
// whether or not they worked.
void cProgramFileMachineManager::Undo(s32 position) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (mUndoStatus != UNDO_AVAILABLE) return;
  mClosePassFiles();
  mOpened = false;
  const std::string redo = FilePath("ProgN");
  // A leftover ProgN is removed so the current file can take that name as the redo copy.
  if (OsFileExists(redo)) OsDeleteFile(redo);
  const ERRVAL err = mRotate("ProgN", "ProgB");
  mOpen();
  // A failed rotate ends undo entirely.
  mSetUndoStatus(err == 0 ? REDO_AVAILABLE : UNDO_NONE);
  Locate(position);
}

// Mirrors Undo: Prog goes back to ProgB, and the redo copy ProgN becomes Prog.
void cProgramFileMachineManager::Redo(s32 position) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (mUndoStatus != REDO_AVAILABLE) return;
  mClosePassFiles();
  mOpened = false;
  const std::string undo = FilePath("ProgB");
  if (OsFileExists(undo)) OsDeleteFile(undo);
  const ERRVAL err = mRotate("ProgB", "ProgN");
  mOpen();
  mSetUndoStatus(err == 0 ? UNDO_AVAILABLE : UNDO_NONE);
  Locate(position);
}
