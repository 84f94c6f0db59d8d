/*
 * Implements the reflection time parameter: bound with its element index, it converts the working
 * product in milliseconds to samples for that element's delay.
 */
#include "algorithms/parameters/cReflection.h"

#include <cmath>
#include <new>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Parameter/ParameterText.h"

namespace {
constexpr double kMillisecondsPerSecond = 1000.0;
}  // namespace

bool cReflection::InitHook() { return mBindWithElement(); }

ERRVAL cReflection::mRun() {
  // Truncates to whole samples after scaling; for example 2.5 ms at 48 samples per millisecond
  // gives 120, and a negative product sends 0.
  const double samples = std::trunc(GetSamplesPerMillisecond() * mWorkingProduct(mCurrentValue));
  mAlgorithm->SetDelayDirty(mElement, samples > 0.0 ? static_cast<u32>(samples) : 0);
  return 0;
}

void cReflection::FormatShortDisplay(char* text, s16 value) {
  const double ms = mWorkingProduct(value);
  // From 1000 ms on, the texts switch to seconds: 1500 shows 1.500S.
  if (ms < kMillisecondsPerSecond) {
    ParameterText::Short(text, "%4.2fms", ms);
  } else {
    ParameterText::Short(text, "%5.3fS", ms / kMillisecondsPerSecond);
  }
}

void cReflection::FormatLongDisplay(char* text, s16 value) {
  const double ms = mWorkingProduct(value);
  if (ms < kMillisecondsPerSecond) {
    ParameterText::Long(text, "%4.2f Milliseconds", ms);
  } else {
    ParameterText::Long(text, "%5.3f Seconds", ms / kMillisecondsPerSecond);
  }
}

cParameter* CreateReflection() { return new (std::nothrow) cReflection; }
