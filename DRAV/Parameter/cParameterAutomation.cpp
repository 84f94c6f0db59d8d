// How a parameter follows what does not come from a user interface: MIDI control,
// time-code playback, the partition's global values, and its master.
#include <cmath>

#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Parameter/iParameterPartition.h"

// MIDI and playback write the slot's delivered value and flag under the automation
// record's lock; the parameter takes them under it too. A forced take applies the delivered
// value again even without a new one, but only to a parameter that playback drives: one it
// does not drive has no delivered value of its own, and taking it would overwrite the
// machine's settings (every parameter of every machine, at each session open).
bool cParameter::mTakeDeliveredValue(bool force, bool needPlayback, s16* value) {
  if (mPartition != nullptr) mPartition->GrabAutomationRecord();
  const bool played = !needPlayback || mAutomation->playbackState != 0;
  const bool take = played && (mAutomation->newValueWaiting != 0 || force);
  if (take) {
    mAutomation->newValueWaiting = 0;
    *value = mAutomation->deliveredValue;
  }
  if (mPartition != nullptr) mPartition->ReleaseAutomationRecord();
  return take;
}

void cParameter::SystemRunMidiParam() {
  s16 delivered = 0;
  if (!mTakeDeliveredValue(false, false, &delivered)) return;
  const double midi = delivered;
  const s32 value = static_cast<s32>(std::trunc(midi * (1.0 / 127.0) * mRange + 0.5)) + mMinimum;
  mClipValue(mClamp(value), CORE_ORIGINATOR, CORE_ORIGINATOR);
  if (mHasSlaves) mRescaleSlaves(1);
}

void cParameter::SystemRunTimecodeParam(bool force) {
  s16 delivered = 0;
  if (!mTakeDeliveredValue(force, true, &delivered)) return;
  mClipValue(delivered, CORE_ORIGINATOR, CORE_ORIGINATOR);
  if (mHasSlaves) mRescaleSlaves(1);
}

void cParameter::ResetGlobal(bool apply) {
  if (!mGlobalCapable) return;
  const bool changed = mResetGlobal();
  if (changed && mGlobalNow) {
    if (mPartition != nullptr) mPartition->SetGlobal(mGlobalIndex, mCurrentValue);
    mDirty = 1;
  } else if (changed) {
    // No longer global: back to the parameter's own stored value.
    mClipValue(mInitialValue, CORE_ORIGINATOR, CORE_ORIGINATOR);
  } else if (apply && mGlobalNow && mPartition != nullptr) {
    mClipValue(mPartition->GetGlobal(mGlobalIndex), CORE_ORIGINATOR, CORE_ORIGINATOR);
  }
  mAutomation->globalMark = mGlobalNow;
}

void cParameter::mRescaleSlaves(u8 mark) {
  // A master without a range (maximum 0) scales its slaves to nothing.
  const double ratio = mMaximum == 0 ? 0.0 : static_cast<double>(mCurrentValue) / mMaximum;
  mMasterRatio = ratio;
  for (cListHanger* node = mSlaves.ListFirst(); node != nullptr; node = node->ListNext()) {
    auto* slave = static_cast<cParameter*>(static_cast<cListReferenceHanger*>(node)->GetReference());
    slave->mMasterScale = ratio;
    slave->mMovedByMaster |= mark;
    slave->mDirty = 1;
    slave->mSetButtonIncrements();
    slave->mNotifyDrivers(0, 0, true);
  }
}
