// Building and completing a load on the partition's chips, restoring a program object,
// the unmute countdown and the shut-down of the running algorithm.
#include <algorithm>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/IO/cIOShell.h"
#include "DRAV/Mixer/cCardMixer.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/Partition/cProgramLayer.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

namespace {
// The shells stay muted this long before the old algorithm stops, and this long again.
constexpr u32 MUTE_SETTLE_MS = 60;
// Pause after each chip's stop.
constexpr u32 CHIP_STOP_PAUSE_MS = 172;
// Time limit passed to the card mixer both when an algorithm's routing is placed and when it is
// released.
constexpr s32 ROUTING_TIMEOUT_MS = 500;

// A shell list of another channel layout (a program stored on another machine type)
// does not fit this machine's shell: it is passed over and the shell keeps its values.
ERRVAL RestoreShell(cShellMixer& shell, cCorvathFileStruct* image) {
  // The start is kept because TestHeader reads past the header: when the list fits, the image is
  // rewound so that RestoreParameters reads the object from its own header.
  const u32 start = image->GetPosition();
  cFileObjectHeader header;
  const ERRVAL err = header.TestHeader(image, FILE_OBJECT_SHELL_PARAMETERS);
  if (err != ERRVAL_OK) return err;
  // The header's A field holds the stored parameter count. For example, a stored 24 against a
  // shell of 16 skips the object and returns the skip's result.
  if (header.GetA() != shell.GetParameterCount()) return header.SkipObject(image);
  const ERRVAL moved = image->SetPosition(start);
  return moved != ERRVAL_OK ? moved : shell.RestoreParameters(image);
}

// Both shells' parameter lists are detached before a restore, whichever path the restore then
// takes. A shell without a shell object is passed over.
void DetachShells(cPartition& partition) {
  for (cShellMixer* shell : {&partition.GetInputShell(), &partition.GetOutputShell()}) {
    if (shell->GetShell() != nullptr) shell->GetShell()->DetachParameterList();
  }
}
}  // namespace

// The bits depend on the machine kind. A cascade tail mutes its input with MUTE_CASCADE, and a
// cascade head mutes its output with it. Every other side uses MUTE_SHELL_BUS, limited by the mask
// in the machine words.
void cProgramLayer::mMute(cPartition& partition, bool mute) {
  const u32 kind = partition.GetMachineWord(MD_KIND);
  const u32 inputBits = kind == MACHINE_CASCADE_TAIL ? MUTE_CASCADE : MUTE_SHELL_BUS;
  const u32 outputBits = kind == MACHINE_CASCADE_HEAD ? MUTE_CASCADE : MUTE_SHELL_BUS;
  const u32 inputMask = partition.GetMachineWord(MD_INPUT_MUTE_MASK);
  const u32 outputMask = partition.GetMachineWord(MD_OUTPUT_MUTE_MASK);
  if (mute) {
    partition.GetInputShell().Mute(inputBits, inputMask);
    partition.GetOutputShell().Mute(outputBits, outputMask);
  } else {
    partition.GetInputShell().Unmute(inputBits, inputMask);
    partition.GetOutputShell().Unmute(outputBits, outputMask);
  }
}

// Reads the program header, then either reuses the running algorithm or builds a new one. It
// converts an older object, restores the lists and, only on success, arms the unmute.
// sameAlgorithm reports which path was taken.
ERRVAL cProgramLayer::mRestore(cPartition& partition, cCorvathFileStruct* image, u32 index,
                               u8* sameAlgorithm) {
  const u32 start = image->GetPosition();
  cFileObjectHeader header;
  ERRVAL err = header.LoadHeader(image);
  if (err == ERRVAL_OK && header.GetType() != FILE_OBJECT_PROGRAM) err = ERRVAL_NOT_FOUND;
  if (err != ERRVAL_OK) {
    ErrorMessage(err, "mLoadProgram: examining header\n");
    return err;
  }
  // NO_ALGORITHM means the algorithm index stored in the header's A field is used.
  if (index == cPartition::NO_ALGORITHM) index = header.GetA();
  const bool same = partition.GetRunningAlgorithm() != nullptr && partition.GetAlgorithmIndex() == index;
  *sameAlgorithm = same ? 1 : 0;
  DetachShells(partition);
  // The same algorithm keeps running, so nothing is rebuilt. Its lists are detached and its soft
  // rows reset, and the countdown and backup flag are set as a build would set them.
  if (same) {
    partition.DetachParameterList();
    partition.GetRunningAlgorithm()->DetachParameterList();
    partition.ResetSoftRows();
    mUnmuteCountdown.store(UNMUTE_ROUNDS);
    mBackupArmed.store(1);
  } else {
    err = mBuildAlgorithm(partition, index);
    if (err != ERRVAL_OK) return err;
  }
  // A program stored under an older version of its algorithm's parameters is converted
  // first; temporary objects carry no version and are never converted.
  const ALG_INIT_STRUCT* description = partition.GetRunningAlgorithm()->GetAlgInitStruct();
  const u32 storedVersion = image->GetFamilyVersion();
  // A version of 0 marks a temporary object. Stored 2 against a current 3 is converted, while an
  // equal or newer stored version is read as it stands.
  if (storedVersion != 0 && storedVersion < description->familyVersion) {
    cCorvathFileStruct converted;
    // The header is already consumed, so the source is rewound for the conversion. The converted
    // buffer is then rewound and its header read again, leaving it at the first parameter list.
    err = image->SetPosition(start);
    if (err == ERRVAL_OK) err = ConvertProgramObject(mLibrary, image, &converted);
    if (err == ERRVAL_OK) err = converted.SetPosition(0);
    if (err == ERRVAL_OK) err = header.LoadHeader(&converted);
    if (err == ERRVAL_OK) err = mRestoreLists(partition, &converted);
  } else {
    err = mRestoreLists(partition, image);
  }
  if (err != ERRVAL_OK) return err;
  // This store is reached only after a successful restore, so any failure above leaves the unmute
  // unarmed.
  mUnmuteArmed.store(1);
  if (!partition.IsAutomated()) {
    // Banks are logged one-based from the pending request, and automated partitions log nothing
    // here.
    LogText("\tBank %u prog %u->Card:%u Mach:%u\n", mPending.family + 1, mPending.number,
            partition.GetUnit()->GetUnitID(), partition.GetPartitionIndex());
  }
  return ERRVAL_OK;
}

// Reads the algorithm's list, the input shell's list, the output shell's list, and then one
// soft-row block, in that order. The first failure stops the rest and is logged.
ERRVAL cProgramLayer::mRestoreLists(cPartition& partition, cCorvathFileStruct* image) {
  // The algorithm's and the shells' parameters write their restored values into the
  // automation record's slots.
  partition.GrabAutomationRecord();
  ERRVAL err = partition.GetRunningAlgorithm()->RestoreParameters(image);
  if (err == ERRVAL_OK) err = RestoreShell(partition.GetInputShell(), image);
  if (err == ERRVAL_OK) err = RestoreShell(partition.GetOutputShell(), image);
  // The record's lock covers only the parameter restores and is released before the block is read.
  partition.ReleaseAutomationRecord();
  u8 block[SOFT_ROW_BLOCK_BYTES];
  if (err == ERRVAL_OK) err = image->Read(block, sizeof block);
  if (err != ERRVAL_OK) {
    ErrorMessage(err, "Loading bank %u prog %u Card:%u Mach:%u\n", mPending.family + 1,
                 mPending.number, partition.GetUnit()->GetUnitID(), partition.GetPartitionIndex());
    return err;
  }
  SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT];
  // The raw block is decoded into slots before the partition takes them, and the state is then
  // stored.
  ReadSoftRows(block, slots);
  partition.SetSoftRows(slots);
  partition.StoreState();
  return ERRVAL_OK;
}

// Mutes the shells and notes the tick for the settle wait. It validates the index and creates the
// algorithm through its factory. A built algorithm is held in mBuilding until mCompleteLoad
// installs it.
ERRVAL cProgramLayer::mBuildAlgorithm(cPartition& partition, u32 index) {
  mMute(partition, true);
  mMuteTime = OsTickCount();
  ERRVAL err = ERRVAL_OK;
  const ALG_INIT_STRUCT* description = mValidated(partition, index);
  if (description == nullptr) {
    err = ERRVAL_ALGORITHM_WONT_RUN;
    ErrorMessage(err, "Validated algorithm before load\n");
  } else {
    // A description without a factory is reported the same way as a failed allocation.
    cAlgorithm* algorithm = description->factory != nullptr ? description->factory() : nullptr;
    err = algorithm == nullptr
              ? ERRVAL_NO_MEMORY
              : algorithm->Build(partition.GetSystem(), &partition,
                                 partition.GetUnit()->GetUnitID(),
                                 const_cast<ALG_INIT_STRUCT*>(description), partition.GetAutomation());
    if (err != ERRVAL_OK) {
      // A failed build is deleted here; mBuilding is not touched, so it never holds a half-built
      // algorithm.
      delete algorithm;
      ErrorMessage(err, "Building algorithm before load\n");
    } else {
      mBuilding = algorithm;
      // The index is set before completion; if the start fails, mCompleteLoad resets it to
      // NO_ALGORITHM.
      partition.SetAlgorithmIndex(index);
      partition.ResetSoftRows();
      partition.StoreState();
      err = mCompleteLoad(partition);
    }
  }
  // The countdown and the backup flag are set whatever the outcome of the build.
  mUnmuteCountdown.store(UNMUTE_ROUNDS);
  mBackupArmed.store(1);
  return err;
}

ERRVAL cProgramLayer::mCompleteLoad(cPartition& partition) {
  if (mBuilding == nullptr) {
    ErrorMessage(ERRVAL_ALGORITHM_NOT_PRESENT, "mCompleteLoad has no algorithm!\n");
    return ERRVAL_ALGORITHM_NOT_PRESENT;
  }
  // Waits until MUTE_SETTLE_MS have passed since the mute, then waits that long again. For
  // example, muted 20 ms ago gives a sleep of 40 ms, then 60 ms. Unsigned subtraction keeps this
  // right across a tick wrap.
  const u32 muted = OsTickCount() - mMuteTime;
  if (muted < MUTE_SETTLE_MS) OsSleep(MUTE_SETTLE_MS - muted);
  OsSleep(MUTE_SETTLE_MS);
  // The old algorithm is stopped before the new one is installed. mBuilding is cleared at once so
  // that ShutdownAlgorithm cannot delete the installed algorithm a second time.
  mShutdownRunning(partition);
  partition.SetRunningAlgorithm(mBuilding);
  mBuilding = nullptr;
  partition.StoreState();
  const ERRVAL err = mStartBuilt(partition);
  // If the start fails, the new algorithm is removed and deleted, and the partition is left with
  // no algorithm and no parameter list.
  if (err != ERRVAL_OK) {
    cAlgorithm* failed = partition.GetRunningAlgorithm();
    partition.SetRunningAlgorithm(nullptr);
    partition.SetAlgorithmIndex(cPartition::NO_ALGORITHM);
    partition.DetachParameterList();
    delete failed;
    partition.StoreState();
  }
  return err;
}

ERRVAL cProgramLayer::mStartBuilt(cPartition& partition) {
  cAlgorithm* algorithm = partition.GetRunningAlgorithm();
  const ALG_INIT_STRUCT* description = algorithm->GetAlgInitStruct();
  // The index 0 or 1 selects the single- or double-speed routing and chip sources.
  const u32 speed = partition.GetDoubleSpeed() ? 1 : 0;
  const ALG_ROUTING_RECORD* routing = description->routing[speed];
  ERRVAL err = ERRVAL_OK;
  // Only kind 0 algorithms place routing on the card mixer; mShutdownRunning releases it under the
  // same test.
  if (description->kind == 0) {
    err = partition.GetCardMixer()->PlaceRouting(partition.GetDescriptor(), routing, nullptr,
                                                  ROUTING_TIMEOUT_MS);
    if (err != ERRVAL_OK) {
      ErrorMessage(err, "Initting algorithm IO\n");
      return err;
    }
  }
  // A failure here skips the chip loads and the system init that follow.
  err = partition.InitParameterList();
  // A plug-in may use fewer chips than its machine has; the others stay stopped.
  const ALG_CHIP_SOURCE_SET* sources =
      description->chipSources != nullptr ? description->chipSources[speed] : nullptr;
  // For example, a machine with 4 chips and a plug-in with 2 sources loads chips 0 and 1. With no
  // source set, no chip is loaded.
  const u32 chips = std::min(partition.GetChipCount(), sources != nullptr ? sources->count : 0);
  for (u32 chip = 0; chip < chips && err == ERRVAL_OK; ++chip) {
    // An extension kernel is passed only when routing exists and the chip falls within
    // ALG_ROUTING_CHIPS.
    const void* kernel = routing != nullptr && chip < ALG_ROUTING_CHIPS ? routing->extensionKernels[chip] : nullptr;
    // Each chip uses two machine words, so chip 1 reads words MD_CHIPS+2 and MD_CHIPS+3.
    err = partition.GetUnit()->LoadChipProgram(partition.GetMachineWord(MD_CHIPS + 2 * chip),
                                               partition.GetMachineWord(MD_CHIPS + 2 * chip + 1),
                                               sources->sources[chip], kernel);
  }
  if (err == ERRVAL_OK) err = algorithm->SystemInit(partition.GetDSPBaseAddress());
  // A download or start command that failed is latched in the partition, not answered.
  if (err == ERRVAL_OK) err = partition.GetDSPError();
  if (err != ERRVAL_OK) {
    ErrorMessage(err, "From algorithm init\n");
    return err;
  }
  // The next dirty pass takes this flag and tells SystemRun that it is the algorithm's first run.
  mFirstRun.store(1);
  return ERRVAL_OK;
}

void cProgramLayer::mShutdownRunning(cPartition& partition) {
  cAlgorithm* running = partition.GetRunningAlgorithm();
  if (running == nullptr) return;
  // Chips are stopped in turn with a pause after each. The first failed stop ends the loop, but
  // the shutdown goes on.
  for (u32 chip = 0; chip < partition.GetChipCount(); ++chip) {
    const ERRVAL err = partition.GetUnit()->StopBackground(
        partition.GetMachineWord(MD_CHIPS + 2 * chip), partition.GetMachineWord(MD_CHIPS + 2 * chip + 1));
    if (err != ERRVAL_OK) break;
    OsSleep(CHIP_STOP_PAUSE_MS);
  }
  partition.DetachParameterList();
  // Only kind 0 algorithms placed routing, so only they release it.
  if (running->GetAlgInitStruct()->kind == 0) {
    const ERRVAL err = partition.GetCardMixer()->ReleaseRouting(partition.GetDescriptor(), ROUTING_TIMEOUT_MS);
    if (err != ERRVAL_OK) ErrorMessage(err, "Releasing algorithm IO\n");
  }
  const ERRVAL err = running->SystemShutdown();
  if (err != ERRVAL_OK) ErrorMessage(err, "Shutting down algorithm\n");
  partition.SetRunningAlgorithm(nullptr);
  delete running;
}

// Discards an algorithm that was built but not installed, then shuts down the running one.
void cProgramLayer::ShutdownAlgorithm(cPartition& partition) {
  delete mBuilding;
  mBuilding = nullptr;
  mShutdownRunning(partition);
}
