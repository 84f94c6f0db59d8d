#pragma once
// What a partition needs of the system object beyond what its parameters need: the
// notifications to the user interfaces, the system database's partition records and the
// automation master state. The system object's side of it is cDRAVpartitionLink; tests
// use a double.
#include "DRAV/Parameter/iParameterSystem.h"
#include "platform/os/Types.h"

class cAsynchronousDatabaseResponse;
struct DatabasePartitionState;

class iPartitionSystem : public iParameterSystem {
 public:
  virtual void SendNotification(cAsynchronousDatabaseResponse* response) = 0;
  virtual void StorePartitionState(u32 unit, u32 partition, const DatabasePartitionState& state) = 0;
  virtual void StorePartitionMute(u32 unit, u32 partition, bool mute) = 0;
  // AUTOMATION_MASTER_STATE: 0 stop, 1 read, 2 write, 3 drop-in.
  virtual u32 GetAutomationMasterState() = 0;

 protected:
  iPartitionSystem() = default;
};
