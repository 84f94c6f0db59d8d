#pragma once
// What the automation engine needs of the system object: the unit count, the system
// database, notifications, the units' automation flags, the preset library's register
// set and the saved system state. cAutomationCoreLink gives it the real core; tests use a
// double.
#include "DRAV/interface/cAsynchronousDatabaseResponse.h"
#include "platform/os/Types.h"

class cDRAVinternalSystemDatabase;

class iAutomationCore {
 public:
  virtual ~iAutomationCore() = default;

  virtual u32 UnitCount() = 0;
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
  // result (403 when the partition does not exist).
  virtual ERRVAL LoadFirstFactoryProgram(u32 unit, u32 partition) = 0;
};
