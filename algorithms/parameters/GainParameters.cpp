/*
 * Implements the gain parameters. The level classes turn a value through the decibel law into a
 * signed half-decibel index, look up the coefficient of its magnitude, and send it to the
 * algorithm with flags; the percent gain scales directly to 0 to 255, and the switch sends full
 * scale or nothing. The display texts come from the system's dB tables.
 */
#include "algorithms/parameters/GainParameters.h"

#include <cstdlib>
#include <new>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Mixer/cGainTable.h"
#include "DRAV/Parameter/ParameterText.h"
#include "algorithms/parameters/CoefficientFlags.h"
#include "algorithms/parameters/DecibelLaw.h"

// 12 gives 163 + 1 × (12 - 11) = 164, -3 gives -139, and 0 gives 0.
s32 cSimpleTervGain::mTranslateParameter(s32 value) { return DecibelIndex(value); }

// The system's dB texts take no size: they are fetched into a buffer of the table's text
// size and copied into the field bounded.
void cSimpleTervGain::FormatShortDisplay(char* text, s16 value) {
  char db[cGainTable::kTextSize] = {};
  // The signed index is passed, so an inverted gain keeps its sign in the text.
  GetDisplayDB(mTranslateParameter(mWorkingValue(value)), db);
  ParameterText::Short(text, "%s", db);
}

void cSimpleTervGain::FormatLongDisplay(char* text, s16 value) {
  char db[cGainTable::kTextSize] = {};
  GetLongDisplayDB(mTranslateParameter(mWorkingValue(value)), db);
  ParameterText::Long(text, "%s", db);
}

bool cSimpleMagnitude::InitHook() {
  if (!mBindWithElement()) return false;
  // The row's coefficient flags reach the algorithm once at start, after the bind succeeds.
  mAlgorithm->SetCoefficientParameterFlags(mElement, mInit.flags);
  return true;
}

ERRVAL cSimpleMagnitude::mRun() {
  const s32 index = mTranslateParameter(mWorkingValue(mCurrentValue));
  // Only FullScaleFlag goes out here, so the sign of the index is dropped, unlike in
  // cReflectionLevel.
  const u32 coefficient = GetShortCoefficientDB(std::abs(index));
  mAlgorithm->SetCoefficientDirty(mElement, coefficient, FullScaleFlag(coefficient));
  return 0;
}

ERRVAL cPercentTervGain::mRun() {
  const s32 percent = mWorkingValue(mCurrentValue);
  // Integer division truncates: 50 gives 12750 / 100 = 127, and -100 gives 255 with the negative
  // flag.
  const u32 coefficient = static_cast<u32>(std::abs(percent * 255 / 100));
  const u32 flags = FullScaleFlag(coefficient) | (percent < 0 ? COEFFICIENT_FLAG_NEGATIVE : 0);
  mAlgorithm->SetCoefficientDirty(mElement, coefficient, flags);
  return 0;
}

void cPercentTervGain::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%3d%%", mWorkingValue(value));
}

void cPercentTervGain::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%3d%%", mWorkingValue(value));
}

bool cReflectionLevel::InitHook() { return mBindWithElement(); }

ERRVAL cReflectionLevel::mRun() {
  const s32 index = mTranslateParameter(mWorkingValue(mCurrentValue));
  const u32 coefficient = GetShortCoefficientDB(std::abs(index));
  // The sign of the index reaches the delay coefficient through LevelFlags.
  mAlgorithm->SetDelayCoefficientDirty(mElement, coefficient, LevelFlags(index, coefficient));
  return 0;
}

bool cGainSwitch::InitHook() { return mBindWithElement(); }

ERRVAL cGainSwitch::mRun() {
  const bool on = mCurrentValue != 0;
  // Any nonzero value sends full scale with its flag; zero sends 0 and no flags.
  mAlgorithm->SetCoefficientDirty(mElement, on ? COEFFICIENT_FULL_SCALE : 0,
                                  on ? COEFFICIENT_FLAG_FULL_SCALE : 0);
  return 0;
}

void cGainSwitch::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%s", value != 0 ? "On" : "Off");
}

cParameter* CreateSimpleMagnitude() { return new (std::nothrow) cSimpleMagnitude; }
cParameter* CreatePercentGain() { return new (std::nothrow) cPercentTervGain; }
cParameter* CreateReflectionLevel() { return new (std::nothrow) cReflectionLevel; }
cParameter* CreateGainSwitch() { return new (std::nothrow) cGainSwitch; }
