// Parameter commands and the user-interface records attached to a parameter.
#include <cmath>
#include <cstring>

#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Parameter/cParameterOwner.h"
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "DRAV/interface/cParameterCommand.h"
#include "platform/enums/Errval.h"

namespace {

// Up to `characters` of the name, the rest of the field and its terminator zero.
void CopyName(char* out, const char* name, u32 characters) {
  // Zeroing characters+1 bytes and copying at most characters bytes keeps the copy terminated even
  // when the name fills the field. For example, only the first 8 characters of a 12-character name
  // land in a 9-byte field.
  std::memset(out, 0, characters + 1);
  std::memcpy(out, name, strnlen(name, characters));
}

}  // namespace

u16 cParameter::mButtonIncrement() const {
  if (!mIsSlave) return 1;
  if (mMasterScale <= 0.0) return 0;
  const double increment = std::trunc(1.0 / mMasterScale + 0.5);
  return increment >= 65535.0 ? 65535 : static_cast<u16>(increment);
}

// Called on a slave when its master rescales, so each of the slave's records gets the new step
// under the write lock.
void cParameter::mSetButtonIncrements() {
  cAttachmentWriteLock writing;
  for (u32 i = 0; i < mAttachmentCount; ++i) {
    mAttachments[i]->buttonIncrement = mButtonIncrement();
  }
}

// Callers hold the attachment write lock while this writes the record's state, info and displays.
void cParameter::mFillRecord(ParameterAttachmentStructure* record) {
  record->state.value = mCurrentValue;
  record->state.compositeValue = mCompositeValue;
  // The changed flag compares the current value with the initial value, not with the last value
  // sent.
  record->state.changedSinceStored = mCurrentValue != mInitialValue;

  ParameterInfoStructure& info = record->info;
  CopyName(info.shortName, mInit.shortName, sizeof(info.shortName) - 1);
  CopyName(info.longName, mInit.longName, sizeof(info.longName) - 1);
  info.maximum = mMaximum;
  info.minimum = mMinimum;
  info.flagBit0 = mInit.flags & 1u;
  info.flagBit4 = (mInit.flags >> 4) & 1u;
  info.flags = mInit.flags;
  info.centreValue = mInit.centreValue;
  info.isSlave = mInit.masterIndex != PARAMETER_NO_MASTER;
  info.masterIndex = mInit.masterIndex;

  FormatShortDisplay(record->shortDisplay, mCurrentValue);
  // The terminators are forced in case an override fills the whole field.
  record->shortDisplay[sizeof(record->shortDisplay) - 1] = '\0';
  FormatLongDisplay(record->longDisplay, mCurrentValue);
  record->longDisplay[sizeof(record->longDisplay) - 1] = '\0';

  record->masterScale = mIsSlave ? mMasterScale.load() : 1.0;
  // The percentage truncates: a scale of 0.756 gives 75.
  record->masterPercent = mIsSlave ? static_cast<u16>(mMasterScale * 100.0) : 100;
}

// Each record is refilled. Only a change sets its changed, driver and own-move flags, and
// CORE_ORIGINATOR marks every record as an own move.
void cParameter::mNotifyDrivers(u32 originator, u32 driverTag, bool changed) {
  cAttachmentWriteLock writing;
  for (u32 i = 0; i < mAttachmentCount; ++i) {
    ParameterAttachmentStructure* record = mAttachments[i];
    mFillRecord(record);
    if (!changed) continue;
    record->changed = 1;
    record->movedByMaster = mMovedByMaster;
    if (record->driverTag == driverTag) record->thisDriver = 1;
    if (record->originatorTag == originator || originator == CORE_ORIGINATOR) {
      record->ownMove = 1;
    }
  }
}

// Only the first record carrying the originator's tag is flagged. Its value fields are not
// refilled, so it keeps the unchanged value.
void cParameter::mRejectMove(u32 originator) {
  cAttachmentWriteLock writing;
  for (u32 i = 0; i < mAttachmentCount; ++i) {
    ParameterAttachmentStructure* record = mAttachments[i];
    if (record->originatorTag != originator) continue;
    record->changed = 1;
    record->ownMove = 1;
    record->thisDriver = 1;
    return;
  }
}

void cParameter::DetachAll() {
  cAttachmentWriteLock writing;
  // Clearing the pointers as well as the flags leaves no stale entry in the array.
  for (u32 i = 0; i < mAttachmentCount; ++i) {
    mAttachments[i]->attached = 0;
    mAttachments[i] = nullptr;
  }
  mAttachmentCount = 0;
}

ERRVAL cParameter::mAttach(cParameterCommand* command) {
  cAttachmentWriteLock writing;
  ParameterAttachmentStructure* record = command->attachment;
  // A null record and a full list both return the same error.
  if (record == nullptr || mAttachmentCount >= MAX_ATTACHMENTS) {
    return ERRVAL_PARAM_TOO_MANY_ATTACHMENTS;
  }
  // A record held twice would still be written after its one detach.
  for (u32 i = 0; i < mAttachmentCount; ++i) {
    if (mAttachments[i] == record) return ERRVAL_PARAM_TOO_MANY_ATTACHMENTS;
  }
  mAttachments[mAttachmentCount++] = record;
  // The identity comes from the owner. driverTag comes from CreateTag, which gives 0 without a
  // system object.
  record->ownerClass = mOwner->GetOwnerTargetType();
  record->unit = mOwner->GetUnitID();
  record->partitionIndex = mOwner->GetPartitionIndex();
  record->partitionTag = mOwner->GetPartitionTag();
  record->algorithmTag = mOwner->GetAlgorithmTag();
  record->objectTag = mOwner->GetObjectTag();
  record->objectIndex = mOwner->GetObjectIndex();
  record->parameterIndex = mListIndex;
  record->driverTag = mOwner->CreateTag();
  record->originatorTag = command->originatorTag;
  // Only the records in the list are notified, so this fills the new one as well.
  mNotifyDrivers(command->originatorTag, record->driverTag, false);
  // The attached flag follows mBuilt.
  record->attached = mBuilt;
  record->buttonIncrement = mButtonIncrement();
  return 0;
}

ERRVAL cParameter::mDetach(cParameterCommand* command) {
  cAttachmentWriteLock writing;
  ParameterAttachmentStructure* record = command->attachment;
  // Removal shifts the later entries down, so the array stays packed in attach order. For example,
  // removing index 1 of 3 moves index 2 to 1.
  for (u32 i = 0; record != nullptr && i < mAttachmentCount; ++i) {
    if (mAttachments[i] != record) continue;
    record->attached = 0;
    for (u32 k = i + 1; k < mAttachmentCount; ++k) mAttachments[k - 1] = mAttachments[k];
    mAttachments[--mAttachmentCount] = nullptr;
    return 0;
  }
  return ERRVAL_PARAM_NO_ATTACHMENT;
}

ERRVAL cParameter::CommandProcessor(cParameterCommand* command, bool compare) {
  if (!mBuilt) return ERRVAL_PARAM_INVALID;
  switch (command->code) {
    case CMD_ATTACH_PARAMETER:
      return mAttach(command);
    case CMD_DETACH_PARAMETER:
      return mDetach(command);
    case CMD_SET_PARAMETER_VALUE: {
      // In compare mode, setting a value is refused before anything is touched.
      if (compare) return ERRVAL_COMPARE_MODE;
      const ERRVAL err = mSetValue(command->value, command->originatorTag, command->driverTag);
      // The value in force is written back even on error, so the caller sees the clamped or
      // unchanged result.
      command->value = mCurrentValue;
      return err;
    }
    case CMD_GET_PARAMETER_DISPLAY:
      // The requested value is checked against the maximum in force before it is formatted.
      if (command->value > mMaximum) return ERRVAL_OUT_OF_RANGE;
      FormatShortDisplay(command->displayText, command->value);
      command->displayText[sizeof(command->displayText) - 1] = '\0';
      return 0;
    default:
      return ERRVAL_UNDEFINED;
  }
}
