#pragma once
// The parameters of the zone delay: humidity, display units, temperature and the zone
// distances. Temperature and distance keep their unit in the stored mode byte (the zone
// delay's display type when they took it) and convert their value when the units change.
// Each takes its algorithm as a cZoneDelay and refuses to start on any other.
#include "algorithms/parameters/cPlugInParameter.h"

class cZoneDelay;

class cZoneParameter : public cPlugInParameter {
protected:
  bool mBindZone(bool withElement);

  cZoneDelay* mZone = nullptr;
};

class cHumidityParam : public cZoneParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

class cZoneDisplayParam : public cZoneParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
};

// A value in a unit of the display type: its maximum in force is the row's extra value
// at the unit (0 when the list is shorter).
class cZoneUnitParameter : public cZoneParameter {
protected:
  // Binds, takes the zone delay's display type as its unit and that unit's maximum.
  bool mBindUnit(bool withElement);
  // The current value, held in unit from, expressed in unit to (not yet clamped).
  virtual s32 mConvertedValue(u8 from, u8 to) const = 0;
  // Converts to the zone delay's display type; a set the machine refuses (automation
  // playback) keeps the old unit and maximum, so the value keeps its meaning.
  bool mResetRange() override;
  // A restored unit outside the display types is replaced by the zone delay's.
  ERRVAL ExtendedRestore(cCorvathFileStruct* file) override;

private:
  void mTakeUnit(u8 unit);
};

// Temperature: unit 0 degrees Fahrenheit minus 32, units 1 and 2 degrees Celsius.
class cTemperatureParam : public cZoneUnitParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
  s32 mConvertedValue(u8 from, u8 to) const override;
};

// A zone's distance: unit 0 feet, 1 metres, 2 milliseconds of sound travel.
class cZoneDistanceParam : public cZoneUnitParameter {
protected:
  bool InitHook() override;
  ERRVAL mRun() override;
  void FormatShortDisplay(char* text, s16 value) override;
  void FormatLongDisplay(char* text, s16 value) override;
  s32 mConvertedValue(u8 from, u8 to) const override;
};

cParameter* CreateHumidityParam();
cParameter* CreateZoneDisplayParam();
cParameter* CreateTemperatureParam();
cParameter* CreateZoneDistanceParam();
