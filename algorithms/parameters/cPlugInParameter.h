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

  // The value mRun works with: a slave's value scaled by its master, cut to a whole
  // number; any other parameter's value as it is.
  s32 mWorkingValue(s16 value) const;
  // The same product kept as a double (delays and reflections convert it to samples).
  double mWorkingProduct(s16 value) const;

  cAlgorithm* mAlgorithm = nullptr;
  u32 mElement = 0;
};
