/*
 * Implements the delay algorithm's element parameters. Each InitHook binds the parameter to its
 * algorithm as a cDelay, and returns false when that fails; each mRun turns the current value into
 * a sample count, a coefficient, a switch, a position or a diffusion amount and hands it to one of
 * the delay's dirty setters. The per-voice setters are keyed by mElement, so those parameters bind
 * with the row's element. The Format methods write the short and long display texts of a value,
 * and each Create function returns null when its nothrow allocation fails.
 */
#include "algorithms/parameters/DelayElementParameters.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "DRAV/Parameter/ParameterText.h"
#include "algorithms/delay/cDelay.h"
#include "algorithms/parameters/CoefficientFlags.h"

namespace {
// A double, so a millisecond count from 1000 up is divided without integer truncation.
constexpr double kMillisecondsPerSecond = 1000.0;
// Named points of the 0 to 100 pan scale; any other value is shown as its distance from kCentre.
constexpr s16 kCentre = 50;
constexpr s16 kFull = 100;
constexpr s16 kQuarter = 25;
constexpr s16 kThreeQuarters = 75;
}  // namespace

bool cDelayParameter::mBindDelay(bool withElement) {
  // PLAIN binds the algorithm alone; WITH_ELEMENT also takes the row's element, which the
  // per-voice setters need as mElement.
  return mBindAs(withElement ? BINDING::WITH_ELEMENT : BINDING::PLAIN,
                 &mDelay);
}

bool cFancyDelay::InitHook() { return mBindDelay(true); }

ERRVAL cFancyDelay::mRun() {
  // Milliseconds become samples, truncated toward zero: at 48 samples per millisecond, a product
  // of 10.6 gives 508.8 and so 508.
  const double samples = std::trunc(GetSamplesPerMillisecond() * mWorkingProduct(mCurrentValue));
  // A zero or negative count is sent as 0, because converting a negative double to u32 is
  // undefined.
  mDelay->SetFancyDelayDirty(mElement, samples > 0.0 ? static_cast<u32>(samples) : 0);
  return 0;
}

void cFancyDelay::FormatShortDisplay(char* text, s16 value) {
  const s32 ms = mWorkingValue(value);
  // 999 gives "999ms" and 1500 gives "1.500S".
  if (ms < kMillisecondsPerSecond) {
    ParameterText::Short(text, "%3dms", ms);
  } else {
    ParameterText::Short(text, "%5.3fS", ms / kMillisecondsPerSecond);
  }
}

void cFancyDelay::FormatLongDisplay(char* text, s16 value) {
  const s32 ms = mWorkingValue(value);
  if (ms < kMillisecondsPerSecond) {
    ParameterText::Long(text, "%3d Milliseconds", ms);
  } else {
    ParameterText::Long(text, "%5.3f Seconds", ms / kMillisecondsPerSecond);
  }
}

bool cFancyDelayLevel::InitHook() {
  // The class derives from cSimpleTervGain rather than cDelayParameter, so it binds directly into
  // its own mDelay to keep the decibel law and its texts.
  return mBindAs(BINDING::WITH_ELEMENT, &mDelay);
}

ERRVAL cFancyDelayLevel::mRun() {
  const s32 index = mTranslateParameter(mWorkingValue(mCurrentValue));
  // Only the magnitude selects the coefficient; the sign of the index reaches the delay only
  // through LevelFlags.
  const u32 coefficient = GetShortCoefficientDB(std::abs(index));
  mDelay->SetFancyDelayCoefficientDirty(mElement, coefficient, LevelFlags(index, coefficient));
  return 0;
}

bool cFancyDelayInfinite::InitHook() { return mBindDelay(false); }

ERRVAL cFancyDelayInfinite::mRun() {
  // The setter takes no element, so a single hold value covers the whole delay.
  mDelay->SetFancyDelayInfiniteDirty(mCurrentValue);
  return 0;
}

void cFancyDelayInfinite::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%s", value != 0 ? "ON" : "OFF");
}

bool cFancyDelayXPan::InitHook() {
  if (!mBindDelay(true)) return false;
  // Runs only after a successful bind, since mDelay is null before it; the five-channel form, for
  // example, declares 3 buses starting at offset 2.
  mDelay->SetXbusCount(mElement, mBusCount, mBusOffset);
  return true;
}

ERRVAL cFancyDelayXPan::mRun() {
  mDelay->SetFancyDelayXDirty(mElement, mCurrentValue);
  return 0;
}

void cFancyDelayXPan::FormatShortDisplay(char* text, s16 value) {
  switch (value) {
    case 0: return ParameterText::Short(text, "L");
    case kQuarter: return ParameterText::Short(text, "MidL");
    case kCentre: return ParameterText::Short(text, "Center");
    case kThreeQuarters: return ParameterText::Short(text, "MidR");
    case kFull: return ParameterText::Short(text, "R");
    default:
      // 40 gives "L10" and 60 gives "R10".
      if (value < kCentre) return ParameterText::Short(text, "L%d", kCentre - value);
      return ParameterText::Short(text, "R%d", value - kCentre);
  }
}

bool cFancyDelayYPan::InitHook() { return mBindDelay(true); }

ERRVAL cFancyDelayYPan::mRun() {
  // The value is reversed before sending: with a maximum of 100, Front (100) is sent as 0 and Rear
  // (0) as 100.
  mDelay->SetFancyDelayYDirty(mElement, static_cast<s16>(mMaximum - mCurrentValue));
  return 0;
}

void cFancyDelayYPan::FormatShortDisplay(char* text, s16 value) {
  switch (value) {
    case 0: return ParameterText::Short(text, "Rear");
    case kCentre: return ParameterText::Short(text, "Center");
    case kFull: return ParameterText::Short(text, "Front");
    default:
      // 30 gives "R20" and 80 gives "F30".
      if (value < kCentre) return ParameterText::Short(text, "R%d", kCentre - value);
      return ParameterText::Short(text, "F%d", value - kCentre);
  }
}

bool cBaseDiffus::InitHook() { return mBindDelay(false); }

void cBaseDiffus::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%3d", value);
}

ERRVAL cEarlyDiffus::mRun() {
  mDelay->SetEarlyDiffusGain(mCompositeValue);
  return 0;
}

ERRVAL cFeedbackDiffus::mRun() {
  mDelay->SetFeedbackDiffusGain(mCompositeValue);
  return 0;
}

ERRVAL cDiffusScale::mRun() {
  mDelay->SetEarlyDiffusorScale(mCompositeValue);
  return 0;
}

ERRVAL cFeedbackDiffusScale::mRun() {
  mDelay->SetFeedbackDiffusorScale(mCompositeValue);
  return 0;
}

// Nothrow new returns null instead of throwing when allocation fails.
cParameter* CreateFancyDelay() { return new (std::nothrow) cFancyDelay; }
cParameter* CreateFancyDelayLevel() { return new (std::nothrow) cFancyDelayLevel; }
cParameter* CreateFancyDelayInfinite() { return new (std::nothrow) cFancyDelayInfinite; }
// The three X-pan creators differ only in the bus count and offset their classes pass to
// cFancyDelayXPan.
cParameter* CreateFancyStereoXPan() { return new (std::nothrow) cFancyDelayStereoXPan; }
cParameter* CreateFancyQuadXPan() { return new (std::nothrow) cFancyDelayQuadXPan; }
cParameter* CreateFancyFiveChannelXPan() { return new (std::nothrow) cFancyDelayFiveChannelXPan; }
cParameter* CreateFancyDelayYPan() { return new (std::nothrow) cFancyDelayYPan; }
cParameter* CreateEarlyDiffus() { return new (std::nothrow) cEarlyDiffus; }
cParameter* CreateFeedbackDiffus() { return new (std::nothrow) cFeedbackDiffus; }
cParameter* CreateDiffusScale() { return new (std::nothrow) cDiffusScale; }
cParameter* CreateFeedbackDiffusScale() { return new (std::nothrow) cFeedbackDiffusScale; }
