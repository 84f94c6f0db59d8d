#pragma once
// What the automation engine needs of the system object: the unit count, the system
// database, notifications, the units' automation flags, the preset library's register
// set and the saved system state. cAutomationCoreLink gives it the real core; tests use a
// double.
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "platform/os/Types.h"

class cDRAVinternalSystemDatabase;
struct SESSION_SYSTEM_STATE;

class iAutomationCore {
 public:
  virtual ~iAutomationCore() = default;

  virtual u32 UnitCount() = 0;
  // The machines the unit is partitioned into now; 0 for a unit the system lacks.
  virtual u32 MachineCount(u32 unit) = 0;
  virtual cDRAVinternalSystemDatabase* Database() = 0;
  // Delivers a notification to every attached user interface.
  virtual void SendToUIs(cAsynchronousDatabaseResponse* response) = 0;
  // A notification whose payload is one or two u32 (a flag in the first one's low byte).
  void Notify(DATABASE_RESPONSE_TYPE type, u32 value, u32 originatorTag, u32 second = 0) {
    cAsynchronousDatabaseResponse response(type, 0, 0, originatorTag);
    response.SetWord(0, value);
    response.SetWord(1, second);
    SendToUIs(&response);
  }
  // A notification about one machine.
  void NotifyMachine(DATABASE_RESPONSE_TYPE type, u32 unit, u32 partition, u32 value,
                     u32 originatorTag = 0) {
    cAsynchronousDatabaseResponse response(type, unit, partition, originatorTag);
    response.SetWord(0, value);
    SendToUIs(&response);
  }
  // Tells every unit's partitions whether a session automates them.
  virtual void SetUnitsAutomated(bool automated) = 0;
  // Register numbers of the current set name the session registers (true) or the user's.
  virtual void UseSessionRegisters(bool session) = 0;
  // Into the saved system state, which is then written.
  virtual void StoreFlywheelCompensation(s32 frames) = 0;
  virtual void StoreSafeMode(bool safe) = 0;
  // The program (family, number) and mute the unit's record holds for the partition.
  virtual void StoredProgram(u32 unit, u32 partition, u32* family, u32* number, u8* mute) = 0;
  // Has the partition load program 1 of factory bank 0 and waits for the load's end; its
  // result (403 when the partition does not exist). ERRVAL_NOT_FOUND, without a load,
  // when the machine has no such program it can run.
  virtual ERRVAL LoadFirstFactoryProgram(u32 unit, u32 partition) = 0;

  // --- what sessions are created, opened, saved and exited with ---
  // Every present unit has a partition group.
  virtual bool EveryUnitPartitioned() = 0;
  // The preset library's session registers.
  virtual ERRVAL CopyUserRegistersToSession() = 0;
  virtual ERRVAL ReloadSessionRegisters() = 0;
  virtual ERRVAL ClearSessionRegisters() = 0;
  // The partitions' automation-record flag.
  virtual void SetPartitionsRecordFlag(bool set) = 0;
  // Every partition hears that a session opened (true) or closed.
  virtual void SignalSession(bool opened) = 0;
  // Each present partition's stored bank and program become its current ones; with
  // clearing, one from a register bank becomes program 1 of bank 0.
  virtual void RestoreCurrentPrograms(bool clearing) = 0;
  // System.cfg from the saved system state.
  virtual ERRVAL WriteSystemConfig() = 0;
  // The power-up restore of the saved state, the programs loaded as session registers.
  virtual ERRVAL RestoreSystemForSession() = 0;
  // Notification 11 for a session bank (automation flag 1).
  virtual void BroadcastSessionBankChange(u32 bank) = 0;
  // The saved system state that a session's configuration is applied to and taken from.
  virtual SESSION_SYSTEM_STATE SessionSystemState() = 0;
};
