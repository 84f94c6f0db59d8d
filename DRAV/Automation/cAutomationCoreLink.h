/*
 * Implements iAutomationCore by forwarding each call to a cDRAV it does not own; the methods are
 * split over cAutomationCoreLink.cpp and cAutomationCoreSessionLink.cpp.
 */
#pragma once
// The automation engine's way to the system object.
#include "DRAV/Automation/iAutomationCore.h"

class cDRAV;

class cAutomationCoreLink final : public iAutomationCore {
 public:
  // The engine builds a link with a null core and assigns a real one in Start, so calls made
  // before then have no system object.
  explicit cAutomationCoreLink(cDRAV* core) : mCore(core) {}

  u32 UnitCount() override;
  u32 MachineCount(u32 unit) override;
  cDRAVinternalSystemDatabase* Database() override;
  void SendToUIs(cAsynchronousDatabaseResponse* response) override;
  void SetUnitsAutomated(bool automated) override;
  void UseSessionRegisters(bool session) override;
  void StoreFlywheelCompensation(s32 frames) override;
  void StoreSafeMode(bool safe) override;
  void StoredProgram(u32 unit, u32 partition, u32* family, u32* number, u8* mute) override;
  ERRVAL LoadFirstFactoryProgram(u32 unit, u32 partition) override;
  bool EveryUnitPartitioned() override;
  ERRVAL CopyUserRegistersToSession() override;
  ERRVAL ReloadSessionRegisters() override;
  ERRVAL ClearSessionRegisters() override;
  void SetPartitionsRecordFlag(bool set) override;
  void SignalSession(bool opened) override;
  void RestoreCurrentPrograms(bool clearing) override;
  ERRVAL WriteSystemConfig() override;
  ERRVAL RestoreSystemForSession() override;
  void BroadcastSessionBankChange(u32 bank) override;
  SESSION_SYSTEM_STATE SessionSystemState() override;

 private:
  // Never deleted by the link, and null until a link built with a core is assigned.
  cDRAV* mCore;
};
