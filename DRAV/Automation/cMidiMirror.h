#pragma once
// The engine's MIDI mode (no session open): every 30 ms the machines' own program
// changes, parameter changes and mutes go out as MIDI on the machine's channel, and
// incoming program changes and controllers become requests to the machine. Machine
// (unit u, partition p) listens and sends on channel (u + 1) x 4 + p.
#include "DRAV/Automation/cPartitionAutomationRecords.h"
#include "DRAV/MIDI/iMIDIparser.h"
#include "platform/os/Types.h"

class cMidiMirror {
 public:
  static constexpr u32 kControllerBankHigh = 0;
  static constexpr u32 kControllerBankLow = 32;
  static constexpr u32 kControllerGlobalFirst = 33;
  static constexpr u32 kControllerListAFirst = 64;
  static constexpr u32 kControllerListBFirst = 88;
  static constexpr u32 kControllerMute = 112;
  static constexpr u32 kFirstMachineChannel = 4;

  explicit cMidiMirror(cPartitionAutomationRecords& records) : mRecords(records) {}

  void SetParser(iMIDIparser* parser) { mParser = parser; }

  // One pass over the active records: what is pending is taken under each record's lock
  // and sent after the lock is released.
  void Run();
  // Incoming MIDI for a machine (MIDI threads).
  void ProgramChange(u32 channel, u32 bank, u32 program);
  void ControlChange(u32 channel, u32 controller, u32 value);

 private:
  struct MESSAGE {
    bool programChange;
    u32 number;  // controller or program
    u32 value;
  };
  static constexpr u32 kMaxMessages = 3 + AUTOMATION_LIST_A_SLOTS + AUTOMATION_LIST_B_SLOTS +
                                      SOFT_ROW_SLOT_COUNT + 1;

  // Takes and clears what the record has pending; returns the number of messages.
  u32 mTakePending(PARTITION_AUTOMATION_RECORD& record, MESSAGE* messages);
  // The machine of a channel; false for channels 0 to 3 and beyond the units.
  static bool mMachineOf(u32 channel, u32* unit, u32* partition);

  cPartitionAutomationRecords& mRecords;
  iMIDIparser* mParser = nullptr;
};
