#pragma once
// Rows shared by the reverb tables: the names of rows 0 to 31 of Sheet (which Room and, for
// rows 0 to 18, Arena share), the reflection block of Sheet and Room, and the level and
// delay rows of Arena by source and destination.
#include "algorithms/parameters/FilterParameters.h"
#include "algorithms/parameters/GainParameters.h"
#include "algorithms/parameters/MixParameters.h"
#include "algorithms/parameters/ReverbParameters.h"
#include "algorithms/parameters/cReflection.h"
#include "algorithms/plugins/PluginRows.h"

namespace reverb_rows {
using namespace plugin_rows;

// Channel names, short and long, in the order LF, RF, LS, RS.
inline constexpr const char* kChannel[4] = {"LF", "RF", "LS", "RS"};
inline constexpr const char* kChannelLong[4] = {"LFront", "RFront", "LSurr", "RSurr"};

// Rows 0 to 31 of PentaSheet; placeholders have none.
inline constexpr std::array<ROW_NAME, 32> kSheetNames = {
    ROW_NAME("ErlLvl", "Early Level"),    ROW_NAME("RvbLvl", "Reverb Level"),
    ROW_NAME("Shape"),                    ROW_NAME("Spread"),
    ROW_NAME("MidRT", "Midrange RT"),     ROW_NAME("FrRoll", "Front Rolloff"),
    ROW_NAME("RearRoll", "Rear Rvb Rolloff"), ROW_NAME("EDlyMST", "Early Mst Delay"),
    ROW_NAME("BassMult", "Bass Multiply"), ROW_NAME("BassXOV"),
    ROW_NAME("RtHicut", "Rvb Time HiCut"), ROW_NAME("Size", "Reverb Size"),
    ROW_NAME("FrRvb", "Front Reverb"),    ROW_NAME("CtrRvb", "Center Reverb"),
    ROW_NAME("RearRvb", "Rear Reverb"),   ROW_NAME("Mix", "Wet/Dry Mix"),
    ROW_NAME("RvbPreD", "Reverb PreDelay"), ROW_NAME("RPreD", "Rear PreDelay"),
    ROW_NAME("Diffus", "Diffusion"),      ROW_NAME(),
    ROW_NAME(),                           ROW_NAME("Contour"),
    ROW_NAME("FSLvl"),                    ROW_NAME("InLvl", "Input Level"),
    ROW_NAME("EchoMST"),                  ROW_NAME("FbkMST"),
    ROW_NAME("Spin", "Random Spin"),      ROW_NAME("Wander", "Random Wander"),
    ROW_NAME(),                           ROW_NAME(),
    ROW_NAME(),                           ROW_NAME()};

// Rows 32 to 47 of Sheet and Room, four per channel c: level 32 + c, delay 36 + c,
// feedback 40 + c, echo 44 + c.
template <std::size_t N>
constexpr void ReflectionBlock(TABLE<N>& t) {
  for (u32 c = 0; c < 4; ++c) {
    const char* s = kChannel[c];
    const char* l = kChannelLong[c];
    t[32 + c] = Row(CreateReflectionLevel, {-47, 47, 0}, 0x10, 0, c);
    NameRow(t, 32 + c, {"Lv", s, ">", s}, {"Lv", l, ">", l});
    t[36 + c] = Row(CreateReflection, {0, 1000, 1000}, 0x9, 7, c);
    NameRow(t, 36 + c, {"d", s, ">", s}, {"d", s, ">", s});
    t[40 + c] = Row(CreateReflectionLevel, {-46, 46, 0}, 0x10, 25, 4 + c);
    NameRow(t, 40 + c, {"Fbck", s}, {"Fbck ", l});
    t[44 + c] = Row(CreateReflection, {0, 1000, 1000}, 0x9, 24, 4 + c);
    NameRow(t, 44 + c, {"Echo", s}, {"Echo ", l});
  }
}

// Arena's rows 32 to 63: for source s and destination d (LF, RF, LS, RS, source outer) a
// level row 32 + 4s + d and a delay row 48 + 4s + d, both on element 4s + d. A delay's
// default depends on the path: the same channel, the other side, front to surround on one
// side, or across.
inline constexpr s16 kArenaDelayDefaults[4][4] = {
    {10, 100, 120, 150}, {100, 10, 150, 120}, {120, 150, 10, 100}, {150, 120, 100, 10}};

template <std::size_t N>
constexpr void ArenaPaths(TABLE<N>& t) {
  for (u32 s = 0; s < 4; ++s) {
    for (u32 d = 0; d < 4; ++d) {
      const u32 path = 4 * s + d;
      t[32 + path] = Row(CreateReflectionLevel, {-47, 47, 0}, 0x10, 0, path);
      NameRow(t, 32 + path, {"Lv", kChannel[s], ">", kChannel[d]},
              {"Lv", kChannelLong[s], ">", kChannelLong[d]});
      t[48 + path] = Row(CreateReflection, {0, 1000, kArenaDelayDefaults[s][d]}, 0x9, 7, path);
      NameRow(t, 48 + path, {"d", kChannel[s], ">", kChannel[d]}, {"d", kChannel[s], ">", kChannel[d]});
    }
  }
}

// The four-channel member: no centre channel, so the centre reverb row becomes a
// placeholder and the rear reverb and input level rows move down one element.
template <std::size_t N>
constexpr TABLE<N> FourChannel(TABLE<N> t, u32 rearReverbElement, u32 inputLevelElement) {
  t[13] = Placeholder();
  t[14].elementIndex = rearReverbElement;
  t[23].elementIndex = inputLevelElement;
  return t;
}

}  // namespace reverb_rows
