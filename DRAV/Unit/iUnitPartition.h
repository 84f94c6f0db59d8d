#pragma once
// What a DSP unit needs of one of its partitions (machines), beyond the command road.
// cPartition implements it; unit tests use a double. The unit creates partitions through
// the registered iPartitionFactory (PartitionFactory.h) and deletes them with delete.
#include "DRAV/Command/iCommandPartition.h"
#include "platform/os/Types.h"

constexpr u32 UNIT_BUS_COUNT = 8;  // unit inputs, unit outputs
// A unit input or output without a source or destination.
constexpr u32 UNIT_BUS_NONE = 0xFFFFFFFF;

class iUnitPartition : public iCommandPartition {
 public:
  // Ends the partition's threads; commands still queued are completed (403).
  virtual ~iUnitPartition() = default;

  // Creates the partition's objects and launches its two threads, which signal
  // threadStarted and backgroundStarted once running. Non-zero: the partition did not
  // start (the unit then deletes it) and neither event will be signalled.
  virtual ERRVAL Startup(void* threadStarted, void* backgroundStarted) = 0;
  virtual u32 GetTag() const = 0;

  // Partition-thread messages; false when the ring is full.
  virtual bool PostExitMute() = 0;      // 2: mute both shells for the coming exit
  virtual bool PostSessionOpen() = 0;   // 3
  virtual bool PostSessionClose() = 0;  // 4

  // Marks every coefficient for a rebuild at the next background pass (rate change).
  virtual void SignalRateChange() = 0;
  // Background messages 2 and 3: for each of the unit's 8 inputs (outputs), the mixer
  // row that carries it (an earlier input of the same source gives that input's row),
  // UNIT_BUS_NONE when it has none. The partition takes the entries its descriptor names.
  virtual void SignalInputBusses(const u32 busses[UNIT_BUS_COUNT]) = 0;
  virtual void SignalOutputBusses(const u32 busses[UNIT_BUS_COUNT]) = 0;

  // Automation engine flags forwarded by the unit.
  virtual void SetAutomationRecordFlag(bool set) = 0;
  virtual void SetAutomationFlag(bool set) = 0;
};
