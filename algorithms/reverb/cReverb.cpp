#include "algorithms/reverb/cReverb.h"

#include <cmath>
#include <new>

namespace {
constexpr bool kFractions[REVERB_VALUE_COUNT] = {
    true,  true,  true,  false, false, false,  // mid RT, bass, definition, shape, spread, scale
    false, false, false, true,  false, false,  // ambience, spin, wander, tilt, predelays
};
}  // namespace

cReverb::cReverb()
    : mTypeTag(ALGORITHM_TAG_REVERB), mValues(REVERB_VALUE_OPCODE, kFractions), mScale(0),
      mMidRT(nullptr), mBassRTElement(0), mShapeMaximum(0), mSpreadMaximum(0) {}

cReverb::~cReverb() = default;

bool cReverb::InitHook(ALG_INIT_STRUCT*) { return true; }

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

void cReverb::SetScaleDirty(u32 value) {
  mScale = value;
  mValues.Set(REVERB_SCALE, value);
}

double cReverb::GetScale(s32 value) const { return std::pow(SIZE_BASE, value); }

double cReverb::GetSectionTime() const {
  return GetScale(static_cast<s32>(mScale)) / SPEED_OF_SOUND;
}

cAlgorithm* CreateReverbAlgorithm() { return new (std::nothrow) cReverb; }
