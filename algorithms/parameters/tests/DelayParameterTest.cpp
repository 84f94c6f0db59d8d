// The delay parameters on the delay stand-ins: what they hand the delay, frame-delay and
// zone-delay algorithms, their texts, unit conversions, restores and binding checks.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Files/cCorvathFileStruct.h"
#include "algorithms/delay/cFrameDelay.h"
#include "algorithms/delay/cZoneDelay.h"
#include "algorithms/parameters/DelayElementParameters.h"
#include "algorithms/parameters/DelayVoiceParameters.h"
#include "algorithms/parameters/FrameParameters.h"
#include "algorithms/parameters/ReverbParameters.h"
#include "algorithms/parameters/ZoneParameters.h"
#include "algorithms/parameters/tests/ParameterRig.h"
#include "algorithms/reverb/cReverb.h"
#include "platform/enums/Errval.h"

namespace {

// A one-entry extra list handed to the voice classes by VoiceRow. Without it, or with a null list,
// their start fails (see WrongAlgorithmOrVoiceFailsTheStart).
constexpr u32 kVoiceZero[] = {0};
// Maxima indexed by the stored unit: English, metric, then time. UnitRow gives the row the English
// entry, and the start replaces it with the entry of the unit in force.
constexpr u32 kTemperatureMaxima[] = {54, 30, 30};
constexpr u32 kDistanceMaxima[] = {1640, 500, 1500};

enum class ALGORITHM { DELAY, FRAME, ZONE };

// DELAY leaves the switch and falls through to the plain delay factory, so every enumerator gets a
// factory without a default label.
ALGORITHM_FACTORY MakerOf(ALGORITHM kind) {
  switch (kind) {
    case ALGORITHM::FRAME: return CreateFrameDelayAlgorithm;
    case ALGORITHM::ZONE: return CreateZoneDelayAlgorithm;
    case ALGORITHM::DELAY: break;
  }
  return CreateDelayAlgorithm;
}

PARAMETER_INIT_STRUCT VoiceRow(PARAMETER_FACTORY factory, s16 maximum, s16 value) {
  PARAMETER_INIT_STRUCT row = Row(factory, maximum, value);
  row.extraCount = 1;
  row.extraList = kVoiceZero;
  return row;
}

// The row's own maximum is maxima[0], and all N entries go in as the extra list, which the unit
// classes look up by mode.
template <size_t N>
PARAMETER_INIT_STRUCT UnitRow(PARAMETER_FACTORY factory, s16 value, const u32 (&maxima)[N]) {
  PARAMETER_INIT_STRUCT row = Row(factory, static_cast<s16>(maxima[0]), value);
  row.extraCount = N;
  row.extraList = maxima;
  return row;
}

Bytes Value(u32 number, s32 word) { return ValueCommand(DELAY_VALUE_OPCODE, number, word); }
u32 Indexed(DELAY_VALUE_KIND kind, u32 index) { return DelayValueNumber(kind, index); }

// Keeps only the value commands and drops the delay commands the frame and zone delays also send.
// That is why "distance 10 m" expects an empty list: its move reaches the card only as a delay.
std::vector<Bytes> StandInCommands(const std::vector<Bytes>& sent) {
  std::vector<Bytes> own;
  for (const Bytes& command : sent) {
    if (command[0] == DELAY_VALUE_OPCODE) own.push_back(command);
  }
  return own;
}

struct DELAY_CASE {
  const char* name;
  ALGORITHM algorithm;
  PARAMETER_INIT_STRUCT context;  // row 0: sets what the case row's texts depend on
  PARAMETER_INIT_STRUCT row;      // row 1, moved to value
  s16 value;
  u32 sampleRate;
  std::vector<Bytes> sent;  // every command of the move's pass
  const char* shortText;
  const char* longText;
};

// Context row for cases whose texts depend on no other row.
const PARAMETER_INIT_STRUCT kHold = Row(CreateFancyDelayInfinite, 1, 0);

// As row 0 of a spin case, the chorus type picks the spin's text family: a rate in Hz for the
// random types, a threshold in dB for the gate.
PARAMETER_INIT_STRUCT Chorus(s16 type) { return VoiceRow(CreateFancyStereoChorusType, 3, type); }

// Worked values: a y pan sends 100 minus its value (70 sends 30). Diffusion and scale values are
// sent times 10 (50 sends 500). A temperature is sent times 1000. A delay is sent in samples, so
// 999 ms at 48 kHz is 47952. The chorus source at 2 sends randomizer 1 with "on" 1, while at 0 it
// sends 0 with "on" 0.
const DELAY_CASE kCases[] = {
    {"x pan 0", ALGORITHM::DELAY, kHold, Row(CreateFancyStereoXPan, 100, 50), 0, 48000, {Value(Indexed(DELAY_X_PAN, 0), 0)}, "L", "L"},
    {"x pan 25", ALGORITHM::DELAY, kHold, Row(CreateFancyStereoXPan, 100, 50), 25, 48000, {Value(Indexed(DELAY_X_PAN, 0), 25)}, "MidL", "MidL"},
    {"x pan 40", ALGORITHM::DELAY, kHold, Row(CreateFancyStereoXPan, 100, 50), 40, 48000, {Value(Indexed(DELAY_X_PAN, 0), 40)}, "L10", "L10"},
    {"x pan 50", ALGORITHM::DELAY, kHold, Row(CreateFancyQuadXPan, 100, 0), 50, 48000, {Value(Indexed(DELAY_X_PAN, 0), 50)}, "Center", "Center"},
    {"x pan 60", ALGORITHM::DELAY, kHold, Row(CreateFancyStereoXPan, 100, 50), 60, 48000, {Value(Indexed(DELAY_X_PAN, 0), 60)}, "R10", "R10"},
    {"x pan 75", ALGORITHM::DELAY, kHold, Row(CreateFancyFiveChannelXPan, 100, 50), 75, 48000, {Value(Indexed(DELAY_X_PAN, 0), 75)}, "MidR", "MidR"},
    {"x pan 100", ALGORITHM::DELAY, kHold, Row(CreateFancyStereoXPan, 100, 50), 100, 48000, {Value(Indexed(DELAY_X_PAN, 0), 100)}, "R", "R"},
    {"y pan 100", ALGORITHM::DELAY, kHold, Row(CreateFancyDelayYPan, 100, 50), 100, 48000, {Value(Indexed(DELAY_Y_PAN, 0), 0)}, "Front", "Front"},
    {"y pan 0", ALGORITHM::DELAY, kHold, Row(CreateFancyDelayYPan, 100, 50), 0, 48000, {Value(Indexed(DELAY_Y_PAN, 0), 100)}, "Rear", "Rear"},
    {"y pan 70", ALGORITHM::DELAY, kHold, Row(CreateFancyDelayYPan, 100, 50), 70, 48000, {Value(Indexed(DELAY_Y_PAN, 0), 30)}, "F20", "F20"},
    {"y pan 30", ALGORITHM::DELAY, kHold, Row(CreateFancyDelayYPan, 100, 50), 30, 48000, {Value(Indexed(DELAY_Y_PAN, 0), 70)}, "R20", "R20"},
    {"spin slow random", ALGORITHM::DELAY, Chorus(CHORUS_SLOW_RANDOM), VoiceRow(CreateFancySpin, 14, 0), 3, 48000, {Value(Indexed(DELAY_SPIN, 0), 3)}, "0.20Hz", "Rate: 0.20Hz"},
    {"spin fast random", ALGORITHM::DELAY, Chorus(CHORUS_FAST_RANDOM), VoiceRow(CreateFancySpin, 14, 0), 3, 48000, {Value(Indexed(DELAY_SPIN, 0), 3)}, "2.00Hz", "Rate: 2.00Hz"},
    {"spin gate", ALGORITHM::DELAY, Chorus(CHORUS_GATE), VoiceRow(CreateFancySpin, 14, 0), 4, 48000, {Value(Indexed(DELAY_SPIN, 0), 4)}, "-12 dB", "Threshold -12.0dB"},
    {"chorus 0", ALGORITHM::DELAY, kHold, Chorus(3), 0, 48000, {Value(Indexed(DELAY_CHORUS_TYPE, 0), 0)}, "SloRand", "SlowRandom"},
    {"chorus 1", ALGORITHM::DELAY, kHold, Chorus(3), 1, 48000, {Value(Indexed(DELAY_CHORUS_TYPE, 0), 1)}, "FstRand", "FastRandom"},
    {"chorus 2", ALGORITHM::DELAY, kHold, Chorus(3), 2, 48000, {Value(Indexed(DELAY_CHORUS_TYPE, 0), 2)}, "Gate", "Gate"},
    {"chorus 3", ALGORITHM::DELAY, kHold, Chorus(0), 3, 48000, {Value(Indexed(DELAY_CHORUS_TYPE, 0), 3)}, "-Gate", "Inverse Gate"},
    {"randomizer 0", ALGORITHM::DELAY, kHold, VoiceRow(CreateStereoVoiceChorusSource, 2, 2), 0, 48000, {Value(Indexed(DELAY_RANDOMIZER, 0), 0), Value(Indexed(DELAY_RANDOMIZER_ON, 0), 0)}, "Off", "No Randomizer"},
    {"randomizer 1", ALGORITHM::DELAY, kHold, VoiceRow(CreateStereoVoiceChorusSource, 2, 0), 1, 48000, {Value(Indexed(DELAY_RANDOMIZER, 0), 0), Value(Indexed(DELAY_RANDOMIZER_ON, 0), 1)}, "Rand1", "Randomizer 1"},
    {"randomizer 2", ALGORITHM::DELAY, kHold, VoiceRow(CreateStereoVoiceChorusSource, 2, 0), 2, 48000, {Value(Indexed(DELAY_RANDOMIZER, 0), 1), Value(Indexed(DELAY_RANDOMIZER_ON, 0), 1)}, "Rand2", "Randomizer 2"},
    {"wander 20", ALGORITHM::DELAY, kHold, VoiceRow(CreateFancyWander, 1000, 0), 20, 48000, {Value(Indexed(DELAY_WANDER, 0), 20)}, "20", "20 Milliseconds"},
    {"delay 999 at 48", ALGORITHM::DELAY, kHold, Row(CreateFancyDelay, 2000, 0), 999, 48000, {DelayBytes(47952)}, "999ms", "999 Milliseconds"},
    {"delay 1500 at 96", ALGORITHM::DELAY, kHold, Row(CreateFancyDelay, 2000, 0), 1500, 96000, {DelayBytes(144000)}, "1.500S", "1.500 Seconds"},
    {"delay level -1", ALGORITHM::DELAY, kHold, Row(CreateFancyDelayLevel, 47, 0, -47), -1, 48000, {{7, 0, 40, 4, 2}}, "-42.0(I)", "-42.0 dB (Inv)"},
    {"hold on", ALGORITHM::DELAY, Row(CreateEarlyDiffus, 100, 0), Row(CreateFancyDelayInfinite, 1, 0), 1, 48000, {Value(DELAY_INFINITE, 1)}, "ON", "ON"},
    {"hold off", ALGORITHM::DELAY, Row(CreateEarlyDiffus, 100, 0), Row(CreateFancyDelayInfinite, 1, 1), 0, 48000, {Value(DELAY_INFINITE, 0)}, "OFF", "OFF"},
    {"early diffusion 50", ALGORITHM::DELAY, kHold, Row(CreateEarlyDiffus, 100, 0), 50, 48000, {Value(DELAY_EARLY_DIFFUSION, 500)}, " 50", " 50"},
    {"feedback diffusion 20", ALGORITHM::DELAY, kHold, Row(CreateFeedbackDiffus, 100, 0), 20, 48000, {Value(DELAY_FEEDBACK_DIFFUSION, 200)}, " 20", " 20"},
    {"diffusor scale 32", ALGORITHM::DELAY, kHold, Row(CreateDiffusScale, 100, 0), 32, 48000, {Value(DELAY_EARLY_DIFFUSOR_SCALE, 320)}, " 32", " 32"},
    {"feedback diffusor scale 25", ALGORITHM::DELAY, kHold, Row(CreateFeedbackDiffusScale, 100, 0), 25, 48000, {Value(DELAY_FEEDBACK_DIFFUSOR_SCALE, 250)}, " 25", " 25"},
    {"frames 2", ALGORITHM::FRAME, kHold, Row(CreateFrameDelayParameter, 28, 0), 2, 48000, {Value(DELAY_FRAMES, 2)}, "2", "2 Frames"},
    {"trim 0", ALGORITHM::FRAME, kHold, Row(CreateFrameTrimParameter, 3, 2), 0, 48000, {Value(Indexed(DELAY_FRAME_TRIM, 0), 0)}, "0", "0"},
    {"trim 3", ALGORITHM::FRAME, kHold, Row(CreateFrameTrimParameter, 3, 0), 3, 48000, {Value(Indexed(DELAY_FRAME_TRIM, 0), 3)}, "+3/4", "+3/4 Frames"},
    {"frame type 0", ALGORITHM::FRAME, kHold, Row(CreateFrameDisplayParameter, 3, 3), 0, 48000, {Value(DELAY_FRAME_DISPLAY, 0)}, "24", "24 FPS"},
    {"frame type 1", ALGORITHM::FRAME, kHold, Row(CreateFrameDisplayParameter, 3, 3), 1, 48000, {Value(DELAY_FRAME_DISPLAY, 1)}, "25", "25 FPS"},
    {"frame type 2", ALGORITHM::FRAME, kHold, Row(CreateFrameDisplayParameter, 3, 3), 2, 48000, {Value(DELAY_FRAME_DISPLAY, 2)}, "29.97", "29.97 FPS"},
    {"frame type 3", ALGORITHM::FRAME, kHold, Row(CreateFrameDisplayParameter, 3, 0), 3, 48000, {Value(DELAY_FRAME_DISPLAY, 3)}, "30", "30 FPS"},
    {"humidity 70", ALGORITHM::ZONE, kHold, Row(CreateHumidityParam, 100, 0), 70, 48000, {Value(DELAY_HUMIDITY, 70)}, "70%", "70 %"},
    {"units English", ALGORITHM::ZONE, kHold, Row(CreateZoneDisplayParam, 2, 1), 0, 48000, {Value(DELAY_ZONE_DISPLAY, 0)}, "English", "English"},
    {"units Time", ALGORITHM::ZONE, kHold, Row(CreateZoneDisplayParam, 2, 1), 2, 48000, {Value(DELAY_ZONE_DISPLAY, 2)}, "Time", "Absolute Time"},
    {"temperature 25", ALGORITHM::ZONE, kHold, UnitRow(CreateTemperatureParam, 20, kTemperatureMaxima), 25, 48000, {Value(DELAY_TEMPERATURE, 25000)}, "25C", "25 Degrees C"},
    {"distance 10 m", ALGORITHM::ZONE, kHold, UnitRow(CreateZoneDistanceParam, 0, kDistanceMaxima), 10, 48000, {}, "10 M", "10 Meters"},
};

// Prints the case by its name in gtest's failure output.
void PrintTo(const DELAY_CASE& c, std::ostream* out) { *out << c.name; }

class DelayValueTest : public testing::TestWithParam<DELAY_CASE> {};

// A move sends its value (and, for the frame and zone delays, the delays it sets).
TEST_P(DelayValueTest, MoveHandsTheValueAndShowsIt) {
  const DELAY_CASE& c = GetParam();
  ParameterRig rig({c.context, c.row}, MakerOf(c.algorithm), c.sampleRate);
  ASSERT_EQ(0, rig.Start());
  // Flushes the start commands of both rows, so the compared pass holds only the move's effect.
  rig.Pass();
  ASSERT_EQ(0, rig.Set(1, c.value));

  const std::vector<Bytes> sent = rig.Pass();
  // The plain delay is checked on every command; the frame and zone delays only on their value
  // commands.
  EXPECT_EQ(c.sent, c.algorithm == ALGORITHM::DELAY ? sent : StandInCommands(sent));
  EXPECT_EQ(c.shortText, rig.ShortText(1));
  EXPECT_EQ(c.longText, rig.LongText(1));
}

INSTANTIATE_TEST_SUITE_P(Classes, DelayValueTest, testing::ValuesIn(kCases), CaseName<DELAY_CASE>);

// Command 213 below the minimum reads no table; a frame type past the table shows "???".
class FrameDisplayProbe : public cFrameDisplayParameter {
public:
  using cFrameDisplayParameter::FormatShortDisplay;
};

TEST(DelayParameters, ValuesOutsideTheTablesShowUnknown) {
  // All three rows read tables in their texts: chorus type, chorus source and spin.
  ParameterRig rig({Chorus(0), VoiceRow(CreateStereoVoiceChorusSource, 2, 0),
                    VoiceRow(CreateFancySpin, 14, 0)},
                   CreateDelayAlgorithm);
  ASSERT_EQ(0, rig.Start());
  for (u32 index = 0; index < 3; ++index) EXPECT_EQ("???", rig.Display(index, -1)) << index;

  ParameterRig frame({Row([]() -> cParameter* { return new FrameDisplayProbe; }, 3, 3)},
                     CreateFrameDelayAlgorithm);
  ASSERT_EQ(0, frame.Start());
  ERRVAL err = 0;
  // Display refuses 4, one past the frame type maximum of 3, so the table's end is reached by
  // calling FormatShortDisplay directly below.
  frame.Display(0, 4, &err);
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, err);
  // Zero-filled, so the check reads only what FormatShortDisplay wrote.
  char text[cParameter::SHORT_DISPLAY_SIZE] = {};
  static_cast<FrameDisplayProbe*>(frame.Parameter(0))->FormatShortDisplay(text, 4);
  EXPECT_STREQ("???", text);
  EXPECT_EQ("???", frame.Display(0, -1));

  ParameterRig zone({Row(CreateZoneDisplayParam, 2, 1)}, CreateZoneDelayAlgorithm);
  ASSERT_EQ(0, zone.Start());
  EXPECT_EQ("???", zone.Display(0, -1));
}

// No pass is needed: each x pan declares its element's bus count and bus offset at the start.
// Stereo gets 2 and 0, quad 2 and 2, five-channel 3 and 2.
TEST(DelayParameters, XPansNameTheirBuses) {
  PARAMETER_INIT_STRUCT quad = Row(CreateFancyQuadXPan, 100, 50);
  quad.elementIndex = 1;
  PARAMETER_INIT_STRUCT five = Row(CreateFancyFiveChannelXPan, 100, 50);
  five.elementIndex = 2;
  ParameterRig rig({Row(CreateFancyStereoXPan, 100, 50), quad, five}, CreateDelayAlgorithm);
  ASSERT_EQ(0, rig.Start());
  const auto* delay = static_cast<cDelay*>(rig.algorithm.get());
  const u32 expected[3][2] = {{2, 0}, {2, 2}, {3, 2}};
  for (u32 e = 0; e < 3; ++e) {
    EXPECT_EQ(expected[e][0], delay->GetValue(Indexed(DELAY_X_BUS_COUNT, e))) << e;
    EXPECT_EQ(expected[e][1], delay->GetValue(Indexed(DELAY_X_BUS_OFFSET, e))) << e;
  }
}

// The rows of the zone delay as the plug-in tables give them: temperature, units and a
// distance in element 0.
constexpr u32 kTemperature = 0;
constexpr u32 kUnits = 1;
constexpr u32 kDistance = 2;

// The units row starts metric, so the start cuts the temperature maximum from 54 to 30 and the
// distance maximum from 1640 to 500.
std::vector<PARAMETER_INIT_STRUCT> ZoneRows(s16 celsius, s16 metres) {
  return {UnitRow(CreateTemperatureParam, celsius, kTemperatureMaxima),
          Row(CreateZoneDisplayParam, 2, ZONE_METRIC),
          UnitRow(CreateZoneDistanceParam, metres, kDistanceMaxima)};
}

struct UNIT_CASE {
  const char* name;
  s16 celsius;
  s16 metres;
  std::vector<ZONE_DISPLAY_TYPE> switches;  // each applied and run in turn
  s16 setBeforeLast;                        // distance set just before the last switch, -1 none
  bool playback;                            // the distance is played back by automation
  // Expected stored values after the last pass. In English a temperature is stored as the value
  // shown minus 32, so 77F is stored as 45.
  s16 temperature;
  const char* temperatureText;
  s16 distance;
  const char* distanceText;
};

// Worked values: 25 C is 25 x 9/5 + 32 = 77F. 10 m is 32.8 ft, shown as 33'. 500 m in feet is
// 1640.4, held at the English maximum of 1640. Going back, 33 ft gives 10 m again. Setting 20 m in
// the same pass as the switch gives 60 ms, not the 30 ms of 10 m. A distance under playback is
// left unconverted.
const UNIT_CASE kUnitCases[] = {
    {"25 C to English", 25, 10, {ZONE_ENGLISH}, -1, false, 45, "77F", 33, "33'"},
    {"10 m to time", 25, 10, {ZONE_TIME}, -1, false, 25, "25C", 30, "30 Ms"},
    {"500 m to time", 20, 500, {ZONE_TIME}, -1, false, 20, "20C", 1500, "1500 Ms"},
    {"1640 ft to time", 20, 500, {ZONE_ENGLISH, ZONE_TIME}, -1, false, 20, "20C", 1500, "1500 Ms"},
    {"77 F back to metric", 25, 10, {ZONE_ENGLISH, ZONE_METRIC}, -1, false, 25, "25C", 10, "10 M"},
    {"set right before the switch", 20, 10, {ZONE_TIME}, 20, false, 20, "20C", 60, "60 Ms"},
    {"under playback", 20, 10, {ZONE_TIME}, -1, true, 20, "20C", 10, "10 M"},
};

void PrintTo(const UNIT_CASE& c, std::ostream* out) { *out << c.name; }

class UnitSwitchTest : public testing::TestWithParam<UNIT_CASE> {};

TEST_P(UnitSwitchTest, ConvertsInTheNextPass) {
  const UNIT_CASE& c = GetParam();
  ParameterRig rig(ZoneRows(c.celsius, c.metres), CreateZoneDelayAlgorithm);
  ASSERT_EQ(0, rig.Start());
  rig.Pass();
  // Marks the distance's automation slot as playing back before any switch.
  if (c.playback) rig.automation.slots[kDistance].playbackState = 1;
  for (size_t i = 0; i < c.switches.size(); ++i) {
    // The distance is set in the same pass as the last switch, so the conversion starts from the
    // new value.
    if (i + 1 == c.switches.size() && c.setBeforeLast >= 0) {
      ASSERT_EQ(0, rig.Set(kDistance, c.setBeforeLast));
    }
    ASSERT_EQ(0, rig.Set(kUnits, static_cast<s16>(c.switches[i])));
    // A switch converts the other rows only when the pass runs.
    rig.Pass();
  }
  rig.Pass();  // the temperature row comes before the units row
  EXPECT_EQ(c.temperature, rig.Parameter(kTemperature)->GetValue());
  EXPECT_EQ(c.temperatureText, rig.ShortText(kTemperature));
  EXPECT_EQ(c.distance, rig.Parameter(kDistance)->GetValue());
  EXPECT_EQ(c.distanceText, rig.ShortText(kDistance));
}

INSTANTIATE_TEST_SUITE_P(Zone, UnitSwitchTest, testing::ValuesIn(kUnitCases), CaseName<UNIT_CASE>);

// Starting in the metric units takes the metric maxima at once, not the row's.
TEST(DelayParameters, UnitRowsStartWithTheMaximumOfTheUnit) {
  ParameterRig rig(ZoneRows(20, 10), CreateZoneDelayAlgorithm);
  ASSERT_EQ(0, rig.Start());
  EXPECT_EQ(30, rig.Parameter(kTemperature)->GetMaximum());
  EXPECT_EQ(500, rig.Parameter(kDistance)->GetMaximum());
  // The start declares exactly one distance row to the zone delay.
  EXPECT_EQ(1u, static_cast<cZoneDelay*>(rig.algorithm.get())->GetDeclaredDistanceCount());
}

// The stored image carries the unit in its mode byte; a unit outside the display types
// is replaced by the zone delay's.
TEST(DelayParameters, RestoreTakesTheStoredUnit) {
  struct RESTORE_CASE {
    u8 mode;
    s16 value;
    s16 maximum;
    const char* text;
  };
  // Mode 7 is none of the display types, so the zone delay's metric unit is used: maximum 500, and
  // the stored 1000 shows as 500.
  for (const RESTORE_CASE& c : {RESTORE_CASE{ZONE_ENGLISH, 1000, 1640, "1000'"},
                                RESTORE_CASE{ZONE_TIME, 1000, 1500, "1000 Ms"},
                                RESTORE_CASE{7, 1000, 500, "500 M"}}) {
    ParameterRig rig(ZoneRows(20, 10), CreateZoneDelayAlgorithm);
    ASSERT_EQ(0, rig.Start());
    cCorvathFileStruct image;
    // The mode byte comes first and the value follows as little-endian at offset 2. The rest of
    // the image stays zero.
    u8 stored[cParameter::STORED_IMAGE_SIZE] = {c.mode, 0};
    PutLittleS16(stored + 2, c.value);
    ASSERT_EQ(0, image.Write(stored, sizeof(stored)));
    ASSERT_EQ(0, image.SetPosition(0));
    // Restores the distance row alone, not through the algorithm's RestoreParameters.
    ASSERT_EQ(0, rig.Parameter(kDistance)->Restore(&image));
    EXPECT_EQ(c.maximum, rig.Parameter(kDistance)->GetMaximum()) << int(c.mode);
    EXPECT_EQ(c.text, rig.ShortText(kDistance)) << int(c.mode);
  }
}

// Frame and zone delays set the base's delays from their own values.
TEST(DelayParameters, FrameAndZoneDelaysSetTheBaseDelays) {
  ParameterRig frame({Row(CreateFrameDelayParameter, 28, 0),
                      Row(CreateFrameDisplayParameter, 3, FRAME_25),
                      Row(CreateFrameTrimParameter, 3, 0)},
                     CreateFrameDelayAlgorithm, 48000);
  ASSERT_EQ(0, frame.Start());
  frame.Pass();
  // Both moves go into one pass, so the first command sent already carries frames and trim
  // together.
  ASSERT_EQ(0, frame.Set(0, 2));
  ASSERT_EQ(0, frame.Set(2, 2));
  // (2 + 2/4) frames at 25 frames per second and 48 kHz.
  EXPECT_EQ(DelayBytes(4800), frame.Pass().front());

  ParameterRig zone(ZoneRows(20, 0), CreateZoneDelayAlgorithm, 48000);
  ASSERT_EQ(0, zone.Start());
  zone.Pass();
  ASSERT_EQ(0, zone.Set(kDistance, 10));
  // At 20 degrees sound travels at 343.37 m/s, so 10 m takes 0.0291231 s. At 48000 that is 1397.9
  // samples, sent as 1397. No other command is sent.
  const std::vector<Bytes> sent = zone.Pass();
  // 10 m at 20 degrees: 331.45 x sqrt(1 + 20 / 273.15) m/s.
  EXPECT_EQ(std::vector<Bytes>({DelayBytes(1397)}), sent);
}

// Every class refuses an algorithm whose operations it does not call.
TEST(DelayParameters, WrongAlgorithmOrVoiceFailsTheStart) {
  // A voice class with no extra entries at all.
  PARAMETER_INIT_STRUCT noVoice = VoiceRow(CreateFancySpin, 14, 0);
  noVoice.extraCount = 0;
  // A voice class whose extra count is 1 but whose list is null.
  PARAMETER_INIT_STRUCT nullVoice = VoiceRow(CreateFancyWander, 100, 0);
  nullVoice.extraList = nullptr;
  const struct {
    const char* name;
    PARAMETER_INIT_STRUCT row;
    ALGORITHM algorithm;
  } cases[] = {
      {"voice without extra", noVoice, ALGORITHM::DELAY},
      {"voice with a null list", nullVoice, ALGORITHM::DELAY},
      {"frame class on a zone delay", Row(CreateFrameTrimParameter, 3, 0), ALGORITHM::ZONE},
      {"zone class on a frame delay", Row(CreateHumidityParam, 100, 0), ALGORITHM::FRAME},
      {"zone class on a delay", UnitRow(CreateZoneDistanceParam, 0, kDistanceMaxima), ALGORITHM::DELAY},
  };
  for (const auto& c : cases) {
    ParameterRig rig({c.row}, MakerOf(c.algorithm));
    EXPECT_EQ(ERRVAL_HOOK_FAILED, rig.Start()) << c.name;
  }
  // Delay classes bound to a reverb algorithm also fail at the start.
  for (PARAMETER_FACTORY factory : {CreateFancyDelay, CreateFancyDelayLevel, CreateFancyDelayInfinite,
                                    CreateFancyStereoXPan, CreateFancyDelayYPan, CreateEarlyDiffus,
                                    CreateDiffusScale}) {
    ParameterRig rig({Row(factory, 10, 0)}, CreateReverbAlgorithm);
    EXPECT_EQ(ERRVAL_HOOK_FAILED, rig.Start());
  }
}

// Every class of each delay algorithm starts at both speeds, and a move of each row puts
// a command on the card.
TEST(DelayParameters, EveryClassStartsAndEveryMoveReachesTheCard) {
  const struct {
    ALGORITHM algorithm;
    std::vector<PARAMETER_INIT_STRUCT> rows;
  } sets[] = {
      {ALGORITHM::DELAY,
       {Chorus(0), VoiceRow(CreateFancySpin, 14, 0), VoiceRow(CreateStereoVoiceChorusSource, 2, 0),
        VoiceRow(CreateFancyWander, 1000, 0), Row(CreateFancyDelay, 2000, 100),
        Row(CreateFancyDelayLevel, 47, 40, -47), Row(CreateFancyDelayInfinite, 1, 0),
        Row(CreateFancyStereoXPan, 100, 50), Row(CreateFancyQuadXPan, 100, 50),
        Row(CreateFancyFiveChannelXPan, 100, 50), Row(CreateFancyDelayYPan, 100, 50),
        Row(CreateEarlyDiffus, 100, 0), Row(CreateFeedbackDiffus, 100, 0),
        Row(CreateDiffusScale, 100, 0), Row(CreateFeedbackDiffusScale, 100, 0)}},
      {ALGORITHM::FRAME,
       {Row(CreateFrameDelayParameter, 28, 0), Row(CreateFrameDisplayParameter, 3, 3),
        Row(CreateFrameTrimParameter, 3, 0)}},
      {ALGORITHM::ZONE,
       {UnitRow(CreateTemperatureParam, 20, kTemperatureMaxima), Row(CreateHumidityParam, 100, 70),
        Row(CreateZoneDisplayParam, 2, 1), UnitRow(CreateZoneDistanceParam, 5, kDistanceMaxima)}},
  };
  for (const auto& set : sets) {
    for (u32 rate : {48000u, 96000u}) {
      ParameterRig rig(set.rows, MakerOf(set.algorithm), rate);
      ASSERT_EQ(0, rig.Start()) << rate;
      rig.Pass();
      for (u32 row = 0; row < set.rows.size(); ++row) {
        cParameter* parameter = rig.Parameter(row);
        // The moved value always differs from the current one and stays in range: one up, or back
        // to the minimum from the maximum.
        const s16 moved = parameter->GetValue() == parameter->GetMaximum()
                              ? parameter->GetMinimum()
                              : static_cast<s16>(parameter->GetValue() + 1);
        ASSERT_EQ(0, rig.Set(row, moved));
        // Every row's move, on each delay algorithm and at both rates, sends at least one command.
        EXPECT_FALSE(rig.Pass().empty()) << row << " at " << rate;
      }
    }
  }
}

}  // namespace
