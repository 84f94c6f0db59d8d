#pragma once
#include "platform/os/Types.h"

class cCommand;

// What the command road needs of a partition. PostPartitionCommand runs on the unit
// thread and hands the command to the partition thread (false: its ring is full); the
// other operations run on the partition thread and return the command's result.
class iCommandPartition {
 public:
  virtual bool PostPartitionCommand(cCommand* command) = 0;
  // Partition commands (target 2 without the parameter flag): codes 200 to 209.
  virtual ERRVAL RunPartitionCommand(cCommand* command) = 0;
  // A parameter command of target 2, 4, 5 or 7: 404 when the address names no parameter.
  virtual ERRVAL RunParameterCommand(u32 target, cCommand* command) = 0;
  // The tag of the running algorithm; false when none runs.
  virtual bool GetRunningAlgorithmTag(u32* tag) const = 0;
  virtual ERRVAL RunAlgorithmCommand(cCommand* command) = 0;

 protected:
  ~iCommandPartition() = default;
};
