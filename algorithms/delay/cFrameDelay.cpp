/*
 * Turns a frame count, a quarter-frame trim for each delay and a frame rate into sample counts for
 * the eight base delays. Each setter keeps its value and raises mDelaysChanged. mPrepareDelays
 * lowers that flag and recomputes all eight delays, but only when the flag is up.
 */
#include "algorithms/delay/cFrameDelay.h"

#include <cmath>
#include <new>

namespace {
constexpr double kFrameRates[FRAME_DISPLAY_TYPES] = {24.0, 25.0, 29.97, 30.0};
constexpr double kQuartersPerFrame = 4.0;
}  // namespace

cFrameDelay::cFrameDelay() : mFrames(0), mTrims(), mDisplayType(FRAME_30), mDelaysChanged(false) {}

cFrameDelay::~cFrameDelay() = default;

double cFrameDelay::FrameRate(FRAME_DISPLAY_TYPE type) {
  // This guards direct calls only, since SetFrameDisplayType already rejects types outside the
  // table.
  return type < FRAME_DISPLAY_TYPES ? kFrameRates[type] : kFrameRates[FRAME_30];
}

void cFrameDelay::SetFrameDelayDirty(s16 frames) {
  mFrames = frames;
  mValues.Set(DELAY_FRAMES, frames);
  mDelaysChanged = true;
}

void cFrameDelay::SetFrameTrimDirty(u32 element, s16 quarterFrames) {
  if (element >= FRAME_DELAYS) return;
  mTrims[element] = quarterFrames;
  mValues.Set(DelayValueNumber(DELAY_FRAME_TRIM, element), quarterFrames);
  mDelaysChanged = true;
}

void cFrameDelay::SetFrameDisplayType(FRAME_DISPLAY_TYPE type) {
  if (type >= FRAME_DISPLAY_TYPES) return;
  mDisplayType = type;
  mValues.Set(DELAY_FRAME_DISPLAY, type);
  mDelaysChanged = true;
}

// Trims are left out here: 3 frames at 25 per second give 120 ms.
double cFrameDelay::GetFrameDelay() const { return mFrames * 1000.0 / FrameRate(mDisplayType); }

void cFrameDelay::mPrepareDelays() {
  if (!mDelaysChanged) return;
  mDelaysChanged = false;
  const double samplesPerFrame = GetSampleRate() / FrameRate(mDisplayType);
  for (u32 e = 0; e < FRAME_DELAYS; ++e) {
    // At 48000 Hz and 30 frames per second a frame is 1600 samples, so 2 frames with a trim of 1
    // give 2.25 frames, or 3600 samples. A total below zero gives 0.
    const double frames = mFrames + mTrims[e] / kQuartersPerFrame;
    const double samples = std::trunc(frames * samplesPerFrame);
    SetDelayDirty(e, samples > 0.0 ? static_cast<u32>(samples) : 0);
  }
}

cAlgorithm* CreateFrameDelayAlgorithm() { return new (std::nothrow) cFrameDelay; }
