/*
 * Times each of eight zones as the travel of sound over its distance and sets the base delay of
 * that index. A distance is stored with the display unit in force when it arrives, and the zone is
 * flagged. A temperature change flags every zone. mPrepareDelays recomputes only flagged zones and
 * clears each flag before it does.
 */
#include "algorithms/delay/cZoneDelay.h"

#include <cmath>
#include <new>

namespace {
constexpr double kSpeedAtZero = 331.45;  // metres per second at 0 degrees Celsius
constexpr double kZeroKelvin = 273.15;
constexpr double kMetresPerFoot = 0.3048;
constexpr double kMillisecondsPerSecond = 1000.0;
}  // namespace

cZoneDelay::cZoneDelay()
    : mZones(), mDistances(), mDistanceCount(0), mCelsius(20.0), mDisplayType(ZONE_METRIC) {
  // Zones start unflagged, so no base delay is set until a distance or a temperature arrives.
  for (ZONE& zone : mZones) zone = {0, ZONE_METRIC, false};
}

cZoneDelay::~cZoneDelay() = default;

void cZoneDelay::DeclareDistanceParam(cParameter* parameter) {
  if (mDistanceCount < ZONES) mDistances[mDistanceCount++] = parameter;
}

void cZoneDelay::SetZoneDistanceDirty(u32 element, s32 distance) {
  if (element >= ZONES) return;
  mZones[element] = {distance, mDisplayType, true};
}

void cZoneDelay::SetTemperatureDirty(double celsius) {
  mCelsius = celsius;
  mValues.Set(DELAY_TEMPERATURE, celsius);
  // The speed of sound changed: every zone's time with it.
  for (ZONE& zone : mZones) zone.changed = true;
}

void cZoneDelay::SetZoneDisplayType(ZONE_DISPLAY_TYPE type) {
  // Handing over the same type returns early, so ranges reset only on a real change. Stored zones
  // keep the unit they came with.
  if (type >= ZONE_DISPLAY_TYPES || type == mDisplayType) return;
  mDisplayType = type;
  mValues.Set(DELAY_ZONE_DISPLAY, type);
  ResetParamRanges();
}

double cZoneDelay::TravelSeconds(s32 distance, ZONE_DISPLAY_TYPE unit) const {
  if (unit == ZONE_TIME) return distance / kMillisecondsPerSecond;
  const double metres = unit == ZONE_ENGLISH ? distance * kMetresPerFoot : distance;
  const double kelvinRatio = 1.0 + mCelsius / kZeroKelvin;
  // At the initial 20 degrees the speed is about 343.37 m/s. At or below -273.15 degrees it is 0,
  // and the time is then 0.
  const double speed = kSpeedAtZero * std::sqrt(kelvinRatio > 0.0 ? kelvinRatio : 0.0);
  return speed > 0.0 ? metres / speed : 0.0;
}

void cZoneDelay::mPrepareDelays() {
  for (u32 e = 0; e < ZONES; ++e) {
    if (!mZones[e].changed) continue;
    mZones[e].changed = false;
    // 10 metres at 20 degrees and 48000 Hz take 0.029123 s, which is 1397.9 samples, truncated to
    // 1397.
    const double samples = std::trunc(TravelSeconds(mZones[e].distance, mZones[e].unit) * GetSampleRate());
    SetDelayDirty(e, samples > 0.0 ? static_cast<u32>(samples) : 0);
  }
}

cAlgorithm* CreateZoneDelayAlgorithm() { return new (std::nothrow) cZoneDelay; }
