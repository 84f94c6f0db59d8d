/*
 * Keeps the delay algorithm's per-voice and global settings that other passes do not cover. Each
 * setter checks its index against MAX_VOICES and the current program set, then records the value
 * in mValues under the number DelayValueNumber gives. Delay and level setters hand indices within
 * the program's delay count to SetDelayDirty and SetDelayCoefficientDirty and keep only the
 * remaining voices. PostProcess runs the other passes and then sends mValues. Spin values map to
 * frequencies and thresholds through linear steps.
 */
#include "algorithms/delay/cDelay.h"

#include <algorithm>
#include <new>

namespace {
constexpr double kSlowBase = 0.05;
constexpr double kSlowStep = 0.05;
constexpr double kFastBase = 0.5;
constexpr double kFastStep = 0.5;
constexpr s32 kThresholdStep = -3;

// Clamping to 0..SPIN_STEPS keeps the frequencies and thresholds below within their step ranges.
s16 SpinStep(s16 value) { return std::clamp<s16>(value, 0, cDelay::SPIN_STEPS); }
}  // namespace

// mValues takes DELAY_VALUE_OPCODE. The five numbers listed are the values DelayTypes.h gives in
// thousandths, and they are marked as fractions.
cDelay::cDelay() : mValues(DELAY_VALUE_OPCODE), mChorusTypes(), mSpinParameters() {
  for (u32 n : {DELAY_EARLY_DIFFUSION, DELAY_FEEDBACK_DIFFUSION, DELAY_EARLY_DIFFUSOR_SCALE,
                DELAY_FEEDBACK_DIFFUSOR_SCALE, DELAY_TEMPERATURE}) {
    mValues.MarkFraction(n);
  }
}

cDelay::~cDelay() = default;

bool cDelay::PostProcess(bool post) {
  // mPrepareDelays runs before the passes. The |= chain does not short-circuit, so every pass
  // runs, and the result is true if any pass sent.
  mPrepareDelays();
  bool sent = RunPostDelays(post);
  sent |= RunPostFilters(post);
  sent |= RunPostGains(post);
  sent |= RunMix(post);
  sent |= RunPostVoiceFilters(post);
  sent |= RunDiffusor(post);
  sent |= mValues.Send(this, post);
  return sent;
}

bool cDelay::mVoiceInRange(u32 voice) const {
  const ALG_PROGRAM_SET* set = GetProgramSet();
  // MAX_VOICES bounds the local arrays and voiceCount bounds the voices in use. With no program
  // set, every voice is rejected.
  return voice < MAX_VOICES && set != nullptr && voice < set->voiceCount;
}

bool cDelay::mElementInRange(u32 element) const {
  const ALG_PROGRAM_SET* set = GetProgramSet();
  return element < MAX_VOICES && set != nullptr && element < set->delayCount;
}

void cDelay::DeclareSpin(u32 voice, cParameter* parameter) {
  // Checks only MAX_VOICES, not the program set, so a parameter can be declared before a program
  // set exists.
  if (voice < MAX_VOICES) mSpinParameters[voice] = parameter;
}

cParameter* cDelay::GetSpinParameter(u32 voice) const {
  return voice < MAX_VOICES ? mSpinParameters[voice] : nullptr;
}

void cDelay::SetSpinDirty(u32 voice, s16 value) {
  if (mVoiceInRange(voice)) mValues.Set(DelayValueNumber(DELAY_SPIN, voice), value);
}

void cDelay::SetChorusTypeDirty(u32 voice, CHORUS_TYPE type) {
  if (!mVoiceInRange(voice)) return;
  mChorusTypes[voice] = type;
  mValues.Set(DelayValueNumber(DELAY_CHORUS_TYPE, voice), type);
}

void cDelay::SetVoiceRandomizerSource(u32 voice, u32 randomizer, bool on) {
  if (!mVoiceInRange(voice)) return;
  mValues.Set(DelayValueNumber(DELAY_RANDOMIZER, voice), randomizer);
  mValues.Set(DelayValueNumber(DELAY_RANDOMIZER_ON, voice), on ? 1 : 0);
}

void cDelay::SetWanderDirty(u32 voice, u32 milliseconds) {
  if (mVoiceInRange(voice)) mValues.Set(DelayValueNumber(DELAY_WANDER, voice), milliseconds);
}

void cDelay::SetFancyDelayDirty(u32 voice, u32 samples) {
  // For example, with delayCount 3 and voiceCount 6, voice 2 goes to SetDelayDirty, while voice 4
  // is stored as value number 10 * 16 + 4 = 164.
  if (mElementInRange(voice)) return SetDelayDirty(voice, samples);
  if (mVoiceInRange(voice)) mValues.Set(DelayValueNumber(DELAY_VOICE_DELAY, voice), samples);
}

void cDelay::SetFancyDelayCoefficientDirty(u32 voice, u32 coefficient, u32 flags) {
  if (mElementInRange(voice)) return SetDelayCoefficientDirty(voice, coefficient, flags);
  if (!mVoiceInRange(voice)) return;
  mValues.Set(DelayValueNumber(DELAY_VOICE_LEVEL, voice), coefficient);
  mValues.Set(DelayValueNumber(DELAY_VOICE_LEVEL_FLAGS, voice), flags);
}

// The pans of a voice (bus = the voice's element index).
void cDelay::SetFancyDelayXDirty(u32 bus, s16 value) {
  // The bus is checked against voiceCount, not delayCount.
  if (mVoiceInRange(bus)) mValues.Set(DelayValueNumber(DELAY_X_PAN, bus), value);
}

void cDelay::SetFancyDelayYDirty(u32 voice, s16 value) {
  if (mVoiceInRange(voice)) mValues.Set(DelayValueNumber(DELAY_Y_PAN, voice), value);
}

void cDelay::SetXbusCount(u32 element, u32 count, u32 offset) {
  if (!mVoiceInRange(element)) return;
  mValues.Set(DelayValueNumber(DELAY_X_BUS_COUNT, element), count);
  mValues.Set(DelayValueNumber(DELAY_X_BUS_OFFSET, element), offset);
}

CHORUS_TYPE cDelay::GetChorusType(u32 voice) const {
  // Out-of-range voices read as CHORUS_SLOW_RANDOM, the zero value the array is initialised with.
  return voice < MAX_VOICES ? mChorusTypes[voice] : CHORUS_SLOW_RANDOM;
}

// For spin value 3, the slow frequency is 0.05 + 0.05 * 3 = 0.2, the fast one is 0.5 + 0.5 * 3 =
// 2.0 and the threshold is -9. Negative values clamp to step 0.
double cDelay::GetSlowSpinFrequency(s16 value) const {
  return kSlowBase + kSlowStep * SpinStep(value);
}

double cDelay::GetFastSpinFrequency(s16 value) const {
  return kFastBase + kFastStep * SpinStep(value);
}

s32 cDelay::TranslateThreshold(s16 value) const { return kThresholdStep * SpinStep(value); }

// With nothrow, a failed allocation returns nullptr instead of throwing.
cAlgorithm* CreateDelayAlgorithm() { return new (std::nothrow) cDelay; }
