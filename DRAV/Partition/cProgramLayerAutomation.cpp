// The automation engine's requests to a partition (flag bits 4, 1 and 2) and the opening
// and closing of a session. The automation record's lock is held only while the record
// is read or written, never while a load runs, parameters run or the handler pauses.
#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Partition/cPartition.h"
#include "DRAV/Partition/cProgramLayer.h"
#include "DRAV/Partition/iPartitionLoader.h"
#include "DRAV/Partition/iPartitionPrograms.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

namespace {
// Pause before the next pending item of the same kind is handled.
constexpr u32 AUTOMATION_PAUSE_MS = 50;
constexpr u32 AUTOMATION_LOAD_MODE_TIMECODE = 2;
constexpr u32 AUTOMATION_LOAD_MODE_MIDI = 1;
constexpr u32 AUTOMATION_TAG = 1;
// Families from this one on are register banks; below it factory banks.
constexpr u32 FIRST_REGISTER_BANK = 2048;

enum AUTOMATION_ITEM { ITEM_NONE, ITEM_MUTE, ITEM_PROGRAM, ITEM_PARAMETERS };

struct TAKEN_ITEM {
  AUTOMATION_ITEM item = ITEM_NONE;
  bool active = false;
  u8 mute = 0;
  u32 bank = 0;
  u32 program = 0;
};

void RunTimecodeParameters(cPartition& partition, bool force) {
  partition.GetInputShell().RunTimecodeParameters(force);
  partition.GetOutputShell().RunTimecodeParameters(force);
  if (cAlgorithm* algorithm = partition.GetRunningAlgorithm()) algorithm->RunTimecodeParameters(force);
}

void RunMidiParameters(cPartition& partition) {
  partition.GetInputShell().RunMidiParameters();
  partition.GetOutputShell().RunMidiParameters();
  if (cAlgorithm* algorithm = partition.GetRunningAlgorithm()) algorithm->RunMidiParameters();
}

void ApplyAutomationMute(cPartition& partition, bool mute, bool unitRecord) {
  partition.SetMute(mute);
  partition.SendNotification(RESPONSE_PARTITION_MUTE, mute ? 1 : 0);
  partition.StoreState();
  if (unitRecord) partition.GetUnit()->SetPartitionMute(partition.GetPartitionIndex(), mute);
}

void QueueAutomationLoad(cPartition& partition, u32 bank, u32 program, u32 loadMode) {
  const ERRVAL err = partition.QueueLoad({bank, program, loadMode, 0, AUTOMATION_TAG});
  if (err != ERRVAL_OK) ErrorMessage(err, "Automation program change\n");
}

// A program change played from the session's automation. One that names an algorithm
// loaded without a program (a session created while the machine ran one that no factory
// program stood for) is refused under automation (41): it is no change, the machine keeps
// what it runs, and nothing is logged at each playback.
void PlayAutomationProgram(cPartition& partition, u32 bank, u32 program) {
  if (bank == PROGRAM_FAMILY_ALGORITHM && partition.IsAutomated()) return;
  QueueAutomationLoad(partition, bank, program, AUTOMATION_LOAD_MODE_TIMECODE);
}
}  // namespace

void cProgramLayer::HandleAutomation(cPartition& partition, u32 flag) {
  PARTITION_AUTOMATION_REQUEST* record = partition.GetAutomationRequest();
  if (record == nullptr) return;
  switch (flag) {
    case iAutomatedPartition::FLAG_STATE_CHANGE:
      mAutomationStateChanged(partition, record);
      break;
    case iAutomatedPartition::FLAG_TIMECODE_TICK:
      mTimecodeTick(partition, record);
      break;
    case iAutomatedPartition::FLAG_MIDI_AUTOMATION:
      mMidiAutomation(partition, record);
      break;
    default:
      break;
  }
}

// Automation's mute and program are taken up only where automation plays them (their
// recording state is not 0): a machine gone idle or writing keeps what it runs. What is
// taken up here is no longer pending for the time-code ticks, whose second load of the
// same program would put back the stored values over the parameters played just now.
void cProgramLayer::mAutomationStateChanged(cPartition& partition,
                                            PARTITION_AUTOMATION_REQUEST* record) {
  partition.GrabAutomationRecord();
  const bool muteDriven = record->muteRecordingState != 0;
  const bool programDriven = record->programRecordingState != 0;
  const bool mute = muteDriven ? record->muteValue != 0 : partition.IsMuted();
  const u32 bank = record->bank;
  const u32 program = record->program;
  if (muteDriven) record->muteRequest = 0;
  if (programDriven) record->programRequest = 0;
  record->parametersPlayed = 0;
  partition.ReleaseAutomationRecord();
  const bool differs = bank != partition.GetProgramFamily() || program != partition.GetProgramNumber();
  partition.SetMute(mute);
  if (programDriven && differs) PlayAutomationProgram(partition, bank, program);
  RunTimecodeParameters(partition, true);
  partition.SendNotification(RESPONSE_PARTITION_MUTE, mute ? 1 : 0);
  partition.StoreState();
}

void cProgramLayer::mTimecodeTick(cPartition& partition, PARTITION_AUTOMATION_REQUEST* record) {
  TAKEN_ITEM taken;
  partition.GrabAutomationRecord();
  if (record->muteRequest != 0) {
    record->muteRequest = 0;
    taken = {ITEM_MUTE, record->muteRecordingState != 0, record->muteValue, 0, 0};
  } else if (record->programRequest != 0) {
    record->programRequest = 0;
    taken = {ITEM_PROGRAM, record->programRecordingState != 0, 0, record->bank, record->program};
  } else if (record->parametersPlayed != 0) {
    record->parametersPlayed = 0;
    taken = {ITEM_PARAMETERS, true, 0, 0, 0};
  }
  partition.ReleaseAutomationRecord();
  if (taken.item == ITEM_NONE) return;
  if (taken.active) {
    if (taken.item == ITEM_MUTE) ApplyAutomationMute(partition, taken.mute != 0, false);
    if (taken.item == ITEM_PROGRAM) PlayAutomationProgram(partition, taken.bank, taken.program);
    if (taken.item == ITEM_PARAMETERS) RunTimecodeParameters(partition, false);
  }
  OsSleep(AUTOMATION_PAUSE_MS);
  partition.SignalAutomation(iAutomatedPartition::FLAG_TIMECODE_TICK);
}

void cProgramLayer::mMidiAutomation(cPartition& partition, PARTITION_AUTOMATION_REQUEST* record) {
  TAKEN_ITEM taken;
  partition.GrabAutomationRecord();
  if (record->muteRequest != 0) {
    record->muteRequest = 0;
    taken = {ITEM_MUTE, true, record->muteValue, 0, 0};
  } else if (record->programRequest != 0) {
    record->programRequest = 0;
    taken = {ITEM_PROGRAM, true, 0, record->bank, record->program};
  }
  partition.ReleaseAutomationRecord();
  if (taken.item == ITEM_NONE) {
    RunMidiParameters(partition);
    return;
  }
  if (taken.item == ITEM_MUTE) ApplyAutomationMute(partition, taken.mute != 0, true);
  if (taken.item == ITEM_PROGRAM) {
    QueueAutomationLoad(partition, taken.bank, taken.program, AUTOMATION_LOAD_MODE_MIDI);
  }
  OsSleep(AUTOMATION_PAUSE_MS);
  partition.SignalAutomation(iAutomatedPartition::FLAG_MIDI_AUTOMATION);
}

void cProgramLayer::SessionOpened(cPartition& partition) {
  RunTimecodeParameters(partition, true);
  if (partition.GetRunningAlgorithm() == nullptr) return;
  if (!mPrograms->Grab()) return;
  const ERRVAL err = mWriteBackup(partition);
  mPrograms->Release();
  if (err != ERRVAL_OK) ErrorMessage(err, "Session backup\n");
}

void cProgramLayer::SessionClosed(cPartition& partition) {
  const u32 family = partition.GetProgramFamily();
  if (family < FIRST_REGISTER_BANK) {
    partition.MarkBackupDirty();
    partition.GetUnit()->SetPartitionProgram(partition.GetPartitionIndex(), family,
                                             partition.GetProgramNumber());
    return;
  }
  // An algorithm-only program or a session register does not outlive the session.
  QueueAutomationLoad(partition, 0, 1, 0);
}
