/*
 * Binds plug-in parameters to the algorithm their owner runs, in four variants that all start from
 * mBind, and computes the value a slave works with from its master's scale.
 */
#include "algorithms/parameters/cPlugInParameter.h"

#include <cmath>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Parameter/cParameterOwner.h"

bool cPlugInParameter::mBind() {
  // Cleared first, so any refusal below leaves no algorithm bound.
  mAlgorithm = nullptr;
  cParameterOwner* owner = GetOwner();
  cAlgorithm* algorithm = owner != nullptr ? owner->GetAlgorithm() : nullptr;
  // The local data is only compared, never cast: an algorithm hands out itself, any other
  // owner (or an algorithm that hands out nothing) gives no algorithm to bind to.
  void* local = GetLocalData();
  if (algorithm == nullptr || local == nullptr || local != static_cast<void*>(algorithm)) {
    return false;
  }
  mAlgorithm = algorithm;
  return true;
}

bool cPlugInParameter::mBindWithElement() {
  mElement = mInit.elementIndex;
  return mBind();
}

bool cPlugInParameter::mReverbCheck() {
  return mBind() && mAlgorithm->GetTypeTag() == ALGORITHM_TAG_REVERB;
}

// The element is the first entry of the row's extra list; an empty or absent list refuses the bind
// even after mBind succeeded.
bool cPlugInParameter::mDelayVoice() {
  if (!mBind() || mAlgorithm->GetTypeTag() != ALGORITHM_TAG_DELAY) return false;
  if (mInit.extraCount == 0 || mInit.extraList == nullptr) return false;
  mElement = mInit.extraList[0];
  return true;
}

bool cPlugInParameter::mBindBy(BINDING binding) {
  switch (binding) {
    case BINDING::WITH_ELEMENT: return mBindWithElement();
    case BINDING::REVERB_CHECK: return mReverbCheck();
    case BINDING::DELAY_VOICE: return mDelayVoice();
    case BINDING::PLAIN: break;
  }
  return mBind();
}

// A slave value of 10 with a master scale of 0.55 gives a product of 5.5 and a working value of 5.
s32 cPlugInParameter::mWorkingValue(s16 value) const {
  return static_cast<s32>(std::trunc(mWorkingProduct(value)));
}

double cPlugInParameter::mWorkingProduct(s16 value) const {
  return IsSlave() ? value * GetMasterScale() : static_cast<double>(value);
}
