#include "DRAV/Automation/cAutomationCoreLink.h"

#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/cDSPunit.h"

u32 cAutomationCoreLink::UnitCount() { return mCore->GetUnitCount(); }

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
