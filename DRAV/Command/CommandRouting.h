#pragma once
// The command road: where a queued command goes and which result it gets on the way.
// Each function either returns the result with which its caller completes the command,
// or (an empty optional) has handed the command to the next thread, which completes it.
#include "platform/os/Types.h"

#include <optional>

class cCommand;
class iCommandPartition;
class iCommandUnit;

// What the command thread needs of the system object.
class iCommandRouteContext {
 public:
  virtual ERRVAL RouteRunnableStatus() const = 0;
  virtual bool RouteAutomationActive() const = 0;
  virtual iCommandUnit* RouteFindUnit(u32 unit) = 0;
  // Target 0: runs on the command thread and returns the result.
  virtual ERRVAL RouteSystemCommand(cCommand* command) = 0;
  // Target 8: the automation engine completes the command itself.
  virtual void RouteAutomationCommand(cCommand* command) = 0;

 protected:
  ~iCommandRouteContext() = default;
};

// Command thread: runnable status, blocked-while-automated, then the target.
std::optional<ERRVAL> RouteCommand(iCommandRouteContext& context, cCommand* command);

// Unit thread, targets 2 to 7: the partition the command's tag names (null: none).
std::optional<ERRVAL> RouteToPartition(iCommandPartition* partition, cCommand* command);

// Partition thread: runs the command on the partition and returns its result.
ERRVAL ExecuteOnPartition(iCommandPartition& partition, cCommand* command);
