/*
 * Mirrors machine automation to MIDI and back. Run takes each active record's pending program,
 * parameter and mute changes under that record's lock into a local message array, and sends them
 * through the parser once the lock is released. ProgramChange and ControlChange turn incoming MIDI
 * into requests or slot values on a record. Both are written under the record's lock and then
 * signal its owner. Records without an owner ignore incoming MIDI, and inactive records send
 * nothing.
 */
#include "DRAV/Automation/cMidiMirror.h"

namespace {
// A bank is sent as two 7-bit values, the upper bits first.
constexpr u32 kBankBits = 7;
constexpr u32 kBankMask = 0x7F;
constexpr u32 kProgramsPerBank = 10;
// Incoming MIDI program 9 selects program 0, and programs 0 to 8 select 1 to 9.
constexpr u32 kMidiProgramOfProgramZero = 9;
constexpr u32 kMuteOn = 64;
// Incoming values above 63 mean mute on, and an outgoing mute on is sent as 64.
constexpr u32 kMuteThreshold = 63;
}  // namespace

// This inverts channel = (unit + 1) * P + partition, where P is AUTOMATION_PARTITIONS_PER_UNIT.
// For example, channel 2P + 1 gives unit 1, partition 1. The outputs are written even when the
// unit is out of range and false is returned.
bool cMidiMirror::mMachineOf(u32 channel, u32* unit, u32* partition) {
  if (channel < kFirstMachineChannel) return false;
  *unit = channel / AUTOMATION_PARTITIONS_PER_UNIT - 1;
  *partition = channel % AUTOMATION_PARTITIONS_PER_UNIT;
  return *unit < AUTOMATION_UNITS;
}

// Messages come out in a fixed order: bank high, bank low, program, list A, list B, globals, mute.
// Each flag is cleared as it is taken, so each change is sent once. kMaxMessages counts every
// message one call can add.
u32 cMidiMirror::mTakePending(PARTITION_AUTOMATION_RECORD& record, MESSAGE* messages) {
  u32 count = 0;
  auto add = [&](bool program, u32 number, u32 value) {
    messages[count++] = {program, number, value};
  };
  PARTITION_AUTOMATION_REQUEST& request = record.request;
  if (request.ownProgramChange != 0) {
    request.ownProgramChange = 0;
    // For example, ownBank 300 goes out as high 2 (300 >> 7) and low 44 (300 & 127).
    add(false, kControllerBankHigh, (request.ownBank >> kBankBits) & kBankMask);
    add(false, kControllerBankLow, request.ownBank & kBankMask);
    add(true, request.ownProgram, 0);
  }
  auto takeList = [&](u8& dirty, u32 first, u32 listCount, u32 slotLimit, u32 controller) {
    if (dirty == 0) return;
    dirty = 0;
    // Only the first min(listCount, slotLimit) slots are examined, and slot i goes out on
    // controller + i.
    const u32 slots = listCount < slotLimit ? listCount : slotLimit;
    for (u32 i = 0; i < slots; ++i) {
      PARAMETER_AUTOMATION_SLOT& slot = record.slots[first + i];
      if (slot.changed == 0) continue;
      slot.changed = 0;
      add(false, controller + i, slot.midiImage);
    }
  };
  takeList(record.listADirty, AUTOMATION_LIST_A_FIRST, record.listACount,
           AUTOMATION_LIST_A_SLOTS, kControllerListAFirst);
  takeList(record.listBDirty, AUTOMATION_LIST_B_FIRST, record.listBCount,
           AUTOMATION_LIST_B_SLOTS, kControllerListBFirst);
  if (record.mainDirty != 0) {
    record.mainDirty = 0;
    for (u32 i = 0; i < SOFT_ROW_SLOT_COUNT; ++i) {
      PARAMETER_AUTOMATION_SLOT* slot = record.globalSlots[i];
      // Global slots are pointers and may be null.
      if (slot == nullptr || slot->changed == 0) continue;
      slot->changed = 0;
      add(false, kControllerGlobalFirst + i, slot->midiImage);
    }
  }
  if (request.ownMuteChange != 0) {
    request.ownMuteChange = 0;
    add(false, kControllerMute, request.ownMuteValue != 0 ? kMuteOn : 0);
  }
  return count;
}

// Each record's lock is held only while its pending changes are taken; a continue inside the block
// releases it too. With no parser set, pending changes are still taken and cleared, and so are
// dropped.
void cMidiMirror::Run() {
  MESSAGE messages[kMaxMessages];
  for (u32 unit = 0; unit < AUTOMATION_UNITS; ++unit) {
    for (u32 partition = 0; partition < AUTOMATION_PARTITIONS_PER_UNIT; ++partition) {
      PARTITION_AUTOMATION_RECORD* record = mRecords.Record(unit, partition);
      u32 count = 0;
      {
        cRecordLock lock(mRecords, unit, partition);
        if (record->request.active == 0) continue;
        count = mTakePending(*record, messages);
      }
      if (mParser == nullptr) continue;
      // The machine's channel, the inverse of mMachineOf.
      const u32 channel = (unit + 1) * AUTOMATION_PARTITIONS_PER_UNIT + partition;
      for (u32 i = 0; i < count; ++i) {
        if (messages[i].programChange)
          mParser->SendProgramChange(channel, messages[i].number);
        else
          mParser->SendControlChange(channel, messages[i].number, messages[i].value);
      }
    }
  }
}

// Programs of 10 or more are ignored, and only the low 16 bits of the bank are kept.
void cMidiMirror::ProgramChange(u32 channel, u32 bank, u32 program) {
  u32 unit = 0, partition = 0;
  if (!mMachineOf(channel, &unit, &partition) || program >= kProgramsPerBank) return;
  PARTITION_AUTOMATION_RECORD* record = mRecords.Record(unit, partition);
  cRecordLock lock(mRecords, unit, partition);
  if (record->owner == nullptr) return;
  record->request.bank = bank & 0xFFFF;
  // For example, program 9 becomes 0 and program 3 becomes 4.
  record->request.program = program == kMidiProgramOfProgramZero ? 0 : program + 1;
  record->request.programRequest = 1;
  record->owner->SignalAutomation(iAutomatedPartition::FLAG_MIDI_AUTOMATION);
}

void cMidiMirror::ControlChange(u32 channel, u32 controller, u32 value) {
  u32 unit = 0, partition = 0;
  if (!mMachineOf(channel, &unit, &partition)) return;
  PARTITION_AUTOMATION_RECORD* record = mRecords.Record(unit, partition);
  cRecordLock lock(mRecords, unit, partition);
  if (record->owner == nullptr) return;
  if (controller == kControllerMute) {
    record->request.muteRequest = 1;
    // For example, value 64 sets mute and 63 clears it.
    record->request.muteValue = value > kMuteThreshold ? 1 : 0;
    record->owner->SignalAutomation(iAutomatedPartition::FLAG_MIDI_AUTOMATION);
    return;
  }
  PARAMETER_AUTOMATION_SLOT* slot = nullptr;
  // Ranges are tested in order: globals from 33, list A from 64 up to 87, list B from 88 up to
  // 111. Other controllers are ignored, as are list indices at or beyond the record's list count
  // and null global slots.
  if (controller >= kControllerGlobalFirst && controller < kControllerGlobalFirst + SOFT_ROW_SLOT_COUNT) {
    slot = record->globalSlots[controller - kControllerGlobalFirst];
  } else if (controller >= kControllerListAFirst && controller < kControllerListBFirst) {
    const u32 i = controller - kControllerListAFirst;
    if (i < record->listACount) slot = &record->slots[AUTOMATION_LIST_A_FIRST + i];
  } else if (controller >= kControllerListBFirst && controller < kControllerMute) {
    const u32 i = controller - kControllerListBFirst;
    if (i < record->listBCount) slot = &record->slots[AUTOMATION_LIST_B_FIRST + i];
  }
  if (slot == nullptr) return;
  slot->newValueWaiting = 1;
  // The value is stored as it arrived, cast to s16, and the waiting flag tells the owner there is
  // a new one.
  slot->deliveredValue = static_cast<s16>(value);
  record->owner->SignalAutomation(iAutomatedPartition::FLAG_MIDI_AUTOMATION);
}
