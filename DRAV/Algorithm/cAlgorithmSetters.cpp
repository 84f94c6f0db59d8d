// The setters through which parameters and derived algorithms hand values to the base;
// each stores the value and marks it for the next post-processing pass.
#include "DRAV/Algorithm/cAlgorithm.h"

namespace {
// Returns the number of usable indexes: the set's count capped at the array capacity, or 0 without
// a program set, so every bounded setter drops values given before a set is attached.
u32 Limit(const ALG_PROGRAM_SET* set, u32 ALG_PROGRAM_SET::*count, u32 capacity) {
  if (set == nullptr) return 0;
  return set->*count < capacity ? set->*count : capacity;
}
}  // namespace

void cAlgorithm::SetDelayDirty(u32 index, u32 samples) {
  // An out-of-range index is dropped silently: nothing is stored and no flag is set.
  if (index >= Limit(mProgramSet, &ALG_PROGRAM_SET::delayCount, MAX_DELAYS)) return;
  // RunPostDelays adds this length to each tap offset of the element.
  mDelayLength[index] = samples;
  mDelayDirty[index] = 1;
}

void cAlgorithm::SetDelayCoefficientDirty(u32 index, u32 coefficient, u32 flags) {
  if (index >= Limit(mProgramSet, &ALG_PROGRAM_SET::delayCount, MAX_DELAYS)) return;
  mDelayCoefficient[index] = coefficient;
  mDelayCoefficientFlags[index] = flags;
  mDelayCoefficientDirty[index] = 1;
}

void cAlgorithm::SetFilterDirty(u32 index, u32 coefficient) {
  if (index >= Limit(mProgramSet, &ALG_PROGRAM_SET::filterCount, MAX_FILTERS)) return;
  mFilterCoefficient[index] = coefficient;
  mFilterDirty[index] = 1;
}

void cAlgorithm::SetHipassFilterDirty(u32 index, u32 coefficient, bool on) {
  if (index >= Limit(mProgramSet, &ALG_PROGRAM_SET::hipassFilterCount, MAX_FILTERS)) return;
  mHipassCoefficient[index] = coefficient;
  mHipassOn[index] = on ? 1 : 0;
  mHipassDirty[index] = 1;
}

void cAlgorithm::SetCoefficientDirty(u32 index, u32 value, u32 flags) {
  if (index >= Limit(mProgramSet, &ALG_PROGRAM_SET::coefficientCount, MAX_COEFFICIENTS)) return;
  mCoefficientValue[index] = value;
  mCoefficientFlags[index] = flags;
  mCoefficientDirty[index] = 1;
}

// Only the flags are stored; nothing is marked dirty, so no command follows from this call.
void cAlgorithm::SetCoefficientParameterFlags(u32 index, u32 flags) {
  if (index >= Limit(mProgramSet, &ALG_PROGRAM_SET::coefficientCount, MAX_COEFFICIENTS)) return;
  mCoefficientParameterFlags[index] = flags;
}

void cAlgorithm::SetWidthDirty(u32 width, u32 a, u32 b, u32 flagsA, u32 flagsB) {
  if (width >= Limit(mProgramSet, &ALG_PROGRAM_SET::widthCount, MAX_COEFFICIENTS)) return;
  // A width's two coefficients follow the plain coefficients.
  const u32 first = mProgramSet->coefficientCount + 2 * width;
  // This keeps both slots inside the arrays even when the width count and the plain count together
  // exceed the capacity.
  if (first + 1 >= MAX_COEFFICIENTS) return;
  mCoefficientValue[first] = a;
  mCoefficientFlags[first] = flagsA;
  mCoefficientDirty[first] = 1;
  mCoefficientValue[first + 1] = b;
  mCoefficientFlags[first + 1] = flagsB;
  mCoefficientDirty[first + 1] = 1;
}

void cAlgorithm::SetVoiceFilterDirty(u32 voice, u32 coefficient, bool hipass) {
  if (voice >= Limit(mProgramSet, &ALG_PROGRAM_SET::voiceFilterCount, MAX_VOICE_FILTERS)) return;
  mVoiceFilterCoefficient[voice] = coefficient;
  mVoiceFilterHipass[voice] = hipass ? 1 : 0;
  mVoiceFilterDirty[voice] = 1;
}

// The mix has no bound and no set check; RunMix returns false while no set is attached.
void cAlgorithm::SetMixDirty(double mix) {
  mMix = mix;
  mMixDirty = 1;
}

// Each diffusion setter stores its value with the dirty flag at 1; RunDiffusor clears all three
// together.
void cAlgorithm::SetDiffusGain(double gain) { mDiffusGain = {1, gain}; }

void cAlgorithm::SetDiffusScaleGain(double gain) { mDiffusScaleGain = {1, gain}; }

void cAlgorithm::SetDiffusMidRtGain(double gain) { mDiffusMidRtGain = {1, gain}; }
