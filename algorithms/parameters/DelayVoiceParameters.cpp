/*
 * Implements the parameters of a single delay voice, each bound through DELAY_VOICE and sending
 * its value to the delay's per-voice setters keyed by mElement. How the spin is displayed depends
 * on the voice's chorus type, which is read back from the delay each time a text is formatted, so
 * the spin's text follows any change to cFancyChorusType. Values are also indices into text tables
 * through TableText; mRun checks them against the table size and ignores a value out of range,
 * leaving the delay's previous setting in place.
 */
#include "algorithms/parameters/DelayVoiceParameters.h"

#include <iterator>
#include <new>

#include "DRAV/Mixer/cGainTable.h"
#include "DRAV/Parameter/ParameterText.h"
#include "algorithms/delay/cDelay.h"

namespace {
// A value is both the index into these texts and, cast, the CHORUS_TYPE that mRun sends, and
// mRun's range check uses this table's size.
constexpr const char* kChorusShort[] = {"SloRand", "FstRand", "Gate", "-Gate"};
constexpr const char* kChorusLong[] = {"SlowRandom", "FastRandom", "Gate", "Inverse Gate"};

struct RANDOMIZER_ROW {
  u32 randomizer;
  bool on;
};
// One row per value: 0 sends randomizer 0 switched off, 1 sends randomizer 0 on, and 2 sends
// randomizer 1 on.
constexpr RANDOMIZER_ROW kRandomizers[] = {{0, false}, {0, true}, {1, true}};
constexpr const char* kRandomizerShort[] = {"Off", "Rand1", "Rand2"};
constexpr const char* kRandomizerLong[] = {"No Randomizer", "Randomizer 1", "Randomizer 2"};
// Keeps the rows and the short texts the same length; the long texts are not checked.
static_assert(std::size(kRandomizers) == std::size(kRandomizerShort));

// The half-decibel table index of whole decibels (199 is 0 dB).
constexpr s32 kZeroDecibelIndex = 199;
// A whole-decibel threshold t maps to 199 + 2t, so -20 dB becomes index 159.
constexpr s32 kStepsPerDecibel = 2;
}  // namespace

bool cDelayVoiceParameter::InitHook() {
  return mBindAs(BINDING::DELAY_VOICE, &mDelay);
}

bool cFancySpin::InitHook() {
  if (!cDelayVoiceParameter::InitHook()) return false;
  // Registers this parameter with the delay for its voice, which needs mDelay and so must follow a
  // successful bind.
  mDelay->DeclareSpin(mElement, this);
  return true;
}

ERRVAL cFancySpin::mRun() {
  mDelay->SetSpinDirty(mElement, mCurrentValue);
  return 0;
}

void cFancySpin::FormatShortDisplay(char* text, s16 value) {
  // A negative value shows the unknown text and never reaches the delay's frequency or threshold
  // lookups.
  if (value < 0) return ParameterText::Short(text, "%s", ParameterText::kUnknown);
  // The type is read at the moment of formatting, so the same value is a rate under the random
  // types and a threshold under the gate types.
  switch (mDelay->GetChorusType(mElement)) {
    case CHORUS_SLOW_RANDOM:
      return ParameterText::Short(text, "%4.2fHz", mDelay->GetSlowSpinFrequency(value));
    case CHORUS_FAST_RANDOM:
      return ParameterText::Short(text, "%4.2fHz", mDelay->GetFastSpinFrequency(value));
    default:
      // The gate types fall through to default, where the value is a threshold in whole decibels.
      return ParameterText::Short(text, "%3d dB", mDelay->TranslateThreshold(value));
  }
}

void cFancySpin::FormatLongDisplay(char* text, s16 value) {
  if (value < 0) return ParameterText::Long(text, "%s", ParameterText::kUnknown);
  switch (mDelay->GetChorusType(mElement)) {
    case CHORUS_SLOW_RANDOM:
      return ParameterText::Long(text, "Rate: %4.2fHz", mDelay->GetSlowSpinFrequency(value));
    case CHORUS_FAST_RANDOM:
      return ParameterText::Long(text, "Rate: %4.2fHz", mDelay->GetFastSpinFrequency(value));
    default: {
      char db[cGainTable::kTextSize] = {};
      // Converts to the half-decibel index so the system's long dB text can be used: a threshold
      // of -12 gives 199 - 24 = 175.
      GetDisplayDB(kZeroDecibelIndex + kStepsPerDecibel * mDelay->TranslateThreshold(value), db);
      return ParameterText::Long(text, "Threshold %sdB", db);
    }
  }
}

ERRVAL cFancyChorusType::mRun() {
  // A value outside the four types is dropped, and the voice keeps its last chorus type.
  if (mCurrentValue >= 0 && static_cast<size_t>(mCurrentValue) < std::size(kChorusShort)) {
    mDelay->SetChorusTypeDirty(mElement, static_cast<CHORUS_TYPE>(GetValue()));
  }
  return 0;
}

void cFancyChorusType::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%s", ParameterText::TableText(kChorusShort, value));
}

void cFancyChorusType::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%s", ParameterText::TableText(kChorusLong, value));
}

ERRVAL cStereoVoiceChorusSource::mRun() {
  if (mCurrentValue >= 0 && static_cast<size_t>(mCurrentValue) < std::size(kRandomizers)) {
    // Safe to index here only because of the range check above.
    const RANDOMIZER_ROW& row = kRandomizers[mCurrentValue];
    mDelay->SetVoiceRandomizerSource(mElement, row.randomizer, row.on);
  }
  return 0;
}

void cStereoVoiceChorusSource::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%s", ParameterText::TableText(kRandomizerShort, value));
}

void cStereoVoiceChorusSource::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%s", ParameterText::TableText(kRandomizerLong, value));
}

ERRVAL cFancyWander::mRun() {
  // A negative wander is sent as 0, because converting a negative s16 to u32 would wrap.
  mDelay->SetWanderDirty(mElement, mCurrentValue > 0 ? static_cast<u32>(mCurrentValue) : 0);
  return 0;
}

void cFancyWander::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%d", value);
}

void cFancyWander::FormatLongDisplay(char* text, s16 value) {
  // The value is shown as given, with no conversion.
  ParameterText::Long(text, "%d Milliseconds", value);
}

cParameter* CreateFancySpin() { return new (std::nothrow) cFancySpin; }
cParameter* CreateFancyStereoChorusType() { return new (std::nothrow) cFancyChorusType; }
cParameter* CreateStereoVoiceChorusSource() { return new (std::nothrow) cStereoVoiceChorusSource; }
cParameter* CreateFancyWander() { return new (std::nothrow) cFancyWander; }
