// The panel model's pool of parameter attachment records.
#include "remote/ui/cPanelModel.h"

#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "platform/enums/Errval.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>

namespace {

// Soft-row slots 8 and 9 are the joystick axes, attached into RECORD_EXTRA_X and RECORD_EXTRA_Y.
constexpr u32 SOFT_ROW_JOYSTICK_X = 8;
constexpr u32 SOFT_ROW_JOYSTICK_Y = 9;
// Each voice has a block of ten numbers. For voice 2: 20 to 24 are on the faders, 25 to 27 form
// its row, and 28 and 29 its joystick.
constexpr u32 VOICE_STRIDE = 10;
constexpr u32 VOICE_FADER_PARAMETERS = 5;  // 10n to 10n + 4 on the faders
constexpr u32 VOICE_ROW_FIRST = 5;         // 10n + 5 to 10n + 7
constexpr u32 VOICE_ROW_COUNT = 3;
constexpr u32 VOICE_JOYSTICK_FIRST = 8;    // 10n + 8 and 10n + 9

}  // namespace

// Checks the whole pool, not just a counted prefix.
bool cPanelModel::mAnyAttached() const {
  return std::any_of(mPool->begin(), mPool->end(),
                     [](const ParameterAttachmentStructure& record) { return IsAttachmentHeld(record); });
}

// Only the first count records are detached, with count capped at the pool size. The VPage flags
// of those same leading slots are cleared, so AttachVPageSlot attaches them again instead of
// taking its shortcut. For example, count 3 clears flags 0 to 2.
void cPanelModel::DetachAll(u32 count) {
  count = std::min(count, ATTACHMENT_POOL_SIZE);
  for (u32 i = 0; i < count; ++i) {
    if (IsAttachmentHeld((*mPool)[i])) mCore.DetachParameter(&(*mPool)[i]);
  }
  for (u32 i = 0; i < std::min(count, VPAGE_SLOTS); ++i) mVPageSlotAttached[i] = false;
}

// The record number selects the pool entry. A record that is also a VPage slot loses its VPage
// flag first, because it is about to hold a different attachment.
ERRVAL cPanelModel::mAttach(u32 record, PARAMETER_TYPE type, u32 number) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (record >= ATTACHMENT_POOL_SIZE || !CurrentPair(&unit, &partition)) return ERRVAL_UNDEFINED;
  if (record < VPAGE_SLOTS) mVPageSlotAttached[record] = false;
  return mCore.AttachAlgorithmParameter(unit, partition, type, number, &(*mPool)[record]);
}

ERRVAL cPanelModel::mAttachSoftRow(u32 record, u32 slot) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!CurrentPair(&unit, &partition)) return ERRVAL_UNDEFINED;
  return mCore.AttachSoftRowParameter(unit, partition, slot, &(*mPool)[record]);
}

// Standard parameter n goes into record n, for at most ATTACHED_PARAMETERS_MAX parameters. After
// those come the joystick soft-row slots and the machine's remembered selection. The results of
// single attaches are ignored, and the return value is the number of parameters tried.
u32 cPanelModel::AttachAlgorithmParameters() {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!CurrentPair(&unit, &partition)) return 0;
  const u32 count = std::min(
      mCore.CurrentAlgorithmParameterCount(unit, partition, PARAMETER_TYPE_STANDARD),
      ATTACHED_PARAMETERS_MAX);
  for (u32 number = 0; number < count; ++number) {
    mAttach(number, PARAMETER_TYPE_STANDARD, number);
  }
  mAttachSoftRow(RECORD_EXTRA_X, SOFT_ROW_JOYSTICK_X);
  mAttachSoftRow(RECORD_EXTRA_Y, SOFT_ROW_JOYSTICK_Y);
  mAttach(RECORD_SELECTED, PARAMETER_TYPE_STANDARD,
          MachineRecord(unit, partition)->standardParameter);
  return count;
}

u32 cPanelModel::AttachVoiceParameters() {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!CurrentPair(&unit, &partition)) return 0;
  const u32 count = std::min(
      mCore.CurrentAlgorithmParameterCount(unit, partition, PARAMETER_TYPE_VOICE),
      ATTACHED_PARAMETERS_MAX);
  u32 attached = 0;
  for (u32 number = 0; number < count; ++number) {
    // Only fader positions 0 to 4 of each block attach. With 23 voice parameters, 0-4, 10-14 and
    // 20-22 attach, and the function returns 13.
    if (number % VOICE_STRIDE >= VOICE_FADER_PARAMETERS) continue;
    mAttach(number, PARAMETER_TYPE_VOICE, number);
    ++attached;
  }
  mAttach(RECORD_SELECTED, PARAMETER_TYPE_VOICE, MachineRecord(unit, partition)->voiceParameter);
  return attached;
}

u32 cPanelModel::AttachVoiceRow(u32 voice) {
  // Only the shown voice keeps its parameters 5 to 7.
  for (u32 other = 0; VOICE_STRIDE * other < ATTACHED_PARAMETERS_MAX; ++other) {
    // The `other != voice` test skips the shown voice, so its row records are not dropped just
    // before being attached again.
    for (u32 k = 0; k < VOICE_ROW_COUNT && other != voice; ++k) {
      const u32 number = VOICE_STRIDE * other + VOICE_ROW_FIRST + k;
      if (number < ATTACHED_PARAMETERS_MAX && IsAttachmentHeld((*mPool)[number])) {
        mCore.DetachParameter(&(*mPool)[number]);
      }
    }
  }
  u32 attached = 0;
  for (u32 k = 0; k < VOICE_ROW_COUNT; ++k) {
    const u32 number = VOICE_STRIDE * voice + VOICE_ROW_FIRST + k;
    // Only attaches that return 0 are counted, so the result is 0 to 3.
    if (number < ATTACHED_PARAMETERS_MAX && mAttach(number, PARAMETER_TYPE_VOICE, number) == 0) {
      ++attached;
    }
  }
  return attached;
}

u32 cPanelModel::AttachVoiceJoystick(u32 voice) {
  // Voice n's joystick uses numbers 10n+8 and 10n+9. The current-machine check is left to mAttach.
  const u32 first = VOICE_STRIDE * voice + VOICE_JOYSTICK_FIRST;
  u32 attached = 0;
  if (mAttach(RECORD_EXTRA_X, PARAMETER_TYPE_VOICE, first) == 0) ++attached;
  if (mAttach(RECORD_EXTRA_Y, PARAMETER_TYPE_VOICE, first + 1) == 0) ++attached;
  return attached;
}

u32 cPanelModel::AttachShellParameters(bool output) {
  DSP_UNIT_ID unit;
  u32 partition;
  if (!CurrentPair(&unit, &partition)) return 0;
  const u32 count = output ? mCore.CurrentOutputParameterCount(unit, partition)
                           : mCore.CurrentInputParameterCount(unit, partition);
  // Index n goes into record n, capped at SHELL_RECORDS. The full count from the core is still
  // returned.
  for (u32 index = 0; index < std::min(count, SHELL_RECORDS); ++index) {
    if (index < VPAGE_SLOTS) mVPageSlotAttached[index] = false;
    ParameterAttachmentStructure* record = &(*mPool)[index];
    if (output) {
      mCore.AttachIOoutputParameter(unit, partition, index, record);
    } else {
      mCore.AttachIOinputParameter(unit, partition, index, record);
    }
  }
  return count;
}

ERRVAL cPanelModel::SelectParameter(PARAMETER_TYPE type, u32 number) {
  PANEL_MACHINE_RECORD* record = CurrentMachineRecord();
  if (record == nullptr) return ERRVAL_UNDEFINED;
  // The old selection is detached before the number is remembered (stored as u8) in the machine
  // record, where the Attach functions find it later.
  if (IsAttachmentHeld((*mPool)[RECORD_SELECTED])) {
    mCore.DetachParameter(&(*mPool)[RECORD_SELECTED]);
  }
  if (type == PARAMETER_TYPE_VOICE) {
    record->voiceParameter = static_cast<u8>(number);
  } else {
    record->standardParameter = static_cast<u8>(number);
  }
  return mAttach(RECORD_SELECTED, type, number);
}

ERRVAL cPanelModel::AttachVPageSlot(bool force, DSP_UNIT_ID unit, u32 partition, u32 slot) {
  if (slot >= VPAGE_SLOTS || !IsCurrentMachine(unit, partition)) return ERRVAL_UNDEFINED;
  ParameterAttachmentStructure& record = (*mPool)[slot];
  const PARAMETER_SNAPSHOT held = SnapshotAttachment(record);
  // Re-attaching is skipped only when not forced, the slot's flag is set, and the record still
  // holds this unit and partition. The flag is set again only when the new attach succeeds.
  if (!force && mVPageSlotAttached[slot] && held.attached && held.unit == unit &&
      held.partitionIndex == partition) {
    return 0;
  }
  if (held.attached) mCore.DetachParameter(&record);
  const ERRVAL result = mCore.AttachSoftRowParameter(unit, partition, slot, &record);
  mVPageSlotAttached[slot] = result == 0;
  return result;
}
