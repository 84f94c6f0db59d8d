/*
 * Tracks failures as a fixed array of ids plus a count of starts that found the array full, so
 * each pass undoes only its own start. Also maps ids to test names.
 */
#include "diagnostics/engine/cFailureStack.h"

namespace {

const char* const kFailureNames[DIAG_FAILURE_ID_COUNT] = {
    "No more problems",   "IOAESBdTest",       "IOAInBdTest",          "IOAOutBdTest",
    "IOClockBdTest",      "MIDITest",          "56kToZ80CmdTest",      "DpramTest",
    "DorazadovAdfTest",   "DorazadovDramTest", "DorazadovDramTool",    "DorazadovWCSTest",
    "SerialAudioTest",    "CMixDspRamTest",    "CMixHostPortTest",     "CMixPingPongRamTest",
    "Z80BootTest",        "Z80DpramTest",      "Z80SramTest",          "Z80To56kCmdTest",
    "Z80WaitTest",        "SerialTest",
};

}  // namespace

// Ids 22 and above give null instead of reading past the table.
const char* DiagFailureName(u32 id) { return id < DIAG_FAILURE_ID_COUNT ? kFailureNames[id] : nullptr; }

void cFailureStack::RecordTestEvent(s32 kind, u32 id) {
  if (kind == DIAG_TEST_EVENT_STARTED) {
    if (mCount < DIAG_FAILURE_STACK_SIZE) {
      mIds[mCount++] = id;
    } else {
      ++mUnrecorded;
    }
  } else if (kind == DIAG_TEST_EVENT_PASSED) {
    // With 100 entries, a 101st start only raises mUnrecorded; its pass lowers it again and leaves
    // all the entries.
    if (mUnrecorded > 0) {
      --mUnrecorded;  // this pass's own push was never recorded
    } else if (mCount > 0) {
      --mCount;
    }
  }
}

u32 cFailureStack::PopFailure(u32 base) {
  // Entries at or below base stay. For example, base 3 with count 5 yields two ids, then 0.
  if (mCount <= base) return 0;
  return mIds[--mCount];
}

void cFailureStack::ClearFailures() {
  mCount = 0;
  mUnrecorded = 0;
}
