#pragma once
// What the preset library needs from the rest of the core. The system object implements
// it; tests hand the library a double.
#include "DRAV/State/SystemState.h"
#include "DRAV/interface/FloppyJobRecord.h"
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "platform/os/Types.h"

class cCorvathFileStruct;

class iPresetLibraryOwner {
 public:
  virtual ~iPresetLibraryOwner() = default;

  // Start-up progress on the cards' LEDs (steps 5 to 7 while the banks load).
  virtual void SignalAllLeds(u8 state) = 0;

  // The system database: the drive letter of the running system partition, and the flag
  // that the open session has unsaved changes (a session register changed).
  virtual void SetBootPartition(char drive) = 0;
  virtual void SetCurrentSessionDirty(bool dirty) = 0;

  // The family of an algorithm id, 0xFFFFFFFF (-1) when no loaded algorithm has that id.
  virtual u32 GetAlgorithmFamily(u32 algorithmId) = 0;

  // Converts the program object of an old program file: reads it from source (positioned
  // behind the old preamble, its format and family versions set) and writes the current
  // form into destination (positioned behind the new preamble).
  virtual ERRVAL ConvertProgramObject(cCorvathFileStruct* source,
                                      cCorvathFileStruct* destination) = 0;

  // The open session's automation and the session registers: 49 when a program change
  // refers to the program (or, for the bank check, to any program of the bank), else 0;
  // the rewrite gives those program changes the current values of the storing machine.
  // All three answer 0 while no session is open.
  virtual ERRVAL CheckProgramReference(u32 bank, u32 program) = 0;
  virtual ERRVAL CheckBankReference(u32 bank) = 0;
  virtual ERRVAL RewriteProgramReferences(u32 bank, u32 program, u32 unit, u32 partition) = 0;

  // System.cfg: checks a record read at start-up (its I/O card configuration and the
  // settings against the cards present, its programs against their groups) and corrects
  // it (true when it changed anything); and fills the record that replaces a missing or
  // damaged file.
  virtual bool CheckStoredCards(SYSTEM_STATE* state) = 0;
  virtual void DefaultSystemState(SYSTEM_STATE* state) = 0;
  // Writes System.cfg (the default record, or the card check's correction) through the
  // core's one writer, which tells the user interfaces when the write fails; its result.
  virtual ERRVAL SaveSystemConfig(const SYSTEM_STATE* state) = 0;

  // The floppy jobs' notifications: one u32 of a floppy type (16 to 22), carrying the tag of
  // the client whose request queued the job (its originator, so that only the user interface
  // that asked shows the job as its own), and notification 11 for a bank that changed (the
  // automation flag marks a session bank).
  virtual void SendFloppyNotice(DATABASE_RESPONSE_TYPE type, u32 value, u32 requester) = 0;
  // The system database's record of the requester's floppy job, written before the notice
  // it records is sent (a record in the state FLOPPY_JOB_NONE removes the requester's).
  virtual void RecordFloppyJob(const FLOPPY_JOB_RECORD& job) = 0;
  virtual void SendBankChange(u32 bank, bool automation) = 0;
};
