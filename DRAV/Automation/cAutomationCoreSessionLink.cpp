// The system object's side of sessions created, opened, saved and exited.
#include "DRAV/Automation/cAutomationCoreLink.h"

#include "DRAV/Automation/Library/SessionConfigState.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/Unit/cDSPunit.h"

namespace {
// RestoreCurrentPrograms treats banks from this number up as session register banks when it
// clears.
constexpr u32 kFirstRegisterBank = 2048;
}  // namespace

// Stops at the first unit that is missing or has no partition group; with zero units it returns
// true.
bool cAutomationCoreLink::EveryUnitPartitioned() {
  for (u32 unit = 0; unit < mCore->GetUnitCount(); ++unit) {
    const cDSPunit* found = mCore->FindUnit(unit);
    if (found == nullptr || found->GetPartitionGroup() == PARTITION_GROUP_NONE) return false;
  }
  return true;
}

ERRVAL cAutomationCoreLink::CopyUserRegistersToSession() {
  return mCore->GetPresetLibrary()->CopyUserRegistersToSession();
}

ERRVAL cAutomationCoreLink::ReloadSessionRegisters() {
  return mCore->GetPresetLibrary()->ReloadSessionRegisters();
}

ERRVAL cAutomationCoreLink::ClearSessionRegisters() {
  return mCore->GetPresetLibrary()->ClearSessionRegisters();
}

void cAutomationCoreLink::SetPartitionsRecordFlag(bool set) {
  // Walks every possible unit index, not only those below GetUnitCount, and skips missing units.
  for (u32 unit = 0; unit < cDRAV::kMaxUnits; ++unit)
    if (cDSPunit* found = mCore->FindUnit(unit)) found->SetAutomationRecordFlag(set);
}

void cAutomationCoreLink::SignalSession(bool opened) {
  for (u32 unit = 0; unit < cDRAV::kMaxUnits; ++unit) {
    cDSPunit* found = mCore->FindUnit(unit);
    if (found == nullptr) continue;
    if (opened) found->SignalSessionOpen();
    else found->SignalSessionClose();
  }
}

// A missing unit or partition comes back from StoredProgram as bank 0, program 0 and is set that
// way. Example when clearing: bank 2050, program 7 becomes bank 0, program 1, the same pair
// LoadFirstFactoryProgram loads.
void cAutomationCoreLink::RestoreCurrentPrograms(bool clearing) {
  for (u32 unit = 0; unit < mCore->GetUnitCount(); ++unit) {
    for (u32 partition = 0; partition < UNIT_RECORD_PARTITIONS; ++partition) {
      u32 bank = 0, program = 0;
      u8 mute = 0;
      StoredProgram(unit, partition, &bank, &program, &mute);
      // The session registers are cleared: a program from them is gone.
      if (clearing && bank >= kFirstRegisterBank) {
        bank = 0;
        program = 1;
      }
      mCore->GetSystemDatabase()->SetCurrentProgram(unit, partition, static_cast<s32>(bank),
                                                    static_cast<s32>(program));
    }
  }
}

ERRVAL cAutomationCoreLink::WriteSystemConfig() {
  // The state stays locked for the whole write, so it cannot change partway through.
  WaitForCorvathMutex(mCore->GetSystemStateMutex(), CORVATH_INFINITE);
  const ERRVAL result = mCore->GetPresetLibrary()->WriteSystemConfig(mCore->GetSystemState());
  ReleaseCorvathMutex(mCore->GetSystemStateMutex());
  return result;
}

ERRVAL cAutomationCoreLink::RestoreSystemForSession() { return mCore->RestoreForSession(); }

void cAutomationCoreLink::BroadcastSessionBankChange(u32 bank) { mCore->BroadcastBankChange(bank, true); }

SESSION_SYSTEM_STATE cAutomationCoreLink::SessionSystemState() {
  // Hands out the state pointer together with its mutex, so the caller locks the state itself.
  return {mCore->GetSystemState(), mCore->GetSystemStateMutex(), mCore->GetUnitCount()};
}
