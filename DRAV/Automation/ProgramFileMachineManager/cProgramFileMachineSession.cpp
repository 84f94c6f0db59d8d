// A machine's file in a session folder, and its events as the user lists them.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"

#include "DRAV/Files/LittleEndian.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

#include <cstdio>

// Builds the machine's file name from its unit and partition, each as at least two digits. For
// example, unit 1 and partition 3 give the folder plus "\Prog_01_03.mvx".
std::string cProgramFileMachineManager::SessionPath(const std::string& sessionFolder) const {
  char name[32];
  std::snprintf(name, sizeof name, "\\Prog_%02u_%02u.mvx", mUnit, mPartition);
  return sessionFolder + name;
}

// Copies the working "Prog" file into the session slot and marks the copy read-only. It then
// deletes "ProgB" and clears the undo status, so nothing is left to undo after a save.
ERRVAL cProgramFileMachineManager::SaveToSession(const std::string& sessionFolder) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  const std::string target = SessionPath(sessionFolder);
  // An earlier save into the slot left a read-only copy; the new one replaces it whole.
  OsSetFileAttributesNormal(target);
  // When the copy fails, the method returns here, before "ProgB" or the undo status is touched.
  if (!OsCopyStoredFile(FilePath("Prog"), target))
    return LogFileFailure(ERRVAL_FILESYSTEM, "Unit:%u Partition:%u Saving program file", mUnit, mPartition);
  OsSetFileReadOnly(target, true);
  const std::string undo = FilePath("ProgB");
  if (OsFileExists(undo)) OsDeleteFile(undo);
  mSetUndoStatus(UNDO_NONE);
  return 0;
}

// Resets the machine, copies the session file over the working file, clears its read-only mark and
// verifies it. The caller gets the program and mute the file starts with. The request's own and
// current bank and program are set to the first program event's values.
ERRVAL cProgramFileMachineManager::RestoreFromSession(const std::string& sessionFolder, u32* bank,
                                                      u32* program, u8* mute) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  Reset();
  const std::string current = FilePath("Prog");
  if (!OsCopyFile(SessionPath(sessionFolder), current, false)) {
    ErrorMessage(ERRVAL_FILESYSTEM, "Unit:%u Partition:%u Restoring program file", mUnit, mPartition);
    return ERRVAL_FILESYSTEM;
  }
  // The copy keeps the session file's read-only mark; the working file is written to.
  OsSetFileReadOnly(current, false);
  // Events are read only after Verify succeeds. The machine has already been reset, so on failure
  // it is left reset with the copied file in place.
  const ERRVAL err = Verify();
  if (err != 0) return err;
  const AUTOMATION_EVENT first = mProgramEvent(0);
  const AUTOMATION_EVENT firstMute = mMuteEvent(0);
  // The caller's bank and program come from StoredProgramOfEvent, while the request below takes
  // the event's raw bank and value.
  const EVENT_PROGRAM start = StoredProgramOfEvent(first);
  *bank = start.family;
  *program = start.number;
  *mute = firstMute.value;
  PARTITION_AUTOMATION_REQUEST& request = mRecord().request;
  request.ownBank = request.bank = first.bank;
  request.ownProgram = request.program = first.value;
  Close(0);
  mSetUndoStatus(UNDO_NONE);
  return 0;
}

// Each index entry is a little-endian u32 naming either a program event or a mute event. For
// example, with programCount 3, an entry of 1 is program event 1, and an entry of 5 is mute event
// 2.
AUTOMATION_EVENT cProgramFileMachineManager::mIndexedEvent(u32 entry) const {
  const u32 n = GetLittleU32(&mFile[mHeader.indexOffset + AUTOMATION_INDEX_ENTRY_SIZE * entry]);
  return n < mHeader.programCount ? mProgramEvent(n) : mMuteEvent(n - mHeader.programCount);
}

// Fills one block from the index onward until the block is full or the index ends. A caller pages
// by asking again at firstIndex + count. If the machine is not opened, or the index is past the
// end, nothing is written.
ERRVAL cProgramFileMachineManager::GetEventData(u32 index, AutomationEventDataBlock* block,
                                                s32 offsetFrame, TIMECODE_CONVERSION conversion) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (!mOpened || index >= mHeader.indexCount) return ERRVAL_OUT_OF_RANGE;
  *block = {};
  block->firstIndex = index;
  for (u32 i = index; i < mHeader.indexCount && block->count < AUTOMATION_EVENTS_PER_BLOCK; ++i) {
    const AUTOMATION_EVENT event = mIndexedEvent(i);
    AutomationEventRecord& out = block->events[block->count++];
    out.time = TicksToTimecode(event.start, offsetFrame, conversion);
    if (event.kind == RECORD_PROGRAM_CHANGE) {
      out.kind = AUTOMATION_EVENT_PROGRAM_CHANGE;
      out.bank = event.bank;
      out.program = event.value;
    } else {
      // Any nonzero mute value counts as mute on.
      out.kind = event.value != 0 ? AUTOMATION_EVENT_MUTE_ON : AUTOMATION_EVENT_MUTE_OFF;
    }
  }
  return 0;
}

// Returns the first entry that starts exactly at the position. Otherwise it returns the last
// entry, in index order, that starts before it, or 0 when there is none or the file is not open.
// For example, starts 0, 100 and 200 give 1 for position 150, 2 for 200 and 0 for -5.
u32 cProgramFileMachineManager::CurrentEvent(s32 position) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  if (!mOpened) return 0;
  u32 current = 0;
  for (u32 i = 0; i < mHeader.indexCount; ++i) {
    const s32 start = static_cast<s32>(mIndexedEvent(i).start);
    if (start == position) return i;
    if (start < position) current = i;
  }
  return current;
}
