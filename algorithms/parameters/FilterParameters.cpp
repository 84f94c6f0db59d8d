/*
 * Implements the low-pass, high-pass and voice filter parameters over the shared cut-off table.
 * mRun maps the value to a table entry, the entry to hertz, and the hertz to a one-pole
 * coefficient at the current sample rate, then sends it to the algorithm with mElement. A pass
 * setting or an entry outside the table sends coefficient 0. The display methods use the same
 * mapping, and a FILTER_TEXT_FORM supplies the field size and pass text for the short or long
 * form.
 */
#include "algorithms/parameters/FilterParameters.h"

#include <new>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Parameter/ParameterText.h"
#include "algorithms/parameters/CutoffTable.h"

// The short or the long form of a filter's texts.
struct FILTER_TEXT_FORM {
  // Picks the long formats in CutoffText and VoiceText.
  bool isLong;
  // The bound passed to ParameterText::Print.
  u32 size;
  // The text shown for the pass setting.
  const char* pass;
};

namespace {
constexpr FILTER_TEXT_FORM kShort = {false, cParameter::SHORT_DISPLAY_SIZE, "Pass"};
constexpr FILTER_TEXT_FORM kLong = {true, cParameter::LONG_DISPLAY_SIZE, "PassThru"};

void Unknown(char* text, const FILTER_TEXT_FORM& form) {
  ParameterText::Print(text, form.size, "%s", ParameterText::kUnknown);
}

// A cut-off entry's text, "???" outside the table.
void CutoffText(char* text, s32 entry, const FILTER_TEXT_FORM& form) {
  double hertz = 0.0;
  // CutoffFrequency fails outside entries 0 to 98.
  if (!CutoffFrequency(entry, &hertz)) {
    Unknown(text, form);
  } else if (form.isLong) {
    FormatCutoffLong(text, hertz);
  } else {
    FormatCutoffShort(text, hertz);
  }
}

// A voice filter's entry and kind of a value; false for the pass value and outside.
bool VoiceEntry(s16 value, s32* entry, bool* highPass) {
  *highPass = value >= cVoiceFilter::FIRST_HIGH_PASS;
  *entry = *highPass ? value - cVoiceFilter::FIRST_HIGH_PASS : value;
  // 100 is high-pass entry 11, 5 is low-pass entry 5, 88 is the pass value and fails, and 177
  // gives entry 88, which is beyond the voice range and fails.
  return value != cVoiceFilter::PASS_VALUE && *entry >= 0 &&
         static_cast<u32>(*entry) < VOICE_FILTER_ENTRIES;
}

// " " or "-" then "%4.0f" / "%5.2fK" (short); "Lo" or "Hi", a blank, then "%5.0f" /
// "%5.2fK" (long).
void VoiceText(char* text, s16 value, const FILTER_TEXT_FORM& form) {
  s32 entry = 0;
  bool highPass = false;
  double hertz = 0.0;
  if (value == cVoiceFilter::PASS_VALUE) {
    ParameterText::Print(text, form.size, "%s", form.pass);
    return;
  }
  // Both the voice range check and the table lookup must succeed before any text is built.
  if (!VoiceEntry(value, &entry, &highPass) || !CutoffFrequency(entry, &hertz)) {
    Unknown(text, form);
    return;
  }
  // The kind comes first, so short texts start with a blank for low-pass and "-" for high-pass.
  const char* kind = form.isLong ? (highPass ? "Hi " : "Lo ") : (highPass ? "-" : " ");
  if (hertz < 1000.0) {
    // 500 Hz high-pass gives "- 500" in short form; 1500 Hz gives "-1.50K".
    ParameterText::Print(text, form.size, form.isLong ? "%s%5.0f" : "%s%4.0f", kind, hertz);
  } else {
    ParameterText::Print(text, form.size, "%s%5.2fK", kind, hertz / 1000.0);
  }
}
}  // namespace

bool cSimpleTervFilter::InitHook() {
  if (!mBindWithElement()) return false;
  // Rates up to 48 kHz cap the value at 88 (the 22 kHz entry is the last usable one); higher rates
  // open the double-speed entries up to 98.
  SetParameterMax(GetSampleRate() <= NORMAL_SPEED_LAST_RATE ? NORMAL_SPEED_MAXIMUM
                                                             : DOUBLE_SPEED_MAXIMUM);
  return true;
}

// The maximum in force may lie below the value (a row's default above it, a change of
// speed): every value from the maximum up passes, so no entry past it is ever read.
ERRVAL cSimpleTervFilter::mRun() {
  const s32 entry = mWorkingValue(mCurrentValue);
  double hertz = 0.0;
  u32 coefficient = 0;
  // The coefficient stays 0 whenever the entry is not below the maximum or not in the table; that
  // is the value FilterCoefficient returns when g = 1, so nothing is filtered.
  if (entry < mMaximum && CutoffFrequency(entry, &hertz)) {
    coefficient = FilterCoefficient(hertz, GetSampleRate());
  }
  mAlgorithm->SetFilterDirty(mElement, coefficient);
  return 0;
}

void cSimpleTervFilter::mFormat(char* text, s16 value, const FILTER_TEXT_FORM& form) {
  // Any value from the maximum up is displayed as pass, matching mRun.
  if (value >= mMaximum) {
    ParameterText::Print(text, form.size, "%s", form.pass);
  } else {
    CutoffText(text, mWorkingValue(value), form);
  }
}

void cSimpleTervFilter::FormatShortDisplay(char* text, s16 value) {
  mFormat(text, value, kShort);
}

void cSimpleTervFilter::FormatLongDisplay(char* text, s16 value) {
  mFormat(text, value, kLong);
}

ERRVAL cSimpleHipassFilter::mRun() {
  const s32 value = mWorkingValue(mCurrentValue);
  double hertz = 0.0;
  // Value 0 is off; value v uses entry v - 1, so 1 gives entry 0 (30 Hz).
  if (value > 0 && CutoffFrequency(value - 1, &hertz)) {
    mAlgorithm->SetHipassFilterDirty(mElement, FilterCoefficient(hertz, GetSampleRate()), true);
  } else {
    // Off sends coefficient 0 with the enable flag false.
    mAlgorithm->SetHipassFilterDirty(mElement, 0, false);
  }
  return 0;
}

void cSimpleHipassFilter::mFormat(char* text, s16 value, const FILTER_TEXT_FORM& form) {
  // Zero is pass; otherwise the displayed entry is shifted down by one, as in mRun.
  if (value == 0) {
    ParameterText::Print(text, form.size, "%s", form.pass);
  } else {
    CutoffText(text, mWorkingValue(value) - 1, form);
  }
}

void cSimpleHipassFilter::FormatShortDisplay(char* text, s16 value) {
  mFormat(text, value, kShort);
}

void cSimpleHipassFilter::FormatLongDisplay(char* text, s16 value) {
  mFormat(text, value, kLong);
}

// No maximum is set here; the range of the voice filter is fixed by PASS_VALUE and
// FIRST_HIGH_PASS.
bool cVoiceFilter::InitHook() { return mBindWithElement(); }

ERRVAL cVoiceFilter::mRun() {
  s32 entry = 0;
  bool highPass = false;
  double hertz = 0.0;
  // Uses mCurrentValue directly, not the working value.
  if (VoiceEntry(mCurrentValue, &entry, &highPass) && CutoffFrequency(entry, &hertz)) {
    mAlgorithm->SetVoiceFilterDirty(mElement, FilterCoefficient(hertz, GetSampleRate()),
                                    highPass);
  } else {
    // Pass and invalid values both send coefficient 0 and the low-pass kind.
    mAlgorithm->SetVoiceFilterDirty(mElement, 0, false);
  }
  return 0;
}

void cVoiceFilter::FormatShortDisplay(char* text, s16 value) {
  VoiceText(text, value, kShort);
}

void cVoiceFilter::FormatLongDisplay(char* text, s16 value) {
  VoiceText(text, value, kLong);
}

cParameter* CreateSimpleFilter() { return new (std::nothrow) cSimpleTervFilter; }
cParameter* CreateSimpleHipassFilter() { return new (std::nothrow) cSimpleHipassFilter; }
cParameter* CreateVoiceFilter() { return new (std::nothrow) cVoiceFilter; }
