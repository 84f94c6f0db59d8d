// Saving a parameter's stored image into a file image and restoring it from one.
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Parameter/iParameterPartition.h"

ERRVAL cParameter::Save(cCorvathFileStruct* file) {
  if (mInit.flags & PARAMETER_FLAG_NEVER_STORED) return 0;
  u8 image[STORED_IMAGE_SIZE] = {mModeByte, mSpareByte};
  PutLittleS16(image + 2, mCurrentValue);
  const ERRVAL err = file->Write(image, STORED_IMAGE_SIZE);
  if (err == 0 && !(mInit.flags & PARAMETER_FLAG_PLACEHOLDER)) mInitialValue = mCurrentValue;
  return err;
}

ERRVAL cParameter::Restore(cCorvathFileStruct* file) {
  ERRVAL err = 0;
  if (mInit.flags & PARAMETER_FLAG_NEVER_STORED) {
    if (mCurrentValue != mInit.defaultValue) {
      mCurrentValue = mInit.defaultValue;
      mDirty = 1;
    }
  } else {
    u8 image[STORED_IMAGE_SIZE];
    err = file->Read(image, STORED_IMAGE_SIZE);
    if (err != 0) return err;
    mModeByte = image[0];
    mSpareByte = image[1];
    mCurrentValue = GetLittleS16(image + 2);
    if (mInit.flags & PARAMETER_FLAG_PLACEHOLDER) {
      mDirty = 0;
      mMovedByMaster = 0;
    } else {
      err = ExtendedRestore(file);
      if (err == 0 && mAutomation->playbackState != 0 && mAutomation->newValueWaiting) {
        // Playback owns the value: take what it delivered instead of the stored one.
        mAutomation->newValueWaiting = 0;
        mCurrentValue = mAutomation->deliveredValue;
        if (mGlobalNow && mPartition != nullptr) {
          mPartition->SetGlobal(mGlobalIndex, mCurrentValue);
        }
      }
      // A stored value outside the range in force never reaches the algorithm.
      mCurrentValue = mClamp(mCurrentValue);
      if (err == 0) {
        mDirty = 1;
        mInitialValue = mCurrentValue;
        if (mGlobalNow && mPartition != nullptr) {
          mCurrentValue = mClamp(mPartition->GetGlobal(mGlobalIndex));
        }
      }
    }
  }
  mAutomation->recordValue = mCurrentValue;
  mAutomation->currentValue = mCurrentValue;
  if (mDirty) {
    mSetCompositeValue();
    mNotifyDrivers(0, 0, true);
    if (mHasSlaves) mRescaleSlaves(0);
  }
  return err;
}
