#pragma once
// What the automation commands need of the session library: the session banks, the steps
// of a save and an open, and the working configuration of the open session (its name and
// notes, time code settings and automation flags). cSessionLibraryLink gives it the
// automation library; tests use a double.
#include "DRAV/Automation/PartitionAutomationRecord.h"
#include "DRAV/interface/AutomationRecords.h"
#include "DRAV/interface/DravTypes.h"
#include "platform/os/Types.h"

// What an open session sets from its working configuration.
struct SESSION_SETTINGS {
  TIMECODE_STATUS offset;
  u32 rate;              // TIMECODE_RATE
  bool masterStateRead;  // the master state was last set to anything but stop
  bool partitionFlags[AUTOMATION_RECORD_COUNT];  // unit * 4 + partition: automated
  char name[SESSION_NAME_SIZE];
  char notes[SESSION_NOTES_SIZE];
};

class iSessionLibrary {
 public:
  virtual ~iSessionLibrary() = default;

  // --- session banks (6 for a bank above 9) ---
  virtual ERRVAL GetAutomationBankData(u32 bank, SessionBankDataStructure* data) = 0;
  virtual ERRVAL NameAutomationBank(u32 bank, const char* name) = 0;
  virtual ERRVAL CommentAutomationBank(u32 bank, const char* comment) = 0;
  virtual ERRVAL DeleteSession(u32 bank, u32 session) = 0;
  virtual ERRVAL ClearAutomationBank(u32 bank) = 0;
  // 6 for a bank or session above 9, 705 an invalid session, 40 one that is not loadable.
  virtual ERRVAL CheckSessionSlot(u32 bank, u32 session) = 0;

  // --- the steps of a save and an open ---
  virtual ERRVAL SaveSessionRegisters(u32 bank, u32 session) = 0;
  virtual ERRVAL RestoreSessionRegisters(u32 bank, u32 session) = 0;
  // Name and notes (null: the working ones) into the working configuration and the
  // session's "Config.arx".
  virtual ERRVAL SaveSessionConfig(u32 bank, u32 session, const char* name, const char* notes) = 0;
  // "Config.arx" into the working configuration and the saved system state.
  virtual ERRVAL RestoreSessionConfig(u32 bank, u32 session) = 0;
  virtual ERRVAL SaveSessionMachines(u32 bank, u32 session) = 0;
  // Every machine from the session folder, all opened; their first programs become the
  // partitions' stored programs.
  virtual ERRVAL RestoreSessionMachines(u32 bank, u32 session) = 0;
  virtual ERRVAL MarkSessionValid(u32 bank, u32 session) = 0;

  // --- floppy backup and restore of a session (the floppy thread's jobs) ---
  virtual ERRVAL EstimateBackupSize(u32 bank, u32 session, u32* bytes, u32* disks) = 0;
  // The requester: the tag of the client whose command asks; the step's notices carry it.
  virtual ERRVAL RequestBackup(u32 bank, u32 session, u32 requester) = 0;
  virtual ERRVAL ContinueBackup(bool proceed, u32 requester) = 0;
  virtual ERRVAL RequestRestore(u32 bank, u32 session, u32 requester) = 0;
  virtual ERRVAL ContinueRestore(bool proceed, u32 requester) = 0;

  // --- the working configuration ---
  // A new session's: the system state's clock and unit records, "New Session", the
  // default notes, offset 0, rate 3, no flags.
  virtual void NewWorkingConfig() = 0;
  // Before a save: the system state's clock and unit records, and the axis' offset and rate.
  virtual void CaptureWorkingConfig(TIMECODE_STATUS offset, u32 rate) = 0;
  virtual void SetWorkingName(const char* name) = 0;
  virtual void SetWorkingNotes(const char* notes) = 0;
  virtual void SetWorkingMasterStateFlag(bool set) = 0;
  virtual void SetWorkingPartitionFlag(u32 unit, u32 partition, bool set) = 0;
  virtual SESSION_SETTINGS WorkingSettings() = 0;
};
