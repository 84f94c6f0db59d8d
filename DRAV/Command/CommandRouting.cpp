/*
 * Decides where a command goes at each of three threads and which result ends it. RouteCommand, on
 * the command thread, checks runnable status and automation blocking, then answers system commands
 * itself, hands automation commands to the engine, or posts unit-bound targets to the unit thread.
 * RouteToPartition posts from the unit thread to the partition thread, and ExecuteOnPartition runs
 * the command there. A returned value is the result the caller completes with. An empty optional
 * means the command was handed on and the next thread completes it.
 */
#include "DRAV/Command/CommandRouting.h"

#include "DRAV/Command/iCommandPartition.h"
#include "DRAV/Command/iCommandUnit.h"
#include "DRAV/interface/cParameterCommand.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"

std::optional<ERRVAL> RouteCommand(iCommandRouteContext& context, cCommand* command) {
  // Any nonzero runnable status answers every target before any other check, so nothing is posted
  // or handed to automation.
  const ERRVAL status = context.RouteRunnableStatus();
  if (status != 0) return status;
  // Only commands that set blockedWhileAutomated are refused, and only while automation is active;
  // otherwise they route normally.
  if (command->blockedWhileAutomated != 0 && context.RouteAutomationActive())
    return ERRVAL_AUTOMATION_ACTIVE;

  switch (command->target) {
    case TARGET_SYSTEM:
      return context.RouteSystemCommand(command);
    // Target 1 and targets 2 to 7 all go to the unit thread first, and the partition lookup
    // happens there, so a missing unit answers before a missing partition.
    case TARGET_UNIT:
    case TARGET_PARTITION:
    case TARGET_NONE:
    case TARGET_INPUT_SHELL:
    case TARGET_OUTPUT_SHELL:
    case TARGET_ALGORITHM:
    case TARGET_SOFT_ROW: {
      iCommandUnit* unit = context.RouteFindUnit(command->unit);
      if (unit == nullptr) return ERRVAL_UNKNOWN_TARGET;
      // A full unit ring is logged and answered here, because the command never reached the unit
      // thread.
      if (!unit->PostUnitCommand(command)) {
        ErrorMessage(ERRVAL_UNIT_QUEUE_FULL, "UnitCommandProcessor");
        return ERRVAL_UNIT_QUEUE_FULL;
      }
      return std::nullopt;
    }
    case TARGET_AUTOMATION:
      // No result is returned because the automation engine completes the command itself.
      context.RouteAutomationCommand(command);
      return std::nullopt;
    default:
      return ERRVAL_UNKNOWN_COMMAND;
  }
}

std::optional<ERRVAL> RouteToPartition(iCommandPartition* partition, cCommand* command) {
  // Null means the command's tag named no partition on this unit.
  if (partition == nullptr) return ERRVAL_NO_PARTITION;
  if (!partition->PostPartitionCommand(command)) {
    ErrorMessage(ERRVAL_PARTITION_QUEUE_FULL, "PartitionCommandProcessor");
    return ERRVAL_PARTITION_QUEUE_FULL;
  }
  return std::nullopt;
}

ERRVAL ExecuteOnPartition(iCommandPartition& partition, cCommand* command) {
  const u32 target = command->target;
  switch (target) {
    case TARGET_PARTITION:
    case TARGET_INPUT_SHELL:
    case TARGET_OUTPUT_SHELL:
    case TARGET_SOFT_ROW:
      if (command->parameterFlag == 0) return partition.RunPartitionCommand(command);
      // With the parameter flag, the target is passed along so that input shell, output shell,
      // soft row and partition parameters each reach RunParameterCommand with their own target.
      return partition.RunParameterCommand(target, command);
    case TARGET_ALGORITHM: {
      // Algorithm commands must carry the parameter flag, so the cast to cParameterCommand below
      // is only reached when the flag is set.
      if (command->parameterFlag == 0) return ERRVAL_UNKNOWN_TARGET;
      u32 tag = 0;
      const u32 ownerTag = static_cast<cParameterCommand*>(command)->ownerTag;
      if (!partition.GetRunningAlgorithmTag(&tag)) return ERRVAL_ALGORITHM_MISMATCH;
      // The running tag must exist and match the owner unless the owner is MATCH_ANY_TAG: with 57
      // running, owner 57 passes and owner 58 fails.
      if (ownerTag != MATCH_ANY_TAG && ownerTag != tag) return ERRVAL_ALGORITHM_MISMATCH;
      return partition.RunAlgorithmCommand(command);
    }
    default:
      // TARGET_NONE reaches the partition but ends here, as any other target does.
      return ERRVAL_UNKNOWN_TARGET;
  }
}
