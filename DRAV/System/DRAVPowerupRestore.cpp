// The power-up restore (command thread): reads System.cfg and brings the word clock, the
// speed, the system mute, every card's partitioning and the automation settings back from
// it. It also runs when the double speed changes, then from the state in memory.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"

// A stored group that is not in its speed's table becomes that speed's default group.
void cDRAV::mCheckStoredGroups() {
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  CheckStoredGroups(&mSystemState);
  ReleaseCorvathMutex(mSystemStateMutex);
}

void cDRAV::mRequestMuteOnUnits(u32 reasons, bool set) {
  for (cDSPunit* unit = mFirstUnit(); unit != nullptr; unit = unit->NextUnit())
    unit->RequestMute(reasons, set);
}

// Step 2: System.cfg into the record; a missing or damaged file is replaced by defaults
// for the cards present (saved through SaveSystemConfig). What the cards cannot serve is
// corrected and saved.
void cDRAV::mReadSavedState() {
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  if (mPresets.RestoreSystemConfig(&mSystemState) == 0 && CheckStoredCards(&mSystemState))
    mWriteSavedState(mSystemState);
  ReleaseCorvathMutex(mSystemStateMutex);
}

ERRVAL cDRAV::mPowerupRestore(void* event, bool fromFile, bool automation) {
  const u32 start = OsTickCount();
  ERRVAL result = 0;
  if (fromFile) mReadSavedState();
  mCheckStoredGroups();
  const u8 mute = mSystemState.systemMute;
  const u32 source = mSystemState.wordclockSource;
  const bool doubleSpeed = mSystemState.doubleSpeed != 0;
  BroadcastRestore(true);
  mRequestMuteOnUnits(MUTE_SYSTEM, mute != 0);
  LogText("\n****SYSTEM RESTORE START**** (WC src %d, dblspeed %d)\n", source, doubleSpeed ? 1 : 0);

  const bool active = mAutomation.IsAutomationActive();
  if (doubleSpeed != GetDoublespeed() && active) {
    result = ERRVAL_AUTOMATION_ACTIVE;
    ErrorMessage(result, "Attempted doublespeed change while automated\n");
  } else {
    // The clock mute is released by the I/O manager's poll that completes the change.
    mRequestMuteOnUnits(MUTE_CLOCK, true);
    result = mIOmanager.RequestWordclockSource(source, doubleSpeed ? 1 : 0);
    if (result != 0) {
      // No clock change will come to release the clock mute.
      mRequestMuteOnUnits(MUTE_CLOCK, false);
      ErrorMessage(result, "Requesting new wordclock source\n");
    } else if (active) {
      mSystemDatabase.SetCurrentSessionDirty(true);
    }
  }

  if (result == 0) {
    for (cDSPunit* unit = mFirstUnit(); unit != nullptr; unit = unit->NextUnit()) {
      const u32 index = unit->GetUnitID();
      WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
      const PARTITION_GROUP group = index >= SYSTEM_STATE_UNITS ? PARTITION_GROUP_NONE
                                    : doubleSpeed ? mSystemState.doubleGroup[index]
                                                  : mSystemState.normalGroup[index];
      ReleaseCorvathMutex(mSystemStateMutex);
      unit->RequestRestore(doubleSpeed, group, automation);
      unit->WaitForRestoreDone(CORVATH_INFINITE);
    }
    BroadcastRestore(false);
    mSystemDatabase.SetSystemMute(mute != 0);
    BroadcastValue(RESPONSE_SYSTEM_MUTE, mute);
    WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
    const s32 flywheel = static_cast<s32>(mSystemState.flywheelCompensation);
    const bool safe = mSystemState.safeMode != 0;
    ReleaseCorvathMutex(mSystemStateMutex);
    mSystemDatabase.SetAutomationFlywheelCompensation(flywheel);
    mSystemDatabase.SetAutomationSafeMode(safe);
    mAutomation.TakeStoredSettings(flywheel, safe);
    LogText("****SYSTEM RESTORE COMPLETE (%d ms)***\n\n", OsTickCount() - start);
  } else {
    // A restore that ended early has ended too: user interfaces stop showing it.
    BroadcastRestore(false);
  }
  if (event != nullptr) SetCorvathEvent(event);
  return result;
}

u8 cDRAV::PollIOmanager(const u8* periodicData, IO_STATUS_BLOCK* status) {
  return mIOmanager.PeriodicUpdate(periodicData, status) ? 1 : 0;
}
