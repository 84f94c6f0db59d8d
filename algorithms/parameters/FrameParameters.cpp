/*
 * Implements the frame-delay parameters, each bound to its algorithm as a cFrameDelay. The delay
 * count and the display rate are set on the whole delay, while the trim is set for each element,
 * so only the trim binds with the row's element. The rate's texts are indexed by value, and a rate
 * out of range is ignored in mRun.
 */
#include "algorithms/parameters/FrameParameters.h"

#include <new>

#include "DRAV/Parameter/ParameterText.h"
#include "algorithms/delay/cFrameDelay.h"

namespace {
// Indexed by the value that mRun casts to FRAME_DISPLAY_TYPE.
constexpr const char* kRateShort[FRAME_DISPLAY_TYPES] = {"24", "25", "29.97", "30"};
constexpr const char* kRateLong[FRAME_DISPLAY_TYPES] = {"24 FPS", "25 FPS", "29.97 FPS", "30 FPS"};
}  // namespace

bool cFrameParameter::mBindFrame(bool withElement) {
  // PLAIN binds the algorithm alone; WITH_ELEMENT also binds the row's element, which the trim
  // needs.
  return mBindAs(withElement ? BINDING::WITH_ELEMENT : BINDING::PLAIN,
                 &mFrame);
}

bool cFrameDelayParameter::InitHook() { return mBindFrame(false); }

ERRVAL cFrameDelayParameter::mRun() {
  // The setter takes no element: one frame count for the whole delay.
  mFrame->SetFrameDelayDirty(mCurrentValue);
  return 0;
}

void cFrameDelayParameter::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%d", value);
}

void cFrameDelayParameter::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%d Frames", value);
}

bool cFrameTrimParameter::InitHook() { return mBindFrame(true); }

ERRVAL cFrameTrimParameter::mRun() {
  // Each element has its own trim, keyed by mElement.
  mFrame->SetFrameTrimDirty(mElement, mCurrentValue);
  return 0;
}

void cFrameTrimParameter::FormatShortDisplay(char* text, s16 value) {
  // Zero is shown without a sign; 3 gives "+3/4".
  if (value == 0) return ParameterText::Short(text, "0");
  ParameterText::Short(text, "+%d/4", value);
}

void cFrameTrimParameter::FormatLongDisplay(char* text, s16 value) {
  if (value == 0) return ParameterText::Long(text, "0");
  ParameterText::Long(text, "+%d/4 Frames", value);
}

bool cFrameDisplayParameter::InitHook() { return mBindFrame(false); }

ERRVAL cFrameDisplayParameter::mRun() {
  // A value outside the rate table is ignored, and the last rate stays in force.
  if (mCurrentValue >= 0 && mCurrentValue < static_cast<s16>(FRAME_DISPLAY_TYPES)) {
    mFrame->SetFrameDisplayType(static_cast<FRAME_DISPLAY_TYPE>(GetValue()));
  }
  return 0;
}

void cFrameDisplayParameter::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%s", ParameterText::TableText(kRateShort, value));
}

void cFrameDisplayParameter::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%s", ParameterText::TableText(kRateLong, value));
}

cParameter* CreateFrameDelayParameter() { return new (std::nothrow) cFrameDelayParameter; }
cParameter* CreateFrameTrimParameter() { return new (std::nothrow) cFrameTrimParameter; }
cParameter* CreateFrameDisplayParameter() { return new (std::nothrow) cFrameDisplayParameter; }
