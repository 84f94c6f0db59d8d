// The background round of a running partition: the dirty pass, the unmute countdown
// after a load and the automatic backup three seconds after the last change.
#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/Partition/cProgramLayer.h"
#include "DRAV/Partition/iPartitionPrograms.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

namespace {
// A backup is written this long after the last change, so that a fader move gives one.
constexpr u32 BACKUP_QUIET_MS = 3000;
}  // namespace

void cProgramLayer::RunRound(cPartition& partition) {
  mDirtyPass(partition);
  mUnmuteRound(partition);
  mBackupRound(partition);
}

// Runs the dirty parameters of the algorithm and both shells; nothing is sent while a
// chip command has failed. A pass that ran a stored value marks the program for backup.
void cProgramLayer::mDirtyPass(cPartition& partition) {
  if (partition.GetDSPError() != ERRVAL_OK) {
    partition.CountSkippedRun();
    return;
  }
  const bool rateChange = partition.TakeRateChange();
  const bool firstRun = mFirstRun.exchange(0) != 0;
  bool changed = false;
  if (cAlgorithm* algorithm = partition.GetRunningAlgorithm()) {
    bool ran = false;
    algorithm->SystemRun(rateChange, firstRun, &ran);
    changed |= ran;
  }
  for (cShellMixer* shell : {&partition.GetInputShell(), &partition.GetOutputShell()}) {
    bool ran = false;
    shell->Run(rateChange, &ran);
    changed |= ran;
  }
  if (changed) {
    partition.MarkBackupDirty();
    mChangeTime.store(OsTickCount());
  }
}

void cProgramLayer::mUnmuteRound(cPartition& partition) {
  if (mUnmuteArmed.load() == 0) return;
  if (mUnmuteCountdown.load() > 0 && mUnmuteCountdown.fetch_sub(1) > 1) return;
  mUnmuteArmed.store(0);
  mMute(partition, false);
}

void cProgramLayer::mBackupRound(cPartition& partition) {
  if (mBackupArmed.load() == 0 || partition.IsAutomated() ||
      OsTickCount() - mChangeTime.load() < BACKUP_QUIET_MS || !partition.TakeBackupDirty()) {
    return;
  }
  // Taken only when free: a busy library is tried again next round.
  if (!mPrograms->TryGrab()) {
    partition.MarkBackupDirty();
    return;
  }
  const ERRVAL err = mWriteBackup(partition);
  mPrograms->Release();
  // A failed write waits for the next change.
  if (err != ERRVAL_OK) ErrorMessage(err, "Partition backup\n");
  mChangeTime.store(OsTickCount());
}

// Writes the running program as this partition's backup; the caller holds the library.
ERRVAL cProgramLayer::mWriteBackup(cPartition& partition) {
  char name[24];
  mBackupName(partition, name, sizeof name);
  cCorvathFileStruct image;
  mPrograms->PrepareProgramBuffer(&image);
  ERRVAL err = SaveProgramObject(partition, &image);
  if (err == ERRVAL_OK) {
    err = mPrograms->WriteTempProgram(name, partition.GetUnit()->GetUnitID(),
                                      partition.GetPartitionIndex(), &image);
  }
  return err;
}
