/*
 * Binds each zone delay parameter to its algorithm as a cZoneDelay. Temperature and distance keep
 * their value in the unit held in mModeByte, with that unit's maximum taken from the row's extra
 * list. When the range is reset they convert the value into the zone's display type, clamp it and
 * set it, keeping the old unit if the set is refused. The anonymous helpers convert temperatures
 * and distances between units.
 */
#include "algorithms/parameters/ZoneParameters.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "DRAV/Parameter/ParameterText.h"
#include "algorithms/delay/cZoneDelay.h"

namespace {
constexpr const char* kUnitShort[ZONE_DISPLAY_TYPES] = {"English", "Metric", "Time"};
constexpr const char* kUnitLong[ZONE_DISPLAY_TYPES] = {"English", "Metric", "Absolute Time"};

constexpr double kFahrenheitPerCelsius = 1.8;
constexpr double kCelsiusPerFahrenheit = 0.5555555555555556;
constexpr s16 kFahrenheitZero = 32;

constexpr double kMetresPerFoot = 0.30480061269799963;
constexpr double kFeetPerMetre = 3.2808333;
constexpr double kSecondsPerMetre = 0.003017046311660884;
constexpr double kMetresPerSecond = 331.45;
constexpr double kMillisecondsPerSecond = 1000.0;

s32 Rounded(double value) { return static_cast<s32>(std::trunc(value + 0.5)); }

// A temperature value in its unit as whole degrees Celsius and as degrees Fahrenheit
// minus 32.
struct TEMPERATURE {
  s32 celsius;
  s32 fahrenheitForm;
};

// An English value is Fahrenheit minus 32, so Celsius is value × 5/9 (36 gives 20); a Celsius
// value's English form is value × 1.8 (20 gives 36).
TEMPERATURE Temperature(s16 value, u8 unit) {
  if (unit == ZONE_ENGLISH) return {Rounded(value * kCelsiusPerFahrenheit), value};
  return {value, Rounded(value * kFahrenheitPerCelsius)};
}

// A distance value in its unit in every unit.
struct DISTANCE {
  double feet;
  double metres;
  double milliseconds;
};

// Time uses 331.45 metres per second: 10 metres gives about 30.2 ms and 32.8 feet, and 30 ms gives
// about 9.94 metres.
DISTANCE Distance(s16 value, u8 unit) {
  DISTANCE d{};
  if (unit == ZONE_ENGLISH) {
    d.feet = value;
    d.metres = value * kMetresPerFoot;
    d.milliseconds = d.metres * kSecondsPerMetre * kMillisecondsPerSecond;
  } else if (unit == ZONE_METRIC) {
    d.metres = value;
    d.feet = value * kFeetPerMetre;
    d.milliseconds = value * kSecondsPerMetre * kMillisecondsPerSecond;
  } else {
    d.milliseconds = value;
    d.metres = value / kMillisecondsPerSecond * kMetresPerSecond;
    d.feet = d.metres * kFeetPerMetre;
  }
  return d;
}

// Any unit other than English or metric reads milliseconds.
double InUnit(const DISTANCE& d, u8 unit) {
  if (unit == ZONE_ENGLISH) return d.feet;
  return unit == ZONE_METRIC ? d.metres : d.milliseconds;
}
}  // namespace

bool cZoneParameter::mBindZone(bool withElement) {
  return mBindAs(withElement ? BINDING::WITH_ELEMENT : BINDING::PLAIN,
                 &mZone);
}

bool cHumidityParam::InitHook() { return mBindZone(false); }

ERRVAL cHumidityParam::mRun() {
  mZone->SetHumidityDirty(mCurrentValue);
  return 0;
}

void cHumidityParam::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%d%%", value);
}

void cHumidityParam::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%d %%", value);
}

bool cZoneDisplayParam::InitHook() { return mBindZone(false); }

ERRVAL cZoneDisplayParam::mRun() {
  // A value outside the display types makes no call.
  if (mCurrentValue >= 0 && mCurrentValue < static_cast<s16>(ZONE_DISPLAY_TYPES)) {
    mZone->SetZoneDisplayType(static_cast<ZONE_DISPLAY_TYPE>(GetValue()));
  }
  return 0;
}

void cZoneDisplayParam::FormatShortDisplay(char* text, s16 value) {
  ParameterText::Short(text, "%s", ParameterText::TableText(kUnitShort, value));
}

void cZoneDisplayParam::FormatLongDisplay(char* text, s16 value) {
  ParameterText::Long(text, "%s", ParameterText::TableText(kUnitLong, value));
}

// The maximum is 0 when there is no extra list or when the list is too short for the unit.
void cZoneUnitParameter::mTakeUnit(u8 unit) {
  mModeByte = unit;
  const bool listed = mInit.extraList != nullptr && unit < mInit.extraCount;
  SetParameterMax(listed ? static_cast<s16>(mInit.extraList[unit]) : 0);
}

bool cZoneUnitParameter::mBindUnit(bool withElement) {
  if (!mBindZone(withElement)) return false;
  mTakeUnit(static_cast<u8>(mZone->GetZoneDisplayType()));
  return true;
}

// The conversion must come before mTakeUnit, which replaces the unit the value is read in and the
// maximum the clamp uses; for example 10 metres moving to time converts to 30 ms before clamping.
// Displays refresh and true is returned whether or not the set succeeded.
bool cZoneUnitParameter::mResetRange() {
  const u8 oldUnit = mModeByte;
  const s16 oldMaximum = mMaximum;
  const u8 newUnit = static_cast<u8>(mZone->GetZoneDisplayType());
  // Converted from the value in force, which a set not yet run may have changed.
  const s32 converted = mConvertedValue(oldUnit, newUnit);
  mTakeUnit(newUnit);
  const s16 value = static_cast<s16>(std::clamp<s32>(converted, mMinimum, mMaximum));
  if (mSetValue(value, CORE_ORIGINATOR, CORE_ORIGINATOR) != 0) {
    mModeByte = oldUnit;
    SetParameterMax(oldMaximum);
  }
  UpdateAllDisplays();
  return true;
}

// Re-takes even a valid unit, which rebuilds the maximum from the extra list; with no zone bound,
// an invalid unit becomes metric.
ERRVAL cZoneUnitParameter::ExtendedRestore(cCorvathFileStruct*) {
  u8 unit = mModeByte;
  if (unit >= ZONE_DISPLAY_TYPES) {
    unit = static_cast<u8>(mZone != nullptr ? mZone->GetZoneDisplayType() : ZONE_METRIC);
  }
  mTakeUnit(unit);
  return 0;
}

bool cTemperatureParam::InitHook() { return mBindUnit(false); }

// Celsius goes to the zone unrounded: an English 37 sends about 20.56.
ERRVAL cTemperatureParam::mRun() {
  const s16 value = GetValue();
  const double celsius = mModeByte == ZONE_ENGLISH ? value * kCelsiusPerFahrenheit : value;
  mZone->SetTemperatureDirty(celsius);
  return 0;
}

s32 cTemperatureParam::mConvertedValue(u8 from, u8 to) const {
  const TEMPERATURE t = Temperature(mCurrentValue, from);
  return to == ZONE_ENGLISH ? t.fahrenheitForm : t.celsius;
}

void cTemperatureParam::FormatShortDisplay(char* text, s16 value) {
  // English adds 32 back, so a stored 36 reads 68F.
  if (mModeByte == ZONE_ENGLISH) return ParameterText::Short(text, "%dF", value + kFahrenheitZero);
  ParameterText::Short(text, "%dC", value);
}

void cTemperatureParam::FormatLongDisplay(char* text, s16 value) {
  if (mModeByte == ZONE_ENGLISH) {
    return ParameterText::Long(text, "%d Degrees F", value + kFahrenheitZero);
  }
  ParameterText::Long(text, "%d Degrees C", value);
}

// The element index names which zone distance mRun sets.
bool cZoneDistanceParam::InitHook() {
  if (!mBindUnit(true)) return false;
  mZone->DeclareDistanceParam(this);
  return true;
}

ERRVAL cZoneDistanceParam::mRun() {
  // Converting into the unit it is already in gives the value back, so the zone receives the value
  // in the mode byte's unit.
  mZone->SetZoneDistanceDirty(mElement, Rounded(InUnit(Distance(mCurrentValue, mModeByte), mModeByte)));
  return 0;
}

// Rounds after converting: 10 feet to metric is 3.048, so 3.
s32 cZoneDistanceParam::mConvertedValue(u8 from, u8 to) const {
  return Rounded(InUnit(Distance(mCurrentValue, from), to));
}

void cZoneDistanceParam::FormatShortDisplay(char* text, s16 value) {
  switch (mModeByte) {
    case ZONE_ENGLISH: return ParameterText::Short(text, "%d'", value);
    case ZONE_METRIC: return ParameterText::Short(text, "%d M", value);
    default: return ParameterText::Short(text, "%d Ms", value);
  }
}

void cZoneDistanceParam::FormatLongDisplay(char* text, s16 value) {
  switch (mModeByte) {
    case ZONE_ENGLISH: return ParameterText::Long(text, "%d Feet", value);
    case ZONE_METRIC: return ParameterText::Long(text, "%d Meters", value);
    default: return ParameterText::Long(text, "%d Milliseconds", value);
  }
}

cParameter* CreateHumidityParam() { return new (std::nothrow) cHumidityParam; }
cParameter* CreateZoneDisplayParam() { return new (std::nothrow) cZoneDisplayParam; }
cParameter* CreateTemperatureParam() { return new (std::nothrow) cTemperatureParam; }
cParameter* CreateZoneDistanceParam() { return new (std::nothrow) cZoneDistanceParam; }
