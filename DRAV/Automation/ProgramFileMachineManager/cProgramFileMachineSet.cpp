/*
 * Keeps AUTOMATION_RECORD_COUNT machines laid out unit by unit, so machine i is unit i /
 * AUTOMATION_PARTITIONS_PER_UNIT and partition i % AUTOMATION_PARTITIONS_PER_UNIT. Build makes the
 * lock and the machines, and it must come before any other call. Commands find their machine
 * through mPresent and then run it under the set lock, which waits at most kLockWaitMs. Frame and
 * Locate are posted to every present machine's thread and then awaited. The other broadcasts call
 * each machine in turn through mForPresent. Machines of units beyond mUnitCount still keep files;
 * CreateAll and SaveAll fill those with copies of unit 0's files.
 */
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSetLock.h"

#include "DRAV/Partition/iPartitionLoader.h"
#include "foundation/CorvathFile.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/StoredFile.h"

// Entries left null by a Build that returned early are skipped. The mutex is deleted only if it
// was made.
cProgramFileMachineSet::~cProgramFileMachineSet() {
  for (auto& machine : mMachines)
    if (machine) machine->StopThread();
  if (mLock != nullptr) DeleteCorvathMutex(mLock);
}

// Unit 0's machines come first in the array, so each partition's file is created before any absent
// unit copies it. An error ends the loop, and later machines get no file.
ERRVAL cProgramFileMachineSet::CreateAll() {
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  for (u32 i = 0; i < AUTOMATION_RECORD_COUNT; ++i) {
    cProgramFileMachineManager& machine = *mMachines[i];
    const u32 unit = machine.GetUnit(), partition = machine.GetPartition();
    if (unit >= mUnitCount) {
      const std::string target = machine.FilePath("Prog");
      if (OsFileExists(target)) OsDeleteFile(target);
      if (!OsCopyFile(Machine(0, partition)->FilePath("Prog"), target, false))
        return LogFileFailure(ERRVAL_FILESYSTEM, "Copying unit 0's program file to %s", target.c_str());
      continue;
    }
    u32 family = 0, number = 0;
    u8 mute = 0;
    mContext.core->StoredProgram(unit, partition, &family, &number, &mute);
    // When a partition runs an algorithm without a program, the first factory program is loaded
    // and the machine starts from family 0, number 1. ERRVAL_NOT_FOUND keeps the algorithm family
    // and number. Any other load error ends the creation.
    if (family == PROGRAM_FAMILY_ALGORITHM) {
      // The load takes the machine's record lock: it runs before the machine takes it.
      const ERRVAL err = mContext.core->LoadFirstFactoryProgram(unit, partition);
      if (err == 0) {
        family = 0;
        number = 1;
      } else if (err == ERRVAL_NOT_FOUND) {
        // No factory program stands for it: the machine keeps the algorithm the user loaded,
        // and its first program event names it (automation plays it as no change).
        LogText("Session: Card:%u Mach:%u keeps algorithm %u, loaded without a program; its "
                "automation plays no program change for it\n",
                unit, partition, number);
      } else {
        return err;
      }
    }
    const ERRVAL err = machine.Create(family, number, mute != 0);
    if (err != 0) return err;
  }
  return 0;
}

// The unit count is clamped to AUTOMATION_UNITS. If AUTOMATION_PARTITIONS_PER_UNIT is 4, then i =
// 6 is unit 1, partition 2. Threads start only for present units. A thread failure returns at
// once, leaving later entries null.
ERRVAL cProgramFileMachineSet::Build(const MACHINE_CONTEXT& context, u32 unitCount) {
  mContext = context;
  mLock = CreateCorvathMutex();
  if (mLock == nullptr) return ERRVAL_NO_RESOURCE;
  mUnitCount = unitCount < AUTOMATION_UNITS ? unitCount : AUTOMATION_UNITS;
  for (u32 i = 0; i < AUTOMATION_RECORD_COUNT; ++i) {
    const u32 unit = i / AUTOMATION_PARTITIONS_PER_UNIT;
    mMachines[i] = std::make_unique<cProgramFileMachineManager>(
        context, unit, i % AUTOMATION_PARTITIONS_PER_UNIT);
    if (unit < mUnitCount) {
      const ERRVAL err = mMachines[i]->StartThread();
      if (err != 0) return err;
    }
  }
  return 0;
}

// Checks only the array bounds, not whether the unit is present, and takes no lock.
cProgramFileMachineManager* cProgramFileMachineSet::Machine(u32 unit, u32 partition) {
  if (unit >= AUTOMATION_UNITS || partition >= AUTOMATION_PARTITIONS_PER_UNIT) return nullptr;
  return mMachines[unit * AUTOMATION_PARTITIONS_PER_UNIT + partition].get();
}

// Every present machine runs even after an error. The result is the first nonzero one; for
// example, answers 0, 7, 3 return 7. When the lock times out, no machine runs.
template <typename Action>
ERRVAL cProgramFileMachineSet::mForPresent(Action action) {
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  ERRVAL first = 0;
  for (u32 i = 0; i < mUnitCount * AUTOMATION_PARTITIONS_PER_UNIT; ++i) {
    const ERRVAL err = action(*mMachines[i]);
    if (first == 0) first = err;
  }
  return first;
}

// All posts go out before any wait, so the machines' threads work at the same time. The set lock
// stays held until the last one is done.
void cProgramFileMachineSet::mRequestAll(cProgramFileMachineManager::REQUEST request,
                                         s32 position, bool flag) {
  cSetLock lock(mLock);
  // A frame the set cannot deliver in time is skipped.
  if (!lock.Held()) return;
  const u32 count = mUnitCount * AUTOMATION_PARTITIONS_PER_UNIT;
  for (u32 i = 0; i < count; ++i) mMachines[i]->Post(request, position, flag);
  for (u32 i = 0; i < count; ++i) mMachines[i]->WaitDone();
}

ERRVAL cProgramFileMachineSet::OpenAll() {
  return mForPresent([](cProgramFileMachineManager& m) { return m.Open(); });
}

void cProgramFileMachineSet::ResetAll() {
  mForPresent([](cProgramFileMachineManager& m) {
    m.Reset();
    return ERRVAL_OK;
  });
}

// The presence check reads mUnitCount and the core's machine count without the set lock. Callers
// take the lock only after it.
cProgramFileMachineManager* cProgramFileMachineSet::mPresent(u32 unit, u32 partition) {
  // Every present unit has four machine files, but only the partitions the unit has now
  // are machines a command may name.
  if (unit >= mUnitCount || partition >= mContext.core->MachineCount(unit)) return nullptr;
  return Machine(unit, partition);
}

ERRVAL cProgramFileMachineSet::CreateMachine(u32 unit, u32 partition, u32 bank, u32 program,
                                             bool mute) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  if (machine == nullptr) return ERRVAL_OUT_OF_RANGE;
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  return machine->Create(bank, program, mute);
}

ERRVAL cProgramFileMachineSet::SetPartitionState(u32 unit, u32 partition, s32 position,
                                                 u32 state, u32 originatorTag) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  // States above PARTITION_TOUCH_PASS are rejected before the lock is taken.
  if (machine == nullptr || state > PARTITION_TOUCH_PASS) return ERRVAL_OUT_OF_RANGE;
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  machine->SetPartitionState(position, state, mMasterState.load(), originatorTag);
  return 0;
}

void cProgramFileMachineSet::MasterStateChanged(s32 position, u32 masterState) {
  // The new state is stored before the broadcast. SetPartitionState and StartRecording read it
  // later even if this broadcast times out on the lock.
  mMasterState = masterState;
  mForPresent([&](cProgramFileMachineManager& m) {
    m.MasterStateChanged(position, masterState);
    return ERRVAL_OK;
  });
}

void cProgramFileMachineSet::Frame(s32 position, bool continuing) {
  mRequestAll(cProgramFileMachineManager::REQUEST_FRAME, position, continuing);
}

void cProgramFileMachineSet::Locate(s32 position) {
  mRequestAll(cProgramFileMachineManager::REQUEST_LOCATE, position, false);
}

void cProgramFileMachineSet::StopAndCommit(s32 position) {
  mForPresent([&](cProgramFileMachineManager& m) {
    m.StopAndCommit(position);
    return ERRVAL_OK;
  });
}

void cProgramFileMachineSet::EndRecording(s32 position) {
  mForPresent([&](cProgramFileMachineManager& m) {
    m.EndRecording(position);
    return ERRVAL_OK;
  });
}

void cProgramFileMachineSet::StartRecording(s32 position) {
  mForPresent([&](cProgramFileMachineManager& m) {
    m.StartRecording(position, mMasterState.load());
    return ERRVAL_OK;
  });
}

// Present machines save themselves, which also clears their undo. An absent unit copies unit 0's
// session file for the same partition, which was written earlier in this loop. The first error
// stops the loop, and later files are not written.
ERRVAL cProgramFileMachineSet::SaveAll(const std::string& sessionFolder) {
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  for (u32 i = 0; i < AUTOMATION_RECORD_COUNT; ++i) {
    cProgramFileMachineManager& machine = *mMachines[i];
    if (machine.GetUnit() < mUnitCount) {
      const ERRVAL err = machine.SaveToSession(sessionFolder);
      if (err != 0) return err;
      continue;
    }
    const std::string source = Machine(0, machine.GetPartition())->SessionPath(sessionFolder);
    const std::string target = machine.SessionPath(sessionFolder);
    // Replaced whole, then read-only like the file it copies.
    OsSetFileAttributesNormal(target);
    if (!OsCopyStoredFile(source, target)) {
      ErrorMessage(ERRVAL_FILESYSTEM, "Copying unit 0's program file for unit %u", machine.GetUnit());
      return ERRVAL_FILESYSTEM;
    }
    OsSetFileReadOnly(target, true);
  }
  return 0;
}

// Only the entries of present machines are written into starts, at the same index as mMachines.
// Every present machine is tried; OpenAll runs only when all restores succeed, and it takes the
// lock again.
ERRVAL cProgramFileMachineSet::RestoreAll(const std::string& sessionFolder,
                                          MACHINE_START starts[AUTOMATION_RECORD_COUNT]) {
  const ERRVAL err = mForPresent([&](cProgramFileMachineManager& m) {
    MACHINE_START& start = starts[m.GetUnit() * AUTOMATION_PARTITIONS_PER_UNIT + m.GetPartition()];
    return m.RestoreFromSession(sessionFolder, &start.bank, &start.program, &start.mute);
  });
  return err != 0 ? err : OpenAll();
}

ERRVAL cProgramFileMachineSet::GetEventData(u32 unit, u32 partition, u32 index,
                                            AutomationEventDataBlock* block, s32 offsetFrame,
                                            TIMECODE_CONVERSION conversion) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  if (machine == nullptr) return ERRVAL_OUT_OF_RANGE;
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  return machine->GetEventData(index, block, offsetFrame, conversion);
}

ERRVAL cProgramFileMachineSet::Undo(u32 unit, u32 partition, s32 position) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  if (machine == nullptr) return ERRVAL_OUT_OF_RANGE;
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  machine->Undo(position);
  return 0;
}

ERRVAL cProgramFileMachineSet::Redo(u32 unit, u32 partition, s32 position) {
  cProgramFileMachineManager* machine = mPresent(unit, partition);
  if (machine == nullptr) return ERRVAL_OUT_OF_RANGE;
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  machine->Redo(position);
  return 0;
}

// The absent units' machines are checked as well, since their files are copies. The first nonzero
// answer, such as ERRVAL_AUTOMATION_REFERENCED, is returned at once.
ERRVAL cProgramFileMachineSet::CheckReferences(u32 bank, u32 program, bool wholeBank) {
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  // Machines are kept unit by unit, so the present units' come first.
  for (auto& machine : mMachines) {
    const ERRVAL err = machine->CheckReference(bank, program, wholeBank);
    if (err != 0) return err;
  }
  return 0;
}

// The source record is looked up before the lock. An error stops the loop, and machines already
// rewritten stay rewritten.
ERRVAL cProgramFileMachineSet::RewriteReferences(u32 bank, u32 program, u32 unit, u32 partition) {
  const PARTITION_AUTOMATION_RECORD* source = mContext.records->Record(unit, partition);
  if (source == nullptr) return ERRVAL_OUT_OF_RANGE;
  cSetLock lock(mLock);
  if (!lock.Held()) return ERRVAL_TIMED_OUT;
  for (auto& machine : mMachines) {
    const ERRVAL err = machine->RewriteReferences(bank, program, *source);
    if (err != 0) return err;
  }
  return 0;
}
