/*
 * Binds each reverb parameter to its algorithm as a cReverb, with or without the reverb tag check,
 * and has some of them declare themselves, their element or their maximum to the reverb at start.
 * Each mRun turns the current or composite value into what the reverb takes (a multiplier,
 * samples, whole milliseconds, tenths) and passes it to one of the reverb's Set...Dirty calls. The
 * texts format a value directly or through the reverb's scale.
 */
#include "algorithms/parameters/ReverbParameters.h"

#include <cmath>
#include <new>

#include "DRAV/Parameter/ParameterText.h"
#include "algorithms/reverb/cReverb.h"

namespace {
// 0.1 to 2.0 in steps of 0.1 (values 0 to 19), then the wider steps.
constexpr double kBassMultipliers[] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9,
                                       1.0, 1.1, 1.2, 1.3, 1.4, 1.5, 1.6, 1.7, 1.8,
                                       1.9, 2.0, 2.2, 2.5, 2.8, 3.0, 3.5, 4.0};
// The assertion stops the build if the table's length changes, which keeps BassMultiplier's range
// of 0 to 25 true.
constexpr u32 kBassRows = sizeof(kBassMultipliers) / sizeof(kBassMultipliers[0]);
static_assert(kBassRows == 26);

// Reverb time: RT = 1.28 T (1 - 60 / (20 log10 x)) with x = 0.985 v / m.
constexpr double kSectionsPerTime = 1.28;
// At the maximum value x is 0.985, so log10(x) is about -0.0066 and the time comes to about 586
// section times.
constexpr double kTopProportion = 0.985;
constexpr double kDecayDecibels = 60.0;

constexpr double kWanderStep = 0.05;  // milliseconds per step
constexpr double kTiltStep = 0.1;

void Unknown(char* text) { ParameterText::Short(text, "%s", ParameterText::kUnknown); }

const char* TiltWord(s16 value) {
  if (value < 0) return "Early";
  return value == 0 ? "Flat" : "Late";
}
}  // namespace

// Indexes the table: 0 gives 0.1, 9 gives 1.0, 20 gives 2.2 and 25 gives 4.0; below 0 or from 26
// up it returns false and leaves *multiplier unset.
bool BassMultiplier(s32 value, double* multiplier) {
  if (value < 0 || static_cast<u32>(value) >= kBassRows) return false;
  *multiplier = kBassMultipliers[value];
  return true;
}

// Definition, scale, ambience and wander pass false, so they bind to any cReverb whatever its type
// tag.
bool cReverbParameter::mBindReverb(bool checkTag) {
  return mBindAs(checkTag ? BINDING::REVERB_CHECK : BINDING::PLAIN, &mReverb);
}

bool cMidRT::InitHook() {
  if (!mBindReverb(true)) return false;
  mReverb->DeclareMidRT(this);
  return true;
}

// Passes the composite value itself; the seconds below are computed only for the texts.
ERRVAL cMidRT::mRun() {
  mReverb->SetMidRTDirty(mCompositeValue);
  return 0;
}

// With section time T, 0 gives 1.28 T; half the maximum gives x = 0.4925 and log10(x) about
// -0.308, so 1.28 T × (1 + 9.75), about 13.8 T.
bool cMidRT::mReverbTime(s16 value, double* seconds) {
  if (value < 0 || mMaximum <= 0) return false;
  const double section = mReverb->GetSectionTime();
  if (value == 0) {
    // The logarithm term vanishes at 0: the time is the section time scaled.
    *seconds = kSectionsPerTime * section;
    return true;
  }
  // kTopProportion makes the product a double, so value / mMaximum is not cut by integer division.
  const double x = kTopProportion * value / mMaximum;
  *seconds = kSectionsPerTime * section * (1.0 - kDecayDecibels / (20.0 * std::log10(x)));
  return true;
}

void cMidRT::FormatShortDisplay(char* text, s16 value) {
  double seconds = 0.0;
  if (!mReverbTime(value, &seconds)) return Unknown(text);
  ParameterText::Short(text, "%5.3f", seconds);
}

void cMidRT::FormatLongDisplay(char* text, s16 value) {
  double seconds = 0.0;
  if (!mReverbTime(value, &seconds)) return Unknown(text);
  // Times under one second keep three decimals and longer times two: 0.8 shows 0.800 Seconds and
  // 13.8 shows 13.80 Seconds.
  ParameterText::Long(text, seconds < 1.0 ? "%5.3f Seconds" : "%5.2f Seconds", seconds);
}

bool cBassRT::InitHook() {
  if (!mBindReverb(true)) return false;
  mElement = mInit.elementIndex;
  mReverb->DeclareBassRT(mElement);
  return true;
}

// A value outside the table makes no call to the reverb.
ERRVAL cBassRT::mRun() {
  double multiplier = 0.0;
  if (BassMultiplier(mCurrentValue, &multiplier)) mReverb->SetBassRTDirty(multiplier);
  return 0;
}

void cBassRT::FormatShortDisplay(char* text, s16 value) {
  double multiplier = 0.0;
  if (!BassMultiplier(value, &multiplier)) return Unknown(text);
  ParameterText::Short(text, "%4.1f", multiplier);
}

void cBassRT::FormatLongDisplay(char* text, s16 value) {
  double multiplier = 0.0;
  if (!BassMultiplier(value, &multiplier)) return Unknown(text);
  ParameterText::Long(text, "%4.1f * Mid", multiplier);
}

bool cDefinition::InitHook() { return mBindReverb(false); }

ERRVAL cDefinition::mRun() {
  mReverb->SetDefinitionDirty(mCompositeValue);
  return 0;
}

void cDefinition::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%d", value);
}

// cSpread inherits only this class's short text; its own InitHook and mRun replace these, so a
// spread never declares or sets the shape.
bool cShape::InitHook() {
  if (!mBindReverb(true)) return false;
  mReverb->DeclareShape(mMaximum);
  return true;
}

ERRVAL cShape::mRun() {
  mReverb->SetShapeDirty(mCurrentValue);
  return 0;
}

void cShape::FormatShortDisplay(char* text, s16 value) { ParameterText::Short(text, "%3d", value); }

bool cSpread::InitHook() {
  if (!mBindReverb(true)) return false;
  mReverb->DeclareSpread(mMaximum);
  return true;
}

ERRVAL cSpread::mRun() {
  mReverb->SetSpreadDirty(mCurrentValue);
  return 0;
}

// The scale's maximum lets the reverb place a value on the diffusors' scale.
bool cScale::InitHook() {
  if (!mBindReverb(false)) return false;
  mReverb->DeclareScale(mMaximum);
  return true;
}

ERRVAL cScale::mRun() {
  mReverb->SetScaleDirty(static_cast<u32>(mCurrentValue));
  return 0;
}

void cScale::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%4.1f", mReverb->GetScale(value));
}

void cScale::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%4.1f Meters", mReverb->GetScale(value));
}

bool cAmbience::InitHook() { return mBindReverb(false); }

ERRVAL cAmbience::mRun() {
  mReverb->SetAmbienceDirty(static_cast<u32>(mCurrentValue));
  return 0;
}

// Shows twice the reverb's scale for the working value, so a slave's value is first scaled by its
// master and cut to a whole number; mRun still sends the unscaled current value.
void cAmbience::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%4.1f", 2.0 * mReverb->GetScale(mWorkingValue(value)));
}

void cAmbience::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%4.1f Meters", 2.0 * mReverb->GetScale(mWorkingValue(value)));
}

bool cSpin::InitHook() { return mBindReverb(true); }

ERRVAL cSpin::mRun() {
  mReverb->SetSpinDirty(static_cast<u32>(mCurrentValue));
  return 0;
}

void cSpin::FormatShortDisplay(char* text, s16 value) { ParameterText::Short(text, "%2d", value); }

bool cWander::InitHook() { return mBindReverb(false); }

// Only whole milliseconds reach the reverb: 19 steps show 0.95 but send 0, and 20 steps send 1.
ERRVAL cWander::mRun() {
  mReverb->SetWanderDirty(static_cast<u32>(std::trunc(mCurrentValue * kWanderStep)));
  return 0;
}

void cWander::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%3.2f", value * kWanderStep);
}

void cWander::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%3.2f Milliseconds", value * kWanderStep);
}

bool cTilt::InitHook() { return mBindReverb(true); }

// Tenths become a fraction: -5 sends -0.5 and 12 sends 1.2.
ERRVAL cTilt::mRun() {
  mReverb->SetTiltDirty(mCurrentValue * kTiltStep);
  return 0;
}

void cTilt::FormatShortDisplay(char* text, s16 value) { ParameterText::Short(text, "%d", value); }

void cTilt::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%d (%s)", value, TiltWord(value));
}

bool cPredelay::InitHook() { return mBindReverb(true); }

// Truncates samples per millisecond times milliseconds; for example 48 per millisecond and 10 ms
// give 480, and a negative product sends 0 samples.
u32 cPredelay::mSamples() {
  const double samples = std::trunc(GetSamplesPerMillisecond() * mCurrentValue);
  return samples > 0.0 ? static_cast<u32>(samples) : 0;
}

ERRVAL cPredelay::mRun() {
  mReverb->SetPredelayDirty(mSamples());
  return 0;
}

void cPredelay::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%3d ms", value);
}

void cPredelay::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%3d Milliseconds", value);
}

// Shares InitHook and mSamples with cPredelay and differs only in the setter it calls and the plus
// sign in its texts.
ERRVAL cRearPredelay::mRun() {
  mReverb->SetRearPredelayDirty(mSamples());
  return 0;
}

void cRearPredelay::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "+%3d ms", value);
}

void cRearPredelay::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "+ %3d Milliseconds", value);
}

// Each factory uses nothrow new, so a failed allocation returns null rather than throwing.
cParameter* CreateMidRT() { return new (std::nothrow) cMidRT; }
cParameter* CreateBassRT() { return new (std::nothrow) cBassRT; }
cParameter* CreateDefinition() { return new (std::nothrow) cDefinition; }
cParameter* CreateShape() { return new (std::nothrow) cShape; }
cParameter* CreateSpread() { return new (std::nothrow) cSpread; }
cParameter* CreateScale() { return new (std::nothrow) cScale; }
cParameter* CreateAmbience() { return new (std::nothrow) cAmbience; }
cParameter* CreateSpin() { return new (std::nothrow) cSpin; }
cParameter* CreateWander() { return new (std::nothrow) cWander; }
cParameter* CreateTilt() { return new (std::nothrow) cTilt; }
cParameter* CreatePredelay() { return new (std::nothrow) cPredelay; }
cParameter* CreateRearPredelay() { return new (std::nothrow) cRearPredelay; }
