#include "algorithms/reverb/cReverb.h"

#include <cmath>
#include <new>

cReverb::cReverb()
    : mTypeTag(ALGORITHM_TAG_REVERB), mValues(REVERB_VALUE_OPCODE), mScale(0),
      mMidRT(nullptr), mBassRTElement(0), mShapeMaximum(0), mSpreadMaximum(0),
      mScaleMaximum(0) {
  for (REVERB_VALUE n : {REVERB_MID_RT, REVERB_BASS_MULTIPLIER, REVERB_DEFINITION, REVERB_TILT}) {
    mValues.MarkFraction(n);
  }
}

cReverb::~cReverb() = default;

bool cReverb::InitHook(ALG_INIT_STRUCT*) { return true; }

// `|=` does not short-circuit, so every sender runs even after an earlier one reports that it
// sent.
bool cReverb::PostProcess(bool post) {
  bool sent = RunPostDelays(post);
  sent |= RunPostFilters(post);
  sent |= RunPostGains(post);
  sent |= RunMix(post);
  sent |= RunDiffusor(post);
  sent |= mValues.Send(this, post);
  return sent;
}

void cReverb::SetMidRTDirty(double composite) {
  mValues.Set(REVERB_MID_RT, composite);
  SetDiffusMidRtGain(composite);
}

// mScale keeps the raw value for GetSectionTime; the diffusors get it as a share of the declared
// maximum, e.g. 50 with maximum 100 gives 0.5.
void cReverb::SetScaleDirty(u32 value) {
  mScale = value;
  mValues.Set(REVERB_SCALE, value);
  // Without a declared maximum the value has no place on the diffusors' scale.
  if (mScaleMaximum > 0) SetDiffusScaleGain(static_cast<double>(value) / mScaleMaximum);
}

// Scale 10 gives 1.03^10 ≈ 1.344 m, so GetSectionTime gives 1.344 / 343 ≈ 0.0039 s; negative
// scales give sizes under 1 m.
double cReverb::GetScale(s32 value) const { return std::pow(SIZE_BASE, value); }

double cReverb::GetSectionTime() const {
  return GetScale(static_cast<s32>(mScale)) / SPEED_OF_SOUND;
}

cAlgorithm* CreateReverbAlgorithm() { return new (std::nothrow) cReverb; }
