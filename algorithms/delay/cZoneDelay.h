#pragma once
// Stand-in for the zone (distance) delay of the outside Delay library: eight delays set as
// distances in the display unit (feet, metres or milliseconds of travel), timed with the
// speed of sound at the set temperature, 331.45 x sqrt(1 + T / 273.15) m/s. A change of the
// display type resets the range of every parameter of the algorithm, so the temperature
// and the distances convert to the new unit.
#include "algorithms/delay/cDelay.h"

class cZoneDelay : public cDelay {
public:
  static constexpr u32 ZONES = 8;

  cZoneDelay();
  ~cZoneDelay() override;

  void DeclareDistanceParam(cParameter* parameter);
  void SetZoneDistanceDirty(u32 element, s32 distance);
  void SetTemperatureDirty(double celsius);
  void SetHumidityDirty(s16 percent) { mValues.Set(DELAY_HUMIDITY, percent); }
  void SetZoneDisplayType(ZONE_DISPLAY_TYPE type);
  ZONE_DISPLAY_TYPE GetZoneDisplayType() const { return mDisplayType; }
  // The seconds sound takes over a distance in a unit at the current temperature.
  double TravelSeconds(s32 distance, ZONE_DISPLAY_TYPE unit) const;
  u32 GetDeclaredDistanceCount() const { return mDistanceCount; }

protected:
  void mPrepareDelays() override;

private:
  struct ZONE {
    s32 distance;
    ZONE_DISPLAY_TYPE unit;  // the unit in force when the distance was handed over
    bool changed;
  };

  ZONE mZones[ZONES];
  cParameter* mDistances[ZONES];
  u32 mDistanceCount;
  double mCelsius;
  ZONE_DISPLAY_TYPE mDisplayType;
};

cAlgorithm* CreateZoneDelayAlgorithm();
