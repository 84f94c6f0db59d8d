// Turns each notification of the core into one Signal* call.
#include <cstring>

#include "DRAV/interface/ProgramChangeNotice.h"
#include "uisupport/cCoreAccess.h"
#include "uisupport/cDRAVuserInterface.h"

namespace {

// The text field of size bytes at offset in the payload, copied and terminated within
// the field, so a field the core left unterminated is never read past.
struct cPayloadText {
  // Clamps the copy to the payload's end. For example, with a 64-byte payload, a field at offset 8
  // declared 100 bytes long has room 56, so only 56 bytes are copied and the last of them becomes
  // the terminator.
  cPayloadText(const cAsynchronousDatabaseResponse& response, u32 offset, u32 size) {
    u32 room = RESPONSE_PAYLOAD_SIZE - offset;
    u32 length = size < room ? size : room;
    std::memcpy(text, response.payload + offset, length);
    // The terminator always takes the field's last byte, so a string that fills the field loses
    // its final character. Bytes of text past length are never read because the terminator comes
    // before them.
    text[length - 1] = '\0';
  }
  // Sized to the whole payload, so every clamped length fits.
  char text[RESPONSE_PAYLOAD_SIZE];
};

// Copies the payload bytes into a fresh T rather than casting the payload pointer, so nothing
// depends on the payload's alignment. The static_assert rejects at compile time any T larger than
// the payload.
template <class T>
T PayloadAs(const cAsynchronousDatabaseResponse& response) {
  static_assert(sizeof(T) <= RESPONSE_PAYLOAD_SIZE);
  T value;
  std::memcpy(&value, response.payload, sizeof value);
  return value;
}

}  // namespace

// Reads the header fields and the first word and byte once. It then works out whether this object
// or the core originated the change, and each case passes only the fields its Signal* call takes.
// It runs on the core's thread, so the overrides it reaches must only queue work.
void cDRAVuserInterface::DatabaseResponseHandler(cAsynchronousDatabaseResponse* response) {
  if (!response) return;
  const cAsynchronousDatabaseResponse& r = *response;
  const DSP_UNIT_ID unit = r.unit;
  const u32 partition = r.partition;
  const u32 w0 = r.Word(0);
  const u8 b0 = r.Byte(0);
  bool own;
  {
    // Tag 0 is the core's own changes; a user interface holds no tag before it connects.
    cStateLock lock(this);
    // The lock covers only the tag read. Every Signal* call below runs after it is released, which
    // keeps the rule that the state lock is never held while calling out.
    own = mClientTag != 0 && r.originatorTag == mClientTag;
  }
  // Compared against a constant, so it needs no lock.
  const bool core = r.originatorTag == CORE_ORIGINATOR_TAG;

  switch (r.type) {
    case RESPONSE_CONFIGURATION_CHANGE: SignalConfigurationChange(unit); break;
    case RESPONSE_PROGRAM_CHANGE:
      // The mode comes from word 0. The two extra values sit at fixed byte offsets, and the
      // failure byte is reduced to a bool, so any nonzero value means failed.
      SignalProgramChange(unit, partition, static_cast<PROGRAM_CHANGE_MODE>(w0), own, core,
                          r.Byte(PROGRAM_CHANGE_SAME_ALGORITHM_BYTE),
                          r.Byte(PROGRAM_CHANGE_FAILED_BYTE) != 0);
      break;
    case RESPONSE_PARTITION_MUTE: SignalPartitionMute(unit, partition, b0); break;
    case RESPONSE_SYSTEM_MUTE: SignalSystemMute(b0); break;
    case RESPONSE_AES_VALID: SignalAESValid(w0, r.Byte(4)); break;
    case RESPONSE_TEXT_MESSAGE: {
      // Takes the whole payload as the message, so the longest message delivered is one byte
      // shorter than the payload.
      cPayloadText text(r, 0, RESPONSE_PAYLOAD_SIZE);
      SignalTextMessage(text.text);
      break;
    }
    case RESPONSE_WORDCLOCK_SOURCE:
      SignalWordclockSource(static_cast<WORD_CLOCK_SOURCE>(w0), r.Byte(4));
      break;
    case RESPONSE_SAMPLE_RATE: SignalSampleRate(w0); break;
    case RESPONSE_CLOCK_LOCK: SignalLock(b0); break;
    case RESPONSE_JITTER: SignalJitter(b0); break;
    case RESPONSE_DOUBLESPEED_MATCH: SignalDoublespeedMatch(b0, r.Byte(1)); break;
    case RESPONSE_BANK_CHANGE:
      // Byte 4 selects which bank notice word 0 belongs to: nonzero goes to the automation bank,
      // zero to the preset bank.
      if (r.Byte(4))
        SignalAutomationBankChange(w0);
      else
        SignalBankChange(w0);
      break;
    case RESPONSE_SOFT_ROW_CHANGE: SignalSoftRowChange(unit, partition, w0); break;
    case RESPONSE_UNIT_INPUT_SELECTION: {
      // The request is a local copy that dies at the end of this case, so an override that keeps
      // it must copy it.
      UNIT_INPUT_REQUEST request = PayloadAs<UNIT_INPUT_REQUEST>(r);
      SignalUnitMultipleInputChange(unit, &request);
      break;
    }
    case RESPONSE_UNIT_OUTPUT_SELECTION: {
      UNIT_OUTPUT_REQUEST request = PayloadAs<UNIT_OUTPUT_REQUEST>(r);
      SignalUnitMultipleOutputChange(unit, &request);
      break;
    }
    case RESPONSE_SYSTEM_RESTORE: SignalRestore(b0); break;
    // Passing own lets a user interface tell notices of the floppy job its own command queued from
    // those of other clients.
    case RESPONSE_FLOPPY_FORMAT: SignalFloppyFormat(w0, own); break;
    case RESPONSE_FLOPPY_FLUSH: SignalFloppyFlush(w0, own); break;
    case RESPONSE_FLOPPY_LOAD: SignalFloppyLoad(w0, own); break;
    case RESPONSE_FLOPPY_BANK_PROGRESS: SignalFloppyBankProgress(w0, own); break;
    case RESPONSE_BACKUP_STATE: SignalAutomationBackup(w0, own); break;
    case RESPONSE_RESTORE_STATE: SignalAutomationRestore(w0, own); break;
    case RESPONSE_FLOPPY_PROGRESS: SignalAutomationFloppyProgress(w0, own); break;
    case RESPONSE_GLOBAL_MIX: SignalGlobalMix(unit, partition, b0); break;
    case RESPONSE_GLOBAL_IO: SignalGlobalIO(unit, partition, b0); break;
    case RESPONSE_DSP_FAULT: {
      // The fault text is bounded by its own field at its fixed offset. Words 1 and 2 carry the
      // chip and the error value.
      cPayloadText text(r, RESPONSE_DSP_FAULT_TEXT_OFFSET, RESPONSE_DSP_FAULT_TEXT_SIZE);
      SignalDSPfault(unit, w0, r.Word(1), static_cast<ERRVAL>(r.Word(2)), text.text);
      break;
    }
    case RESPONSE_AUTOMATION_PENDING: SignalAutomationPending(); break;
    case RESPONSE_AUTOMATION_COMPLETE: SignalAutomationComplete(w0); break;
    case RESPONSE_AUTOMATION_RUNNING: SignalAutomationRunning(b0, own); break;
    case RESPONSE_TIMECODE_RATE: SignalTimecodeRate(static_cast<TIMECODE_RATE>(w0)); break;
    case RESPONSE_TIMECODE_LOCK: SignalTimecodeLock(b0); break;
    case RESPONSE_TIMECODE_LOCATE: SignalTimecodeLocate(w0); break;
    case RESPONSE_SESSION_OFFSET: SignalSessionOffset(w0); break;
    case RESPONSE_SESSION_TIMECODE_RATE:
      SignalSessionTimecodeRate(static_cast<TIMECODE_RATE>(w0));
      break;
    case RESPONSE_AUTOMATION_MASTER_STATE:
      SignalAutomationMasterState(static_cast<AUTOMATION_MASTER_STATE>(w0));
      break;
    case RESPONSE_PARTITION_AUTOMATION_STATE:
      SignalAutomationPartitionState(unit, partition, static_cast<PARTITION_AUTOMATION_STATE>(w0));
      break;
    case RESPONSE_UNDO_STATUS:
      SignalAutomationUndoStatus(unit, partition, static_cast<UNDO_STATUS>(w0));
      break;
    case RESPONSE_TIMECODE_MATCH: SignalAutomationTimecodeMatch(b0); break;
    case RESPONSE_FLYWHEEL_COMPENSATION:
      // Reinterprets the unsigned word as signed, so a negative compensation arrives negative.
      SignalAutomationFlywheelCompensation(static_cast<s32>(w0));
      break;
    case RESPONSE_AUTOMATION_SAFE_MODE: SignalAutomationSafeMode(b0); break;
    case RESPONSE_WORKING_SESSION_NAME: SignalAutomationWorkingSessionName(own); break;
    case RESPONSE_WORKING_SESSION_NOTES: SignalAutomationWorkingSessionNotes(own); break;
    case RESPONSE_DROP_IN_TIMES: SignalAutomationDropInTimes(w0, r.Word(1), own); break;
    case RESPONSE_DROP_IN_ENABLE: SignalAutomationDropInEnable(b0, own); break;
    case RESPONSE_AUTOMATION_EVENT_COUNT: SignalAutomationEventCount(unit, partition, w0); break;
    case RESPONSE_AUTOMATION_EVENT_LOCATE:
      SignalAutomationEventLocate(unit, partition, w0, own);
      break;
    case RESPONSE_SNAPSHOT_ENABLE: SignalAutomationSnapshotEnable(unit, partition, b0); break;
    // Any type not listed reaches no Signal* call and is dropped without a log entry.
    default: break;  // types 26 to 28 are not sent; anything else is not ours
  }
}
