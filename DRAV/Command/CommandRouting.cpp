#include "DRAV/Command/CommandRouting.h"

#include "DRAV/Command/iCommandPartition.h"
#include "DRAV/Command/iCommandUnit.h"
#include "DRAV/interface/cParameterCommand.h"
#include "foundation/CorvathLog.h"

namespace {
constexpr ERRVAL kBlockedWhileAutomated = 41;
constexpr ERRVAL kUnknownCommand = 400;
constexpr ERRVAL kUnknownTarget = 401;
constexpr ERRVAL kNoAlgorithm = 402;
constexpr ERRVAL kNoPartition = 403;
constexpr ERRVAL kPartitionRingFull = 409;
constexpr ERRVAL kUnitRingFull = 411;
}  // namespace

std::optional<ERRVAL> RouteCommand(iCommandRouteContext& context, cCommand* command) {
  const ERRVAL status = context.RouteRunnableStatus();
  if (status != 0) return status;
  if (command->blockedWhileAutomated != 0 && context.RouteAutomationActive())
    return kBlockedWhileAutomated;

  switch (command->target) {
    case TARGET_SYSTEM:
      return context.RouteSystemCommand(command);
    case TARGET_UNIT:
    case TARGET_PARTITION:
    case TARGET_NONE:
    case TARGET_INPUT_SHELL:
    case TARGET_OUTPUT_SHELL:
    case TARGET_ALGORITHM:
    case TARGET_SOFT_ROW: {
      iCommandUnit* unit = context.RouteFindUnit(command->unit);
      if (unit == nullptr) return kUnknownTarget;
      if (!unit->PostUnitCommand(command)) {
        ErrorMessage(kUnitRingFull, "UnitCommandProcessor");
        return kUnitRingFull;
      }
      return std::nullopt;
    }
    case TARGET_AUTOMATION:
      context.RouteAutomationCommand(command);
      return std::nullopt;
    default:
      return kUnknownCommand;
  }
}

std::optional<ERRVAL> RouteToPartition(iCommandPartition* partition, cCommand* command) {
  if (partition == nullptr) return kNoPartition;
  if (!partition->PostPartitionCommand(command)) {
    ErrorMessage(kPartitionRingFull, "PartitionCommandProcessor");
    return kPartitionRingFull;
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
      return partition.RunParameterCommand(target, command);
    case TARGET_ALGORITHM: {
      if (command->parameterFlag == 0) return kUnknownTarget;
      u32 tag = 0;
      const u32 ownerTag = static_cast<cParameterCommand*>(command)->ownerTag;
      if (!partition.GetRunningAlgorithmTag(&tag)) return kNoAlgorithm;
      if (ownerTag != MATCH_ANY_TAG && ownerTag != tag) return kNoAlgorithm;
      return partition.RunAlgorithmCommand(command);
    }
    default:
      return kUnknownTarget;
  }
}
