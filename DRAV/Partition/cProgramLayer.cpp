// Queueing and running the two load jobs, saving programs and compare mode.
#include "DRAV/Partition/cProgramLayer.h"

#include <cstdio>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/Partition/iPartitionPrograms.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/PresetRecords.h"
#include "DRAV/interface/ProgramChangeNotice.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

namespace {
// Temporary program objects. "CMP" is stored under the plain partition index and "ALG" under the
// index with bit 7 set, so partition 2 uses slot 2 for "CMP" and 0x82 for "ALG".
constexpr const char* COMPARE_PREFIX = "CMP";
constexpr const char* ALGORITHM_PREFIX = "ALG";
constexpr u32 ALGORITHM_SLOT_BIT = 0x80;  // "ALG" objects lie under the partition with bit 7
}  // namespace

// Keeps both pointers without taking ownership of them; the destructor deletes only mBuilding.
cProgramLayer::cProgramLayer(const cAlgorithmLibrary* library, iPartitionPrograms* programs)
    : mLibrary(library), mPrograms(programs) {}

cProgramLayer::~cProgramLayer() { delete mBuilding; }

// Returns the description only when its kind and partition type match the partition and it is
// available at the current speed. Index 1 of available is used at double speed, index 0 otherwise.
const ALG_INIT_STRUCT* cProgramLayer::mValidated(cPartition& partition, u32 index) const {
  const ALG_INIT_STRUCT* description = mLibrary->FindAlgorithm(index);
  if (description == nullptr) return nullptr;
  const u32 speed = partition.GetDoubleSpeed() ? 1 : 0;
  if (description->kind != partition.GetKind() ||
      description->partitionType != partition.GetMachineWord(MD_TYPE) ||
      description->available[speed] == 0) {
    return nullptr;
  }
  return description;
}

// Runs on the caller's thread under the load lock, before the job is posted.
ERRVAL cProgramLayer::PrepareLoad(cPartition& partition, const PARTITION_LOAD_REQUEST& request,
                                  PARTITION_LOAD_JOB* job) {
  const u32 type = partition.GetMachineWord(MD_TYPE);
  // The source chosen by EnterCompare or LeaveCompare is used for this one load. It is then reset,
  // so later loads read the bank again.
  mPendingSource = mNextSource;
  mNextSource = SOURCE_BANK;
  mPending = request;
  if (mPendingSource != SOURCE_BANK) {
    // A temporary object of this partition: its header names its algorithm.
    mPendingIndex = cPartition::NO_ALGORITHM;
    *job = LOAD_JOB_PROGRAM;
    return ERRVAL_OK;
  }
  u32 index = 0;
  if (request.family == PROGRAM_FAMILY_ALGORITHM) {
    // The algorithm number is relative to the machine type's first algorithm. A missing index is
    // ERRVAL_NOT_FOUND, while one that exists but does not fit this partition is
    // ERRVAL_ALGORITHM_WONT_RUN.
    index = partition.GetMachineWord(MD_FIRST_ALGORITHM) + request.number;
    if (mLibrary->FindAlgorithm(index) == nullptr) return ERRVAL_NOT_FOUND;
    if (mValidated(partition, index) == nullptr) return ERRVAL_ALGORITHM_WONT_RUN;
    // No description names a default program, so this is always an algorithm load, which
    // automation cannot drive.
    if (partition.IsAutomated()) return ERRVAL_AUTOMATION_ACTIVE;
    *job = LOAD_JOB_ALGORITHM;
  } else {
    PresetInfoStructure info{};
    if (!mPrograms->GetPresetInfo(request.family, request.number, type, request.loadMode, &info) ||
        info.valid == 0) {
      return ERRVAL_NOT_FOUND;
    }
    // A bank program names only an algorithm family. The family member for this type and speed is
    // the algorithm to run, and -1 means none.
    const s32 member =
        mLibrary->FindFamilyMember(info.info.algorithmFamily, type, partition.GetDoubleSpeed());
    if (member == -1) return ERRVAL_NOT_FOUND;
    index = static_cast<u32>(member);
    *job = LOAD_JOB_PROGRAM;
  }
  mPendingIndex = index;
  // The unit record keeps the request as asked: an algorithm load by its number within
  // the machine's type, so that a restore asks for the same algorithm again.
  if (!partition.IsAutomated()) {
    partition.GetUnit()->SetPartitionProgram(partition.GetPartitionIndex(), request.family,
                                             request.number);
  }
  return ERRVAL_OK;
}

ERRVAL cProgramLayer::RunLoad(cPartition& partition, PARTITION_LOAD_JOB job) {
  // Cleared before the job runs, so values left by a previous load never reach this load's
  // notification.
  mSameAlgorithm = 0;
  mBackupArmed.store(0);
  const ERRVAL result = job == LOAD_JOB_PROGRAM ? mProgramJob(partition) : mAlgorithmJob(partition);
  // The job's last act, on every path: the user interfaces learn that the load ended, and
  // whether it failed, so that none of them reports a failed load as loaded.
  cAsynchronousDatabaseResponse response(RESPONSE_PROGRAM_CHANGE, partition.GetUnit()->GetUnitID(),
                                         partition.GetPartitionIndex(), mPending.requesterTag);
  response.SetWord(0, PROGRAM_CHANGE_LOAD);
  response.SetByte(PROGRAM_CHANGE_SAME_ALGORITHM_BYTE, mSameAlgorithm);
  response.SetByte(PROGRAM_CHANGE_FAILED_BYTE, result != ERRVAL_OK ? 1 : 0);
  partition.GetSystem()->SendNotification(&response);
  return result;
}

// Source order: a temporary object when one is pending, else the partition's backup when asked
// for, else the bank program. A failed temporary read does not fall back to the bank.
ERRVAL cProgramLayer::mProgramJob(cPartition& partition) {
  ERRVAL err = ERRVAL_NOT_FOUND;
  if (mPendingSource != SOURCE_BANK) {
    cCorvathFileStruct image;
    const bool compare = mPendingSource == SOURCE_COMPARE_OBJECT;
    const u32 slot = partition.GetPartitionIndex() | (compare ? 0 : ALGORITHM_SLOT_BIT);
    err = mReadTemp(partition, compare ? COMPARE_PREFIX : ALGORITHM_PREFIX, slot, &image);
    if (err == ERRVAL_OK) err = mRestore(partition, &image, cPartition::NO_ALGORITHM, &mSameAlgorithm);
  } else if (mPending.fromBackup != 0) {
    err = mLoadFromBackup(partition, mPendingIndex);
  }
  if (err != ERRVAL_OK && mPendingSource == SOURCE_BANK) {
    cCorvathFileStruct image;
    // The bank is read under the library lock. A failed grab is reported as ERRVAL_TIMED_OUT.
    err = mPrograms->Grab() ? ERRVAL_OK : ERRVAL_TIMED_OUT;
    if (err == ERRVAL_OK) {
      err = mPrograms->ReadProgram(mPending.family, mPending.number, mPending.loadMode, &image,
                                   partition.GetMachineWord(MD_TYPE));
      mPrograms->Release();
    }
    if (err == ERRVAL_OK) err = mRestore(partition, &image, mPendingIndex, &mSameAlgorithm);
  }
  // On failure the partition stops running. On success it starts running, which also starts the
  // background rounds.
  if (err != ERRVAL_OK) {
    mStop(partition, err, "Partition background program loader\n");
    return err;
  }
  partition.SetCurrentProgram(mPending.family, mPending.number);
  partition.StoreState();
  partition.ClearSkippedRuns();
  partition.SetRunning(true);
  return ERRVAL_OK;
}

// A backup is tried first when asked for, otherwise the algorithm is built fresh. Only a fresh
// build resets its globals and saves the "ALG" object that a later compare restores. A failed save
// is logged and does not fail the load.
ERRVAL cProgramLayer::mAlgorithmJob(cPartition& partition) {
  const u32 unit = partition.GetUnit()->GetUnitID();
  const u32 machine = partition.GetPartitionIndex();
  ERRVAL err = ERRVAL_NOT_FOUND;
  if (mPending.fromBackup != 0) err = mLoadFromBackup(partition, mPendingIndex);
  if (err != ERRVAL_OK) {
    err = mBuildAlgorithm(partition, mPendingIndex);
    if (err == ERRVAL_OK) {
      partition.GetRunningAlgorithm()->ResetGlobalParams(true);
      const ERRVAL saved = mSaveTemp(partition, ALGORITHM_PREFIX, machine | ALGORITHM_SLOT_BIT);
      if (saved != ERRVAL_OK) ErrorMessage(saved, "Saving algorithm program\n");
    }
  }
  if (err != ERRVAL_OK) {
    ErrorMessage(err, "Loading algorithm %u into Card:%u Machine:%u\n", mPendingIndex, unit, machine);
    mStop(partition, err, nullptr);
    return err;
  }
  // An algorithm load leaves compare mode and records the number relative to the machine type, as
  // PrepareLoad stored it.
  mUnmuteArmed.store(1);
  partition.SetCurrentProgram(PROGRAM_FAMILY_ALGORITHM, mPending.number);
  partition.SetCompareMode(false);
  partition.StoreState();
  partition.ClearSkippedRuns();
  partition.SetRunning(true);
  LogText("\tAlg %u->Card:%u Mach:%u\n", mPendingIndex, unit, machine);
  return ERRVAL_OK;
}

// The backup is read under the plain partition index, without bit 7.
ERRVAL cProgramLayer::mLoadFromBackup(cPartition& partition, u32 algorithmIndex) {
  char name[24];
  mBackupName(partition, name, sizeof name);
  cCorvathFileStruct image;
  const ERRVAL err = mReadTemp(partition, name, partition.GetPartitionIndex(), &image);
  return err != ERRVAL_OK ? err : mRestore(partition, &image, algorithmIndex, &mSameAlgorithm);
}

void cProgramLayer::mBackupName(cPartition& partition, char* name, u32 size) const {
  // For example, group 3, type 12 at double speed gives "BCK0003_0012_D_", 15 characters plus the
  // terminator.
  std::snprintf(name, size, "BCK%04u_%04u_%c_", partition.GetUnit()->GetPartitionGroup(),
                partition.GetMachineWord(MD_TYPE), partition.GetDoubleSpeed() ? 'D' : 'S');
}

// A null text skips the log, for callers that have already logged the error.
void cProgramLayer::mStop(cPartition& partition, ERRVAL error, const char* text) {
  if (text != nullptr) ErrorMessage(error, "%s", text);
  partition.SetRunning(false);
}

// The library lock is held across preparing, serializing and writing. It is released on every path
// once the grab has succeeded.
ERRVAL cProgramLayer::mSaveTemp(cPartition& partition, const char* prefix, u32 partitionIndex) {
  cCorvathFileStruct image;
  if (!mPrograms->Grab()) return ERRVAL_TIMED_OUT;
  mPrograms->PrepareProgramBuffer(&image);
  ERRVAL err = SaveProgramObject(partition, &image);
  if (err == ERRVAL_OK) {
    err = mPrograms->WriteTempProgram(prefix, partition.GetUnit()->GetUnitID(), partitionIndex,
                                      &image);
  }
  mPrograms->Release();
  return err;
}

ERRVAL cProgramLayer::mReadTemp(cPartition& partition, const char* prefix, u32 partitionIndex,
                                cCorvathFileStruct* image) {
  if (!mPrograms->Grab()) return ERRVAL_TIMED_OUT;
  const ERRVAL err = mPrograms->ReadTempProgram(prefix, partition.GetUnit()->GetUnitID(),
                                                partitionIndex, image);
  mPrograms->Release();
  return err;
}

// True only when the lookup succeeds and reports a valid program.
bool cProgramLayer::mSlotHoldsProgram(cPartition& partition, const cSaveProgramCommand& save) {
  PresetInfoStructure held{};
  return mPrograms->GetPresetInfo(save.bank, save.program, partition.GetMachineWord(MD_TYPE),
                                  save.registerType, &held) &&
         held.valid != 0;
}

// Needs a running algorithm, whose description supplies the family, id and version written with
// the program.
ERRVAL cProgramLayer::SaveProgram(cPartition& partition, cCommand* command) {
  auto* save = static_cast<cSaveProgramCommand*>(command);
  cAlgorithm* algorithm = partition.GetRunningAlgorithm();
  if (algorithm == nullptr) return ERRVAL_ALGORITHM_MISMATCH;
  const ALG_INIT_STRUCT* description = algorithm->GetAlgInitStruct();
  if (!mPrograms->Grab()) return ERRVAL_TIMED_OUT;
  cCorvathFileStruct image;
  mPrograms->PrepareProgramBuffer(&image);
  // Checked and written under one hold of the library lock: a store meant for an empty
  // slot never replaces a program that another user interface stored there meanwhile.
  ERRVAL err = save->emptySlotOnly != 0 && mSlotHoldsProgram(partition, *save) ? ERRVAL_TRY_AGAIN
                                                                              : ERRVAL_OK;
  if (err == ERRVAL_OK) err = SaveProgramObject(partition, &image);
  if (err == ERRVAL_OK) {
    err = mPrograms->WriteProgram(save->bank, save->program, save->registerType,
                                  description->family, description->id,
                                  description->familyVersion, save->name, save->comment, &image,
                                  save->flag, partition.GetUnit()->GetUnitID(),
                                  partition.GetPartitionIndex());
  }
  mPrograms->Release();
  if (err != ERRVAL_OK) return err;
  // After a save the slot becomes the current program and compare mode ends. The unit record is
  // updated only when automation does not own the partition.
  partition.SetCurrentProgram(save->bank, save->program);
  partition.SetCompareMode(false);
  partition.StoreState();
  if (!partition.IsAutomated()) {
    partition.GetUnit()->SetPartitionProgram(partition.GetPartitionIndex(), save->bank,
                                             save->program);
  }
  partition.SendNotification(RESPONSE_PROGRAM_CHANGE, 0, command->originatorTag);
  partition.SendNotification(RESPONSE_BANK_CHANGE, save->bank, command->originatorTag);
  return ERRVAL_OK;
}

// Compare mode: the running program is kept as "CMP" and the stored one comes back; the
// stored one is the bank's program, or the "ALG" object of an algorithm-only load.
ERRVAL cProgramLayer::EnterCompare(cPartition& partition) {
  // If the "CMP" save fails, no load is queued and compare mode is not entered.
  const ERRVAL err = mSaveTemp(partition, COMPARE_PREFIX, partition.GetPartitionIndex());
  if (err != ERRVAL_OK) return err;
  const u32 family = partition.GetProgramFamily();
  mNextSource = family == PROGRAM_FAMILY_ALGORITHM ? SOURCE_ALGORITHM_OBJECT : SOURCE_BANK;
  return partition.QueueLoad({family, partition.GetProgramNumber(), 0, 0, 0});
}

ERRVAL cProgramLayer::LeaveCompare(cPartition& partition) {
  // The next load restores the "CMP" object. The backup is armed after the load returns, whatever
  // its result.
  mNextSource = SOURCE_COMPARE_OBJECT;
  const ERRVAL err =
      partition.QueueLoad({partition.GetProgramFamily(), partition.GetProgramNumber(), 0, 0, 0});
  mBackupArmed.store(1);
  return err;
}
