/*
 * Carries the automation engine's requests to the cDRAV system object: unit lookups, the system
 * database, the preset library and the stored system state. Writes to that state hold the
 * system-state mutex only around the store, then ask for a state save after releasing it. The
 * per-unit loops walk every index below kMaxUnits and skip the units FindUnit does not return.
 */
#include "DRAV/Automation/cAutomationCoreLink.h"

#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/PartitionCommands.h"
#include "platform/enums/Errval.h"

u32 cAutomationCoreLink::UnitCount() { return mCore->GetUnitCount(); }

u32 cAutomationCoreLink::MachineCount(u32 unit) {
  const cDSPunit* found = mCore->FindUnit(unit);
  // A unit that is not found reports no machines.
  return found != nullptr ? found->GetPartitionCount() : 0;
}

cDRAVinternalSystemDatabase* cAutomationCoreLink::Database() { return mCore->GetSystemDatabase(); }

void cAutomationCoreLink::SendToUIs(cAsynchronousDatabaseResponse* response) {
  mCore->SendToUIs(response);
}

void cAutomationCoreLink::SetUnitsAutomated(bool automated) {
  for (u32 unit = 0; unit < cDRAV::kMaxUnits; ++unit)
    if (cDSPunit* found = mCore->FindUnit(unit)) found->SetAutomationFlag(automated);
}

void cAutomationCoreLink::UseSessionRegisters(bool session) {
  mCore->GetPresetLibrary()->UseSessionRegisters(session);
}

void cAutomationCoreLink::StoreFlywheelCompensation(s32 frames) {
  WaitForCorvathMutex(mCore->GetSystemStateMutex(), CORVATH_INFINITE);
  // A negative compensation is stored as its u32 bit pattern.
  mCore->GetSystemState()->flywheelCompensation = static_cast<u32>(frames);
  ReleaseCorvathMutex(mCore->GetSystemStateMutex());
  mCore->mRequestStateSave();
}

void cAutomationCoreLink::StoreSafeMode(bool safe) {
  WaitForCorvathMutex(mCore->GetSystemStateMutex(), CORVATH_INFINITE);
  mCore->GetSystemState()->safeMode = safe ? 1 : 0;
  ReleaseCorvathMutex(mCore->GetSystemStateMutex());
  mCore->mRequestStateSave();
}

// The outputs are zeroed first, so a missing unit, or a partition at or past
// UNIT_RECORD_PARTITIONS, leaves family, number and mute at 0.
void cAutomationCoreLink::StoredProgram(u32 unit, u32 partition, u32* family, u32* number,
                                        u8* mute) {
  *family = *number = 0;
  *mute = 0;
  cDSPunit* found = mCore->FindUnit(unit);
  if (found == nullptr || partition >= UNIT_RECORD_PARTITIONS) return;
  const UNIT_RECORD record = found->GetUnitRecord();
  *family = record.partitions[partition].programFamily;
  *number = record.partitions[partition].programNumber;
  *mute = record.partitions[partition].mute;
}

ERRVAL cAutomationCoreLink::LoadFirstFactoryProgram(u32 unit, u32 partition) {
  constexpr u32 kFactoryBank = 0, kFirstProgram = 1;
  // Asked first, so that a root without the program neither tries the load nor logs it.
  cDSPunit* found = mCore->FindUnit(unit);
  if (found == nullptr) return ERRVAL_NO_PARTITION;
  if (!found->ProgramCanRun(kFactoryBank, kFirstProgram, partition, REGISTER_CURRENT_SET))
    return ERRVAL_NOT_FOUND;
  // The command lives on this stack, and the infinite wait below keeps it alive until the done
  // event is set and its result can be read.
  cLoadProgramCommand load(unit, 0, kFactoryBank, kFirstProgram, REGISTER_CURRENT_SET);
  void* done = CreateCorvathEvent();
  if (done == nullptr) return ERRVAL_SYNC_OBJECT;
  // The result stays ERRVAL_NO_PARTITION when the queue refuses the command; the event is deleted
  // on both paths.
  ERRVAL result = ERRVAL_NO_PARTITION;
  if (mCore->QueuePartitionCommand(&load, unit, partition, done)) {
    WaitForCorvathEvent(done, CORVATH_INFINITE);
    result = load.result;
  }
  DeleteCorvathEvent(done);
  return result;
}
