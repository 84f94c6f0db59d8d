#pragma once
// What a partition needs of the automation engine: the engine keeps one automation
// record per unit and partition, hands the partition the record's request block when the
// partition starts, and forgets the partition when it goes away. The record is shared:
// every read and write of the request block holds the record's lock. The engine
// implements it; tests use a double.
#include "DRAV/Algorithm/iAlgorithmAutomation.h"
#include "DRAV/interface/SoftRowSlot.h"
#include "platform/os/Types.h"

class iAutomatedPartition;

// The part of a partition's automation record through which the engine and the
// partition exchange program and mute requests.
struct PARTITION_AUTOMATION_REQUEST {
  u8 active;             // an algorithm runs: the engine serves its parameter slots
  u8 drivenByPlayback;   // program and mute follow automation playback
  u8 programRequest;     // the engine asks for a load of (bank, program)
  u8 muteRequest;        // the engine asks for muteValue
  u8 muteValue;
  u32 bank;
  u32 program;
  u8 ownProgramChange;   // the partition's own program change, for the engine to pass on
  u8 ownMuteChange;
  u8 ownMuteValue;
  u32 ownBank;
  u32 ownProgram;
  u8 parametersPlayed;
  u32 programRecordingState;  // how playback and a pass treat program changes
  u32 muteRecordingState;     // and mute changes
};

class iPartitionAutomation : public iAlgorithmAutomation {
 public:
  // The request block of (unit, partition); its program and mute requests are cleared.
  virtual PARTITION_AUTOMATION_REQUEST* AttachPartition(u32 unit, u32 partition,
                                                        iAutomatedPartition* owner) = 0;
  virtual void DetachPartition(u32 unit, u32 partition) = 0;
  // Stores the count of list A (listA true) or list B and clears, in each of its first
  // count slots, the changed and new-value flags and the delivered value; returns the
  // list's slot array, and the list's dirty flag in *dirtyFlag.
  virtual PARAMETER_AUTOMATION_SLOT* SetList(u32 unit, u32 partition, u32 count, bool listA,
                                             u8** dirtyFlag) = 0;
  // The list's count becomes 0: no controller reaches its slots and none are mirrored.
  virtual void ClearList(u32 unit, u32 partition, bool listA) = 0;
  // Slots of kind 6 point the global slots at the algorithm's automation slots.
  virtual void SetGlobalSlots(u32 unit, u32 partition,
                              const SOFT_ROW_SLOT slots[SOFT_ROW_SLOT_COUNT]) = 0;
  // No global slot points anywhere.
  virtual void ClearGlobalSlots(u32 unit, u32 partition) = 0;
  // The record's lock; taking it waits until granted.
  virtual void GrabRecord(u32 unit, u32 partition) = 0;
  virtual void ReleaseRecord(u32 unit, u32 partition) = 0;

 protected:
  iPartitionAutomation() = default;
};

// What the engine calls on a partition: the three flag bits the partition thread
// handles after its next wake-up.
class iAutomatedPartition {
 public:
  static constexpr u32 FLAG_TIMECODE_TICK = 1;
  static constexpr u32 FLAG_MIDI_AUTOMATION = 2;
  static constexpr u32 FLAG_STATE_CHANGE = 4;

  virtual void SignalAutomation(u32 flags) = 0;

 protected:
  ~iAutomatedPartition() = default;
};
