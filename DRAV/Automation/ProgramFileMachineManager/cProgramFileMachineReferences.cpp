// The preset library's questions about the session registers that the automation refers
// to: whether a machine's program changes name a program (or any program of a bank), and
// the rewrite of those program changes with the values a partition holds now.
#include "DRAV/Automation/ProgramFileMachineManager/PassMerge.h"
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"

#include "DRAV/Files/LittleEndian.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"

namespace {
constexpr u32 kPassFileOffset = 0x80000000u;

bool Matches(const AUTOMATION_EVENT& event, u32 bank, u32 program, bool wholeBank) {
  return event.bank == static_cast<u16>(bank) && (wholeBank || event.value == static_cast<u8>(program));
}

void PutMark(std::vector<u8>& stream, u32 kind, u32 time, u32 offset, u8 flag) {
  u8 record[AUTOMATION_EVENT_SIZE] = {};
  PutLittleU32(record, kind);
  PutTime24(record + 4, time);
  PutLittleU32(record + 10, offset);
  record[14] = flag;
  stream.insert(stream.end(), record, record + AUTOMATION_EVENT_SIZE);
}
}  // namespace

ERRVAL cProgramFileMachineManager::CheckReference(u32 bank, u32 program, bool wholeBank) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  std::vector<u8> file;
  // A machine without a valid file refers to nothing.
  if (ReadWholeFile(FilePath("Prog"), &file) != 0 || CheckProgramFile(file) != 0) return 0;
  const PROGRAM_FILE_HEADER header = GetHeader(file.data());
  for (u32 i = 0; i < header.programCount; ++i) {
    if (Matches(GetEvent(&file[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * i]), bank, program,
                wholeBank))
      return ERRVAL_AUTOMATION_REFERENCED;
  }
  return 0;
}

ERRVAL cProgramFileMachineManager::RewriteReferences(u32 bank, u32 program,
                                                     const PARTITION_AUTOMATION_RECORD& source) {
  cRecordLock lock(*mContext.records, mUnit, mPartition);
  std::vector<u8> file;
  ERRVAL err = ReadWholeFile(FilePath("Prog"), &file);
  if (err == 0) err = CheckProgramFile(file);
  if (err != 0) return err;
  const PROGRAM_FILE_HEADER header = GetHeader(file.data());
  const PARTITION_AUTOMATION_RECORD& own = mRecord();

  // One frame of the source's current values for every slot of this machine's lists.
  PARAMETER_FRAME values{};
  auto add = [&](u32 first, u32 count, u32 limit) {
    for (u32 i = 0; i < count && i < limit; ++i)
      values.items[values.count++] = {static_cast<u8>(first + i), source.slots[first + i].currentValue};
  };
  add(0, own.mainCount, AUTOMATION_MAIN_LIST_SLOTS);
  add(AUTOMATION_LIST_A_FIRST, own.listACount, AUTOMATION_LIST_A_SLOTS);
  add(AUTOMATION_LIST_B_FIRST, own.listBCount, AUTOMATION_LIST_B_SLOTS);

  std::vector<u8> programPass, mutePass, parameterPass;
  for (u32 i = 0; i < header.programCount; ++i) {
    const AUTOMATION_EVENT event = GetEvent(&file[PROGRAM_FILE_HEADER_SIZE + AUTOMATION_EVENT_SIZE * i]);
    if (!Matches(event, bank, program, false)) continue;
    const u32 offset = static_cast<u32>(parameterPass.size()) | kPassFileOffset;
    PutMark(programPass, RECORD_PUNCH_IN, event.start, offset, 0);
    u8 record[AUTOMATION_EVENT_SIZE] = {};
    PutEvent(record, {RECORD_PROGRAM_CHANGE, event.start, 0, event.value, event.bank, offset});
    programPass.insert(programPass.end(), record, record + AUTOMATION_EVENT_SIZE);
    // Without list slots there is no frame: an empty one would make the file invalid.
    if (values.count != 0) {
      values.time = event.start;
      AppendFrame(parameterPass, values);
    }
    PutMark(programPass, RECORD_PUNCH_OUT, event.end, event.frameOffset, 1);
  }
  if (programPass.empty()) return 0;

  std::vector<u8> merged;
  err = MergePass(file, {&programPass, &mutePass, &parameterPass}, false, &merged);
  if (err != 0) {
    ErrorMessage(err, "Unit:%u Partition:%u Rewriting references", mUnit, mPartition);
    mRedoKept = false;
    mSetUndoStatus(UNDO_NONE);
  } else {
    // A rewrite cannot be undone.
    err = mInstall(merged, false);
  }
  if (mOpened) mOpen();
  return err;
}
