// The bridge's notifications: every Signal* call copies its arguments into one message and
// queues it for the display thread.
#include "remote/bridge/cRemoteBridge.h"

namespace {
// Turns any truth value into exactly 1 or 0, so every on/off message carries one of those two
// values whatever nonzero byte the core passed.
u32 Flag(bool value) { return value ? 1 : 0; }
}  // namespace

// Every core notification here ignores mPost's result and never waits: it only queues a new
// message for the display thread and returns. A configuration change carries only the unit;
// partition and slot go as 0.
void cRemoteBridge::SignalConfigurationChange(DSP_UNIT_ID unit) {
  mPost(new cAsyncMachineMsg(ASYNC_CONFIGURATION_CHANGE, this, unit, 0, 0), false);
}

void cRemoteBridge::SignalProgramChange(DSP_UNIT_ID unit, u32 partition, PROGRAM_CHANGE_MODE mode,
                                        bool own, bool core, u8 flag, bool failed) {
  // The u8 flag is narrowed to a bool here, so any nonzero value counts as set.
  mPost(new cAsyncProgramChangeMsg(this, unit, partition, mode, own, core, flag != 0, failed),
        false);
}

void cRemoteBridge::SignalSoftRowChange(DSP_UNIT_ID unit, u32 partition, u32 slot) {
  mPost(new cAsyncMachineMsg(ASYNC_SOFT_ROW_CHANGE, this, unit, partition, slot), false);
}

// One of only two posts that can wait: with wait nonzero, mPost blocks until the display thread
// has handled the message, except on that thread or while the bridge is not running. Its ERRVAL is
// passed back to the caller.
ERRVAL cRemoteBridge::mSignalMachineChange(u32 machine, u32 wait) {
  return mPost(new cAsyncValueMsg(ASYNC_MACHINE_CHANGE, this, machine), wait != 0);
}

void cRemoteBridge::SignalBankChange(u32 bank) {
  mPost(new cAsyncValueMsg(ASYNC_BANK_CHANGE, this, bank), false);
}

void cRemoteBridge::SignalWordclockSource(WORD_CLOCK_SOURCE source, u8 flag) {
  mPost(new cAsyncValueFlagMsg(ASYNC_WORDCLOCK_SOURCE, this, source, flag != 0), false);
}

void cRemoteBridge::SignalSampleRate(SAMPLE_RATE rate) {
  mPost(new cAsyncValueMsg(ASYNC_SAMPLE_RATE, this, rate), false);
}

void cRemoteBridge::SignalDoubleSpeed(bool doubleSpeed) {
  // Queues its flag as 1 or 0 like any other notification.
  mPost(new cAsyncValueMsg(ASYNC_DOUBLE_SPEED, this, Flag(doubleSpeed)), false);
}

void cRemoteBridge::SignalPartitionMute(DSP_UNIT_ID unit, u32 partition, u8 mute) {
  // The mute byte is folded to 1 or 0 before it reaches the message.
  mPost(new cAsyncMachineMsg(ASYNC_PARTITION_MUTE, this, unit, partition, Flag(mute != 0)), false);
}

void cRemoteBridge::SignalSystemMute(u8 mute) {
  mPost(new cAsyncValueMsg(ASYNC_SYSTEM_MUTE, this, Flag(mute != 0)), false);
}

void cRemoteBridge::SignalLock(u8 locked) {
  mPost(new cAsyncValueMsg(ASYNC_LOCK, this, Flag(locked != 0)), false);
}

ERRVAL cRemoteBridge::mSignalStoreModeChange(u32 on) {
  // Returns the list's answer so the panel model learns whether the change was queued; it never
  // waits.
  return mPost(new cAsyncValueMsg(ASYNC_STORE_MODE_CHANGE, this, Flag(on != 0)), false);
}

void cRemoteBridge::SignalRestore(u8 started) {
  mPost(new cAsyncValueMsg(ASYNC_RESTORE, this, Flag(started != 0)), false);
}

void cRemoteBridge::SignalUnitMultipleInputChange(DSP_UNIT_ID unit,
                                                  const UNIT_INPUT_REQUEST* request) {
  // A null request is queued as a zero-filled one, and the request is copied into the message, so
  // the core's buffer need not live after this call returns.
  const UNIT_INPUT_REQUEST copy = request != nullptr ? *request : UNIT_INPUT_REQUEST{};
  mPost(new cAsyncUnitInputsMsg(this, unit, copy), false);
}

void cRemoteBridge::SignalUnitMultipleOutputChange(DSP_UNIT_ID unit,
                                                   const UNIT_OUTPUT_REQUEST* request) {
  const UNIT_OUTPUT_REQUEST copy = request != nullptr ? *request : UNIT_OUTPUT_REQUEST{};
  mPost(new cAsyncUnitOutputsMsg(this, unit, copy), false);
}

ERRVAL cRemoteBridge::mSignalInitializePelloran(u32 state, u32 wait) {
  // Reached through SetLinkState with wait 1, so the link monitor stays blocked until the display
  // thread has run the link-up or link-down sequence. Handling a nonzero value runs mLinkUp; zero
  // runs mLinkDown.
  return mPost(new cAsyncValueMsg(ASYNC_LINK_STATE, this, Flag(state != 0)), wait != 0);
}

void cRemoteBridge::SignalTextMessage(const char* text) {
  mPost(new cAsyncTextMsg(this, text), false);
}

void cRemoteBridge::SignalFloppyFormat(u32 result, bool own) {
  // Only this remote's own job is queued; a notice about another user interface's job is dropped
  // without a message.
  if (own) mPost(new cAsyncValueMsg(ASYNC_FLOPPY_FORMAT, this, result), false);
}

void cRemoteBridge::SignalFloppyFlush(u32 result, bool own) {
  if (own) mPost(new cAsyncValueMsg(ASYNC_FLOPPY_FLUSH, this, result), false);
}

void cRemoteBridge::SignalFloppyLoad(u32 result, bool own) {
  if (own) mPost(new cAsyncValueMsg(ASYNC_FLOPPY_LOAD, this, result), false);
}

void cRemoteBridge::SignalGlobalMix(DSP_UNIT_ID unit, u32 partition, u8 on) {
  mPost(new cAsyncMachineMsg(ASYNC_GLOBAL_MIX, this, unit, partition, Flag(on != 0)), false);
}

void cRemoteBridge::SignalGlobalIO(DSP_UNIT_ID unit, u32 partition, u8 on) {
  mPost(new cAsyncMachineMsg(ASYNC_GLOBAL_IO, this, unit, partition, Flag(on != 0)), false);
}

void cRemoteBridge::SignalTimecodeLock(u8 locked) {
  // The flag is stored before the message is queued, so the display tick switches to refreshing
  // every 5th tick at once, not only once the queued message has been handled.
  mTimecodeLocked = Flag(locked != 0);
  mPost(new cAsyncValueMsg(ASYNC_TIMECODE_LOCK, this, Flag(locked != 0)), false);
}

void cRemoteBridge::SignalAutomationRunning(u8 running, bool own) {
  // Only a stop clears the lock flag, putting the 20 ms refresh back at once. A start leaves the
  // flag as the timecode-lock notification last set it.
  if (running == 0) mTimecodeLocked = 0;
  mPost(new cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, this, Flag(running != 0), own), false);
}

void cRemoteBridge::SignalAutomationPending() {
  mPost(new cAsyncMsg(ASYNC_AUTOMATION_PENDING, this), false);
}

void cRemoteBridge::SignalAutomationComplete(u32 result) {
  mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_COMPLETE, this, result), false);
}

void cRemoteBridge::SignalSessionOffset(TIMECODE_STATUS offset) {
  mPost(new cAsyncValueMsg(ASYNC_SESSION_OFFSET, this, offset), false);
}

void cRemoteBridge::SignalSessionTimecodeRate(TIMECODE_RATE rate) {
  mPost(new cAsyncValueMsg(ASYNC_SESSION_TIMECODE_RATE, this, rate), false);
}

void cRemoteBridge::SignalAutomationMasterState(AUTOMATION_MASTER_STATE state) {
  mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_MASTER_STATE, this, state), false);
}

void cRemoteBridge::SignalAutomationPartitionState(DSP_UNIT_ID unit, u32 partition,
                                                   PARTITION_AUTOMATION_STATE state) {
  mPost(new cAsyncMachineMsg(ASYNC_AUTOMATION_PARTITION_STATE, this, unit, partition, state),
        false);
}

void cRemoteBridge::SignalAutomationTimecodeMatch(u8 match) {
  mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_TIMECODE_MATCH, this, Flag(match != 0)), false);
}

void cRemoteBridge::SignalAutomationUndoStatus(DSP_UNIT_ID unit, u32 partition,
                                               UNDO_STATUS status) {
  mPost(new cAsyncMachineMsg(ASYNC_AUTOMATION_UNDO_STATUS, this, unit, partition, status), false);
}

void cRemoteBridge::SignalAutomationFlywheelCompensation(s32 frames) {
  // Signed frames travel through the unsigned value: -2 arrives as 0xFFFFFFFE and must be read
  // back as s32 to regain its sign.
  mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_FLYWHEEL, this, static_cast<u32>(frames)), false);
}

void cRemoteBridge::SignalAutomationBankChange(u32 bank) {
  mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_BANK_CHANGE, this, bank), false);
}

ERRVAL cRemoteBridge::mSignalAutomationStoreModeChange(u32 on) {
  return mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_STORE_MODE_CHANGE, this, Flag(on != 0)), false);
}

void cRemoteBridge::SignalAutomationWorkingSessionName(bool own) {
  // The own flag is the only content of this message, carried as its value.
  mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_SESSION_NAME, this, Flag(own)), false);
}

void cRemoteBridge::SignalAutomationWorkingSessionNotes(bool own) {
  mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_SESSION_NOTES, this, Flag(own)), false);
}

void cRemoteBridge::SignalAutomationBackup(u32 result, bool own) {
  // As with the floppy notices, a backup or restore result of another user interface's job is
  // dropped.
  if (own) mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_BACKUP, this, result), false);
}

void cRemoteBridge::SignalAutomationRestore(u32 result, bool own) {
  if (own) mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_RESTORE, this, result), false);
}

void cRemoteBridge::SignalAutomationFloppyProgress(u32 percent, bool own) {
  if (own) mPost(new cAsyncValueMsg(ASYNC_AUTOMATION_FLOPPY_PROGRESS, this, percent), false);
}

ERRVAL cRemoteBridge::mSignalFloppyNotice(ASYNC_MSG_TYPE type, u32 value) {
  // The type is the caller's choice and no own test is made here: the panel model tells again only
  // notices of this remote's job at link-up.
  return mPost(new cAsyncValueMsg(type, this, value), false);
}

void cRemoteBridge::SignalTimecodeLocate(TIMECODE_STATUS time) {
  mPost(new cAsyncValueMsg(ASYNC_TIMECODE_LOCATE, this, time), false);
}

void cRemoteBridge::SignalAutomationEventLocate(DSP_UNIT_ID unit, u32 partition, u32 event,
                                                bool own) {
  // Unlike the backup and restore results, own is carried into the message rather than used to
  // drop it.
  mPost(new cAsyncEventLocateMsg(this, unit, partition, event, own), false);
}

void cRemoteBridge::SignalAutomationDropInTimes(TIMECODE_STATUS in, TIMECODE_STATUS out, bool own) {
  mPost(new cAsyncDropInTimesMsg(this, in, out, own), false);
}

void cRemoteBridge::SignalAutomationDropInEnable(u8 enable, bool own) {
  // Enable is folded to 1 or 0 and own travels alongside it, so both fit one value-and-flag
  // message.
  mPost(new cAsyncValueFlagMsg(ASYNC_AUTOMATION_DROP_IN_ENABLE, this, Flag(enable != 0), own),
        false);
}

void cRemoteBridge::SignalAutomationSnapshotEnable(DSP_UNIT_ID unit, u32 partition, u8 enable) {
  mPost(new cAsyncMachineMsg(ASYNC_AUTOMATION_SNAPSHOT_ENABLE, this, unit, partition,
                             Flag(enable != 0)),
        false);
}
