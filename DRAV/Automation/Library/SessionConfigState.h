#pragma once
// Between a session's configuration and the saved system state: a restored session
// applies its clock, speed, groups and unit records to the state; a saved one takes them
// from it.
#include "DRAV/Automation/Library/SessionConfig.h"
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/State/SystemState.h"
#include "platform/os/Types.h"

// The saved system state, the mutex that guards it (held around every access here; null
// in tests that have none) and the number of units present.
struct SESSION_SYSTEM_STATE {
  SYSTEM_STATE* state;
  void* mutex;
  u32 unitCount;
};

// Clock source and double speed; for each present unit its group at that speed and that
// group's stored record: requests, global mix and I/O and globals from the
// configuration, program family and number 0xFFFFFFFF, mute 0. 5 when a unit's group has
// no record at that speed (the units before it are applied).
ERRVAL ApplySessionConfig(const SESSION_CONFIG& config, const SESSION_SYSTEM_STATE& target);

// Clock source, double speed, and each present unit's group, partition count and stored
// record; the units the system lacks get unit 0's. Name, notes, time code and flags stay.
void CaptureSessionConfig(SESSION_CONFIG* config, const SESSION_SYSTEM_STATE& source);

// The program and mute each present unit's machines start with become the partitions'
// stored program and mute (in the record of the unit's group at the state's speed); the
// slots beyond the group's machines hold no program (family and number 0xFFFFFFFF) and
// mute 0.
void StoreMachineStarts(const MACHINE_START starts[AUTOMATION_RECORD_COUNT],
                        const SESSION_SYSTEM_STATE& target);
