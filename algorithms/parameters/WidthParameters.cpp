/*
 * Implements the two width parameters, each bound with its element index; both mRun methods end in
 * the algorithm's SetWidthDirty with the element, two coefficients and two flag values. cWidth
 * takes them from a table row, while cAttack computes them from its composite value.
 */
#include "algorithms/parameters/WidthParameters.h"

#include <cmath>
#include <new>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Parameter/ParameterText.h"
#include "algorithms/parameters/CoefficientFlags.h"
#include "algorithms/parameters/WidthTable.h"

bool cWidth::InitHook() { return mBindWithElement(); }

ERRVAL cWidth::mRun() {
  // A value outside the table sends nothing.
  const WIDTH_ROW* row = FindWidthRow(mCurrentValue);
  if (row != nullptr) mAlgorithm->SetWidthDirty(mElement, row->a, row->b, row->flagsA, row->flagsB);
  return 0;
}

void cWidth::FormatShortDisplay(char* text, s16 value) {
  const WIDTH_ROW* row = FindWidthRow(value);
  ParameterText::Short(text, "%s", row != nullptr ? row->shortText : ParameterText::kUnknown);
}

void cWidth::FormatLongDisplay(char* text, s16 value) {
  const WIDTH_ROW* row = FindWidthRow(value);
  ParameterText::Long(text, "%s", row != nullptr ? row->longText : ParameterText::kUnknown);
}

bool cAttack::InitHook() { return mBindWithElement(); }

// Exactly 1 and exactly 0 send one coefficient at full scale with its full-scale flag and the
// other at 0. Between them the first is x times full scale rounded half up and the second is the
// remainder, so the pair sums to full scale; for example 0.25 gives a quarter and three quarters.
ERRVAL cAttack::mRun() {
  const double x = mCompositeValue;
  if (x == 1.0) {
    mAlgorithm->SetWidthDirty(mElement, COEFFICIENT_FULL_SCALE, 0, COEFFICIENT_FLAG_FULL_SCALE, 0);
  } else if (x == 0.0) {
    mAlgorithm->SetWidthDirty(mElement, 0, COEFFICIENT_FULL_SCALE, 0, COEFFICIENT_FLAG_FULL_SCALE);
  } else {
    const u32 first = static_cast<u32>(std::trunc(x * COEFFICIENT_FULL_SCALE + 0.5));
    mAlgorithm->SetWidthDirty(mElement, first, COEFFICIENT_FULL_SCALE - first, 0, 0);
  }
  return 0;
}

void cAttack::FormatShortDisplay(char* text, s16 value) { ParameterText::Short(text, "%2d", value); }

cParameter* CreateWidth() { return new (std::nothrow) cWidth; }
cParameter* CreateAttack() { return new (std::nothrow) cAttack; }
