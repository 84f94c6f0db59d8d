// The power-up restore (command thread): brings the word clock, the speed, the system
// mute and every card's partitioning back from the saved system state. It also runs when
// the double speed changes. Reading and writing System.cfg come with the saved state's
// file; until then the restore works from the state kept in memory.
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/Unit/cDSPunit.h"
#include "foundation/CorvathLog.h"
#include "foundation/Errval.h"
#include "platform/os/Clock.h"

namespace {
constexpr PARTITION_GROUP kDefaultNormalGroup = 1;
constexpr PARTITION_GROUP kDefaultDoubleGroup = 65;
}  // namespace

// A stored group that is not in its speed's table becomes that speed's default group.
void cDRAV::mCheckStoredGroups() {
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  for (u32 unit = 0; unit < SYSTEM_STATE_UNITS; ++unit) {
    if (FindPartitionGroup(mSystemState.normalGroup[unit], false) == nullptr)
      mSystemState.normalGroup[unit] = kDefaultNormalGroup;
    if (FindPartitionGroup(mSystemState.doubleGroup[unit], true) == nullptr)
      mSystemState.doubleGroup[unit] = kDefaultDoubleGroup;
  }
  ReleaseCorvathMutex(mSystemStateMutex);
}

void cDRAV::mRequestMuteOnUnits(u32 reasons, bool set) {
  for (cDSPunit* unit = mFirstUnit(); unit != nullptr; unit = unit->NextUnit())
    unit->RequestMute(reasons, set);
}

ERRVAL cDRAV::mPowerupRestore(void* event) {
  const u32 start = OsTickCount();
  ERRVAL result = 0;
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
      unit->RequestRestore(doubleSpeed, group, false);
      unit->WaitForRestoreDone(CORVATH_INFINITE);
    }
    mSystemDatabase.SetSystemMute(mute != 0);
    BroadcastValue(RESPONSE_SYSTEM_MUTE, mute);
    mSystemDatabase.SetAutomationFlywheelCompensation(
        static_cast<s32>(mSystemState.flywheelCompensation));
    mSystemDatabase.SetAutomationSafeMode(mSystemState.safeMode != 0);
    mAutomation.TakeStoredSettings(static_cast<s32>(mSystemState.flywheelCompensation),
                                   mSystemState.safeMode != 0);
    LogText("****SYSTEM RESTORE COMPLETE (%d ms)***\n\n", OsTickCount() - start);
  }
  // A restore that ended early has ended too: user interfaces stop showing it.
  BroadcastRestore(false);
  if (event != nullptr) SetCorvathEvent(event);
  return result;
}

u8 cDRAV::PollIOmanager(const u8* periodicData, IO_STATUS_BLOCK* status) {
  return mIOmanager.PeriodicUpdate(periodicData, status) ? 1 : 0;
}
