#pragma once
// The base of the plug-in parameter classes: keeps the algorithm the parameter drives and
// its element index (the voice for the delay-voice classes), binds them in InitHook in one
// of four ways, and gives the working value a slave runs with.
#include "DRAV/Parameter/cParameter.h"
#include "platform/os/Types.h"

class cAlgorithm;

class cPlugInParameter : public cParameter {
protected:
  cPlugInParameter() = default;

  // Each refuses (and InitHook then fails the start with 7) unless the owner runs an
  // algorithm and hands it out as its local data.
  bool mBind();
  bool mBindWithElement();
  // As mBind, and the algorithm carries the reverb type tag.
  bool mReverbCheck();
  // As mBind, the algorithm carries the delay type tag and the row names a voice: the
  // first value of its extra list.
  bool mDelayVoice();

  enum class BINDING { PLAIN, WITH_ELEMENT, REVERB_CHECK, DELAY_VOICE };
  bool mBindBy(BINDING binding);

  // Binds by the given variant, then takes the algorithm as the class whose operations
  // the parameter calls; false (the start fails with 7) when it is not one.
  template <class ALGORITHM>
  bool mBindAs(BINDING binding, ALGORITHM** typed) {
    *typed = nullptr;
    if (!mBindBy(binding)) return false;
    *typed = dynamic_cast<ALGORITHM*>(mAlgorithm);
    return *typed != nullptr;
  }

  // The value mRun works with: a slave's value scaled by its master, cut to a whole
  // number; any other parameter's value as it is.
  s32 mWorkingValue(s16 value) const;
  // The same product kept as a double (delays and reflections convert it to samples).
  double mWorkingProduct(s16 value) const;

  cAlgorithm* mAlgorithm = nullptr;
  u32 mElement = 0;
};
