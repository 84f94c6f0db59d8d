/*
 * A session library with no stored sessions: every slot in range reports an invalid session. The
 * working settings are kept in memory, with name and notes cut to fit their buffers.
 */
#include "DRAV/Automation/cNoSessionLibrary.h"

#include "foundation/Errval.h"

#include <cstring>

namespace {
// A null text gives an empty string, and size must be at least 1.
void CopyCut(char* out, u32 size, const char* text) {
  out[0] = 0;
  if (text != nullptr) std::strncat(out, text, size - 1);
}
}  // namespace

ERRVAL cNoSessionLibrary::CheckSessionSlot(u32 bank, u32 session) {
  // Slots 0 to 9 give ERRVAL_INVALID_SESSION, so opening never succeeds here; anything above 9 is
  // out of range.
  return bank > 9 || session > 9 ? ERRVAL_OUT_OF_RANGE : ERRVAL_INVALID_SESSION;
}

void cNoSessionLibrary::NewWorkingConfig() {
  mSettings = {};
  mSettings.rate = TIMECODE_RATE_30;
  CopyCut(mSettings.name, sizeof mSettings.name, "New Session");
}

void cNoSessionLibrary::CaptureWorkingConfig(TIMECODE_STATUS offset, u32 rate) {
  mSettings.offset = offset;
  mSettings.rate = rate;
}

void cNoSessionLibrary::SetWorkingName(const char* name) {
  CopyCut(mSettings.name, sizeof mSettings.name, name);
}

void cNoSessionLibrary::SetWorkingNotes(const char* notes) {
  CopyCut(mSettings.notes, sizeof mSettings.notes, notes);
}

void cNoSessionLibrary::SetWorkingPartitionFlag(u32 unit, u32 partition, bool set) {
  // Out-of-range units or partitions are ignored.
  if (unit < AUTOMATION_UNITS && partition < AUTOMATION_PARTITIONS_PER_UNIT)
    mSettings.partitionFlags[unit * AUTOMATION_PARTITIONS_PER_UNIT + partition] = set;
}
