/*
 * Implements the floppy requests, which need a preset library, and the edits and read-back of the
 * automation library's working configuration.
 */
#include "DRAV/Automation/cSessionLibraryLink.h"

#include "DRAV/Presets/cPresetLibrary.h"
#include "DRAV/interface/TerminatedText.h"
#include "platform/enums/Errval.h"

// Bank, session and requester go on unchanged; with no preset library set, nothing is requested.
ERRVAL cSessionLibraryLink::RequestBackup(u32 bank, u32 session, u32 requester) {
  return mPresets != nullptr ? mPresets->RequestSessionBackup(bank, session, requester) : ERRVAL_NO_FLOPPY;
}

ERRVAL cSessionLibraryLink::ContinueBackup(bool nextDisk, u32 requester) {
  return mPresets != nullptr ? mPresets->RequestBackupContinue(nextDisk, requester) : ERRVAL_NO_FLOPPY;
}

ERRVAL cSessionLibraryLink::RequestRestore(u32 bank, u32 session, u32 requester) {
  return mPresets != nullptr ? mPresets->RequestSessionRestore(bank, session, requester) : ERRVAL_NO_FLOPPY;
}

ERRVAL cSessionLibraryLink::ContinueRestore(bool nextDisk, u32 requester) {
  return mPresets != nullptr ? mPresets->RequestRestoreContinue(nextDisk, requester) : ERRVAL_NO_FLOPPY;
}

// The working configuration is reset, then filled from the core's current system state. mCore must
// be set first, as it is used without a check.
void cSessionLibraryLink::NewWorkingConfig() {
  SESSION_CONFIG& config = mLibrary.WorkingConfig();
  InitSessionConfig(&config);
  CaptureSessionConfig(&config, mCore->SessionSystemState());
}

// Offset and rate are written after the capture, so the capture cannot overwrite them.
void cSessionLibraryLink::CaptureWorkingConfig(TIMECODE_STATUS offset, u32 rate) {
  SESSION_CONFIG& config = mLibrary.WorkingConfig();
  CaptureSessionConfig(&config, mCore->SessionSystemState());
  config.offset = offset;
  config.rate = rate;
}

// A null name is stored as empty, and the copy is bounded by the field's size.
void cSessionLibraryLink::SetWorkingName(const char* name) {
  SessionSummary& summary = mLibrary.WorkingConfig().summary;
  CopyTerminated(summary.name, sizeof summary.name, name != nullptr ? name : "");
}

void cSessionLibraryLink::SetWorkingNotes(const char* notes) {
  SessionSummary& summary = mLibrary.WorkingConfig().summary;
  CopyTerminated(summary.notes, sizeof summary.notes, notes != nullptr ? notes : "");
}

// Out-of-range units or partitions are ignored. Otherwise the flag is stored as 1 or 0 at index
// unit * AUTOMATION_PARTITIONS_PER_UNIT + partition.
void cSessionLibraryLink::SetWorkingPartitionFlag(u32 unit, u32 partition, bool set) {
  if (unit >= AUTOMATION_UNITS || partition >= AUTOMATION_PARTITIONS_PER_UNIT) return;
  mLibrary.WorkingConfig().partitionFlags[unit * AUTOMATION_PARTITIONS_PER_UNIT + partition] = set ? 1 : 0;
}

// Starts from a zeroed SESSION_SETTINGS and turns each stored 0/1 byte into a bool.
SESSION_SETTINGS cSessionLibraryLink::WorkingSettings() {
  const SESSION_CONFIG& config = mLibrary.WorkingConfig();
  SESSION_SETTINGS settings{};
  settings.offset = config.offset;
  settings.rate = config.rate;
  settings.masterStateRead = config.masterStateFlag != 0;
  for (u32 i = 0; i < AUTOMATION_RECORD_COUNT; ++i) settings.partitionFlags[i] = config.partitionFlags[i] != 0;
  CopyTerminated(settings.name, sizeof settings.name, config.summary.name);
  CopyTerminated(settings.notes, sizeof settings.notes, config.summary.notes);
  return settings;
}
