// Unit commands (target 1) on the unit thread: partition the card, select its inputs and
// its outputs.
#include "DRAV/Command/CommandCompletion.h"
#include "DRAV/System/cDRAV.h"
#include "DRAV/Unit/UnitIOResolution.h"
#include "DRAV/Unit/cDSPunit.h"
#include "DRAV/interface/UnitCommands.h"
#include "platform/enums/Errval.h"

#include <cstring>

namespace {
// Bit 0 of the LED value stays lit while a unit command runs; kLedBits covers the three LED bits,
// so clearing bit 0 keeps the other two as they were.
constexpr u8 kLedCommandBit = 1;
constexpr u8 kLedBits = 7;
}  // namespace

void cDSPunit::mRunUnitCommand(cCommand* command) {
  mLedValue |= kLedCommandBit;
  mSendLed();
  // Any code that is not handled below completes with this value.
  ERRVAL result = ERRVAL_UNKNOWN_COMMAND;
  switch (command->code) {
    case CMD_PARTITION_UNIT:
      result = mRequestPartitioning(command);
      break;
    case CMD_UNIT_SELECT_INPUT: {
      auto* select = static_cast<cUnitSelectInputCommand*>(command);
      // The request is copied because mSelectInputs fills in its entries in place; the completed
      // copy is stored in the unit record only after the selection succeeds.
      UNIT_INPUT_REQUEST request = select->request;
      result = mSelectInputs(&request, select->flag);
      if (result == 0) mStoreRequests(&request, nullptr);
      break;
    }
    case CMD_UNIT_SELECT_OUTPUT: {
      auto* select = static_cast<cUnitSelectOutputCommand*>(command);
      UNIT_OUTPUT_REQUEST request = select->request;
      result = mSelectOutputs(&request, select->flag);
      if (result == 0) mStoreRequests(nullptr, &request);
      break;
    }
    default:
      break;
  }
  // For example, an LED value of 0b101 becomes 0b101 & 0b110 = 0b100, which keeps bit 2.
  mLedValue &= static_cast<u8>(kLedBits & ~kLedCommandBit);
  mSendLed();
  CompleteCommand(command, result);
}

ERRVAL cDSPunit::mRequestPartitioning(cCommand* command) {
  const PARTITION_GROUP id = static_cast<cPartitionUnitCommand*>(command)->group;
  // The group is looked up for the current speed: an unknown id answers out of range, and the
  // group that is already current answers already partitioned without any work.
  const PARTITION_GROUP_ROW* group = FindPartitionGroup(id, mDoubleSpeed.load() != 0);
  if (group == nullptr) return ERRVAL_OUT_OF_RANGE;
  if (group == mCurrentGroup.load()) return ERRVAL_ALREADY_PARTITIONED;
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  // The request is handed over under the unit mutex, and the background thread then does the
  // partitioning, so the command completes with 0 before the card is partitioned.
  mRequestedGroup = group;
  mRequesterTag = command->originatorTag;
  mPartitionRequest = 1;
  ReleaseCorvathMutex(mUnitMutex);
  mWakeBackground();
  return 0;
}

// The selection (by card position with flag 0, else by identifier; each entry completed
// with both) reaches the card mixer, the system database, the user interfaces
// (notification 13) and every partition (the mixer row of each unit input).
ERRVAL cDSPunit::mSelectInputs(UNIT_INPUT_REQUEST* selected, u32 flag) {
  const UNIT_INPUT_REQUEST& request = *selected;
  UNIT_INPUT_SELECTION selection{};
  ERRVAL result = BuildInputSelection({mIndex, mDRAV->GetUnitCount(), mDRAV->GetIOChoices(), flag},
                                      selected, &selection);
  // If the selection cannot be built or the mixer refuses the map, the call returns early and
  // nothing is stored, shown or broadcast.
  if (result == 0) result = mMixer.RequestInputMap(selection.mapWords);
  if (result != 0) return result;
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  // The request is written under the unit mutex because mStoreUnitIO reads it under that same
  // mutex.
  mInputRequest = request;
  ReleaseCorvathMutex(mUnitMutex);
  mStoreUnitIO();
  cAsynchronousDatabaseResponse response(RESPONSE_UNIT_INPUT_SELECTION, mIndex);
  std::memcpy(response.payload, &request, sizeof request);
  mDRAV->SendToUIs(&response);
  mPartitions.ForEach([&selection](iUnitPartition& partition, u32) {
    partition.SignalInputBusses(selection.busses);
  });
  return 0;
}

ERRVAL cDSPunit::mSelectOutputs(UNIT_OUTPUT_REQUEST* selected, u32 flag) {
  const UNIT_OUTPUT_REQUEST& request = *selected;
  UNIT_OUTPUT_SELECTION selection{};
  ERRVAL result = BuildOutputSelection(
      {mIndex, mDRAV->GetUnitCount(), mDRAV->GetIOChoices(), flag}, selected, &selection);
  if (result == 0) result = mMixer.RequestOutputMap(selection.mapWords);
  if (result != 0) return result;
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  mOutputRequest = request;
  ReleaseCorvathMutex(mUnitMutex);
  mStoreUnitIO();
  cAsynchronousDatabaseResponse response(RESPONSE_UNIT_OUTPUT_SELECTION, mIndex);
  std::memcpy(response.payload, &request, sizeof request);
  mDRAV->SendToUIs(&response);
  mPartitions.ForEach([&selection](iUnitPartition& partition, u32) {
    partition.SignalOutputBusses(selection.busses);
  });
  return 0;
}

void cDSPunit::mStoreUnitIO() {
  DatabaseUnitIO io{};
  // The machine count and group are atomics and are read without the lock; only the two requests
  // need the mutex.
  io.machineCount = mMachineCount.load();
  io.groupId = mGroupId.load();
  WaitForCorvathMutex(mUnitMutex, CORVATH_INFINITE);
  io.inputs = mInputRequest;
  io.outputs = mOutputRequest;
  ReleaseCorvathMutex(mUnitMutex);
  mDRAV->GetSystemDatabase()->SetUnitIO(mIndex, io);
}
