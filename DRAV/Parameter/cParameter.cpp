/*
 * Implements the parameter's life cycle and its value path. Build copies the owner's identity and
 * the table row, and SystemInit then links a slave to its master and runs InitHook.
 * CommandProcessor refuses a parameter that has not been built. A value set through mSetValue is
 * range-checked and refused while playback drives the automation slot. Otherwise mClipValue clamps
 * it, and the result is mirrored into the slot, pushed to the attached records and passed on to
 * the slaves. A later background pass takes the dirty mark in SystemRunParam and calls mRun. The
 * remaining helpers forward to the system object or the partition and give 0, false or nothing
 * when those are absent.
 */
#include "DRAV/Parameter/cParameter.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "DRAV/Parameter/cParameterOwner.h"
#include "DRAV/Parameter/iParameterPartition.h"
#include "DRAV/Parameter/iParameterSystem.h"
#include "platform/enums/Errval.h"

// mAutomation starts at mOwnSlot, so the slot pointer is never null even before Build. A
// mMasterScale of 1.0 is full scale for a parameter without a master.
cParameter::cParameter()
    : mGlobalCapable(0), mGlobalNow(0), mGlobalIndex(0), mDRAV(nullptr), mInit{},
      mListIndex(0), mMasterRatio(0.0), mCompositeValue(0.0), mMasterScale(1.0), mBuilt(0),
      mPartition(nullptr), mDirty(0), mMovedByMaster(0), mOwner(nullptr),
      mLocalData(nullptr), mAttachments{}, mAttachmentCount(0), mModeByte(0), mSpareByte(0),
      mCurrentValue(0), mInitialValue(0), mUnit(0), mPartitionTag(0), mMaximum(0),
      mMinimum(0), mRange(0.0), mHasSlaves(0), mIsSlave(0), mAutomation(&mOwnSlot),
      mOwnerChanged(nullptr), mOwnSlot{} {}

// Each attached record is marked as detached before the slave list's nodes are deleted.
cParameter::~cParameter() {
  DetachAll();
  mSlaves.ListDeleteList();
}

ERRVAL cParameter::Build(cParameterOwner* owner, u32 index, const PARAMETER_INIT_STRUCT* row,
                         PARAMETER_AUTOMATION_SLOT* automation, u8* changedFlag) {
  mOwner = owner;
  mListIndex = index;
  mDRAV = owner->GetDRAV();
  mUnit = owner->GetUnitID();
  mPartition = owner->GetPartition();
  mPartitionTag = owner->GetPartitionTag();
  mInit = *row;
  // The row's names may lack a terminator. Forcing the last byte to zero keeps later name reads
  // inside the copied arrays.
  mInit.shortName[sizeof(mInit.shortName) - 1] = '\0';
  mInit.longName[sizeof(mInit.longName) - 1] = '\0';
  mMaximum = row->maximum;
  mMinimum = row->minimum;
  // The range is computed in double so that, for example, minimum -32768 and maximum 32767 give
  // 65535 without s16 overflow.
  mRange = static_cast<double>(mMaximum) - static_cast<double>(mMinimum);
  mCurrentValue = mInitialValue = row->defaultValue;
  // The slot's record and current values start at the default, so MIDI and playback begin from it.
  mAutomation = automation != nullptr ? automation : &mOwnSlot;
  mOwnerChanged = changedFlag;
  mAutomation->recordValue = mCurrentValue;
  mAutomation->currentValue = mCurrentValue;
  mAutomation->globalMark = 0;
  // The composite is set before the dirty mark, so the first run sees it. For example, default 64
  // of maximum 127 gives about 0.504.
  mSetCompositeValue();
  mDirty = 1;
  mBuilt = 1;
  return 0;
}

ERRVAL cParameter::SystemInit(void* localData) {
  mLocalData = localData;
  // A master index that resolves to no parameter leaves this one unslaved, with mMasterScale still
  // 1.0.
  if (mInit.masterIndex != PARAMETER_NO_MASTER) {
    cParameter* master = mOwner->FetchParameterPointer(mInit.masterIndex);
    if (master != nullptr) {
      master->AttachSlave(this);
      mIsSlave = 1;
    }
  }
  // A failing hook returns before globalMark is set from mGlobalNow.
  if (!InitHook()) return ERRVAL_HOOK_FAILED;
  mAutomation->globalMark = mGlobalNow;
  return 0;
}

void cParameter::AttachSlave(cParameter* slave) {
  // Each slave gets one hanger node, which mRescaleSlaves walks. The dirty mark makes the master
  // run again.
  mSlaves.ListInsertLast(new cListReferenceHanger(slave));
  mDirty = 1;
  mHasSlaves = 1;
}

ERRVAL cParameter::SystemRunParam(bool force, bool* ran) {
  // Taken before the run: a change made while the run goes on is run in the next pass.
  const bool dirty = mDirty.exchange(0) != 0;
  if (!dirty && !force) return 0;
  if (ran != nullptr) *ran = true;
  const ERRVAL err = mRun();
  // The moved-by-master mark lasts for one run only.
  mMovedByMaster = 0;
  return err;
}

// Takes s32 so that a computed value can be clamped before it is narrowed. For example, with range
// -10..10, 15 gives 10.
s16 cParameter::mClamp(s32 value) const {
  if (value > mMaximum) return mMaximum;
  if (value < mMinimum) return mMinimum;
  return static_cast<s16>(value);
}

u8 cParameter::mMidiImage() const {
  // A parameter without a range (a placeholder) has nothing to scale.
  if (mRange <= 0.0) return 0;
  // Example: minimum 0, maximum 200 and value 100 give 100/200*127+0.5, which truncates to 64.
  return static_cast<u8>((mCurrentValue - mMinimum) / mRange * 127.0 + 0.5);
}

ERRVAL cParameter::mSetValue(s16 value, u32 originator, u32 driverTag) {
  // Unlike mClipValue, this path refuses an out-of-range value instead of clamping it.
  if (value > mMaximum || value < mMinimum) return ERRVAL_PARAM_OUT_OF_RANGE;
  if (mPartition != nullptr) mPartition->GrabAutomationRecord();
  // While playback drives the slot, the change is refused and only the originator's record is
  // flagged. The lock is released on every path out.
  if (mAutomation->playbackState == 1) {
    if (mPartition != nullptr) mPartition->ReleaseAutomationRecord();
    mRejectMove(originator);
    return ERRVAL_AUTOMATION_ACTIVE;
  }
  const s16 before = mCurrentValue;
  const ERRVAL err = mClipValue(value, originator, driverTag);
  // Only a real change touches the slot, the owner's flag and the slaves. Slaves are rescaled
  // after the lock is released.
  if (mCurrentValue != before) {
    mAutomation->recordValue = mCurrentValue;
    mAutomation->currentValue = mCurrentValue;
    mAutomation->changed = 1;
    mAutomation->midiImage = mMidiImage();
    if (mOwnerChanged != nullptr) *mOwnerChanged = 1;
    if (mPartition != nullptr) mPartition->ReleaseAutomationRecord();
    if (mHasSlaves) mRescaleSlaves(1);
  } else if (mPartition != nullptr) {
    mPartition->ReleaseAutomationRecord();
  }
  return err;
}

ERRVAL cParameter::mClipValue(s16 value, u32 originator, u32 driverTag) {
  // The MIDI, time-code and global paths pass values here without a range check, so the clamp
  // bounds them.
  const s16 clipped = mClamp(value);
  if (clipped != mCurrentValue) {
    mCurrentValue = clipped;
    mAutomation->currentValue = clipped;
    mSetCompositeValue();
    // Marked last: the background thread's run that takes the mark sees the new value and
    // its proportion together.
    mDirty = 1;
    mNotifyDrivers(originator, driverTag, true);
  }
  // While global, the partition's copy receives the current value even when it did not change.
  if (mGlobalNow && mPartition != nullptr) mPartition->SetGlobal(mGlobalIndex, mCurrentValue);
  return 0;
}

void cParameter::mSetCompositeValue() {
  // A parameter whose maximum is 0 (a placeholder) has no proportion of its range.
  mCompositeValue = mMaximum == 0 ? 0.0 : static_cast<double>(mCurrentValue) / mMaximum;
}

void cParameter::FormatShortDisplay(char* text, s16 value) {
  std::snprintf(text, SHORT_DISPLAY_SIZE, "Value=%u", static_cast<unsigned>(value));
}

void cParameter::FormatLongDisplay(char* text, s16 value) { FormatShortDisplay(text, value); }

ERRVAL cParameter::ExtendedRestore(cCorvathFileStruct*) {
  mModeByte = 0;
  return 0;
}

void cParameter::GetVexilDisplay(char* text) { FormatShortDisplay(text, mCurrentValue); }

void cParameter::GetLongParameterDisplay(char* text) { FormatLongDisplay(text, mCurrentValue); }

// A request above the row's maximum is limited to it. For example, 300 with a row maximum of 255
// yields 255.
s16 cParameter::SetParameterMax(s16 maximum) {
  if (maximum > mInit.maximum) {
    maximum = mInit.maximum;
    mDirty = 1;
  }
  mMaximum = maximum;
  mRange = static_cast<double>(mMaximum) - static_cast<double>(mMinimum);
  mSetCompositeValue();
  return mMaximum;
}

void cParameter::UpdateAllDisplays() { mNotifyDrivers(0, 0, true); }

// This is 0 without a system object, so GetSamplesPerMillisecond then gives 0.0. A rate of 48000
// gives 48.0.
u32 cParameter::GetSampleRate() { return mDRAV != nullptr ? mDRAV->GetSampleRate() : 0; }

double cParameter::GetSamplesPerMillisecond() { return GetSampleRate() / 1000.0; }

double cParameter::Sine(u32 degrees) { return mDRAV != nullptr ? mDRAV->Sine(degrees) : 0.0; }

double cParameter::Cosine(u32 degrees) {
  return mDRAV != nullptr ? mDRAV->Cosine(degrees) : 0.0;
}

double cParameter::GetCoefficientDB(s32 index) {
  return mDRAV != nullptr ? mDRAV->GetCoefficientDB(index) : 0.0;
}

u8 cParameter::GetShortCoefficientDB(s32 index) {
  return mDRAV != nullptr ? mDRAV->GetShortCoefficientDB(index) : 0;
}

void cParameter::GetDisplayDB(s32 index, char* text) {
  if (mDRAV != nullptr) mDRAV->GetDisplayDB(index, text);
}

void cParameter::GetLongDisplayDB(s32 index, char* text) {
  if (mDRAV != nullptr) mDRAV->GetLongDisplayDB(index, text);
}

bool cParameter::GetGlobalMix() { return mPartition != nullptr && mPartition->GetGlobalMix(); }

bool cParameter::GetGlobalIO() { return mPartition != nullptr && mPartition->GetGlobalIO(); }
