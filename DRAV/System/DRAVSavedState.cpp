// The saved power-up state: its setters and System.cfg writes, and the stored input and
// output selections of system commands 16 and 17. Every write of System.cfg is made
// holding the system-state mutex, and only once the first power-up restore has ended.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/UnitStateSlots.h"
#include "DRAV/interface/SystemCommands.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

#include <cstdio>
#include <string>

void cDRAV::mSaveSystemState() {
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  if (IsSystemStateReady()) mWriteSavedState(mSystemState);
  ReleaseCorvathMutex(mSystemStateMutex);
}

// A failed write is told to the attached user interfaces and on the host's console: at
// start (the power-up restore writes defaults for a missing file) no user interface is
// attached yet.
ERRVAL cDRAV::mWriteSavedState(const SYSTEM_STATE& state) {
  const ERRVAL result = mPresets.WriteSystemConfig(&state);
  if (result == 0) return 0;
  const std::string reason = ErrvalReasonText(result);
  char text[128];
  std::snprintf(text, sizeof text, "ERROR: System Settings Not Saved (%s)\nPress OK to continue",
                reason.c_str());
  BroadcastText(text);
  CorvathPrintf("The system settings are not saved: System.cfg cannot be written (%s)\n", reason.c_str());
  return result;
}

void cDRAV::mSetStoredWordclock(u32 source, u8 doubleSpeed) {
  if (!IsSystemStateReady()) return;
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  if (mSystemState.wordclockSource != source || mSystemState.doubleSpeed != doubleSpeed) {
    mSystemState.wordclockSource = source;
    mSystemState.doubleSpeed = doubleSpeed;
    mWriteSavedState(mSystemState);
  }
  ReleaseCorvathMutex(mSystemStateMutex);
}

void cDRAV::mSetStoredSystemMute(u8 mute) {
  if (!IsSystemStateReady()) return;
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  if (mSystemState.systemMute != mute) {
    mSystemState.systemMute = mute;
    mWriteSavedState(mSystemState);
  }
  ReleaseCorvathMutex(mSystemStateMutex);
}

// A default record, then the slot of the unit, group and speed (an unknown group leaves
// the defaults); 6 for a unit the saved state has no records of.
ERRVAL cDRAV::mLoadStoredRecord(u32 unit, PARTITION_GROUP group, bool doubleSpeed,
                                UNIT_RECORD* record) {
  if (unit >= SYSTEM_STATE_UNITS) return ERRVAL_OUT_OF_RANGE;
  DefaultUnitRecord(group, doubleSpeed, record);
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  LoadUnitRecord(&mSystemState, unit, record, group, doubleSpeed);
  ReleaseCorvathMutex(mSystemStateMutex);
  return 0;
}

template <class Command, class Request>
ERRVAL cDRAV::mAnswerStoredRequest(Command* command, Request UNIT_RECORD::*field) {
  UNIT_RECORD record;
  if (command->request == nullptr ||
      mLoadStoredRecord(command->unit, command->group, command->doubleSpeed != 0, &record) != 0)
    return ERRVAL_OUT_OF_RANGE;
  *command->request = record.*field;
  return 0;
}

template ERRVAL cDRAV::mAnswerStoredRequest(cGetStoredInputsCommand*, UNIT_INPUT_REQUEST UNIT_RECORD::*);
template ERRVAL cDRAV::mAnswerStoredRequest(cGetStoredOutputsCommand*, UNIT_OUTPUT_REQUEST UNIT_RECORD::*);
