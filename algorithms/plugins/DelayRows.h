#pragma once
// Rows shared by the delay tables: the six rows of a voice (level, delay, feedback, filter,
// X and Y position) built over a voice order, and the one-value voice lists of the
// delay-voice classes.
#include "algorithms/parameters/DelayElementParameters.h"
#include "algorithms/parameters/DelayVoiceParameters.h"
#include "algorithms/parameters/FilterParameters.h"
#include "algorithms/parameters/GainParameters.h"
#include "algorithms/parameters/MixParameters.h"
#include "algorithms/plugins/PluginRows.h"

namespace delay_rows {
using namespace plugin_rows;

// The one-value lists of the delay-voice rows: voice k is kVoices + k.
inline constexpr u32 kVoices[3] = {0, 1, 2};

constexpr PARAMETER_INIT_STRUCT WithVoice(PARAMETER_INIT_STRUCT row, u32 voice) {
  row.extraCount = 1;
  row.extraList = &kVoices[voice];
  return row;
}

// What differs between the voice blocks of the two delay families.
struct VOICE_BLOCK {
  s16 delayMaximum;
  u32 delayMaster;
  PARAMETER_FACTORY xPan;
};

// The six rows of a voice from row `first` on, all on element `voice`: the left voices' X
// position defaults to 0 (left), the right voices' to 100; the front voices' Y position
// to 100 (front), the surround voices' to 0.
template <std::size_t N>
constexpr void VoiceRows(TABLE<N>& t, u32 first, u32 voice, const char* name, bool left, bool front,
                         u32 feedbackFlags, const VOICE_BLOCK& block) {
  t[first] = Row(CreateFancyDelayLevel, {-47, 47, 0}, 0x10, 0, voice);
  NameRow(t, first, {name, "LvL"}, {name, " Lvl"});
  t[first + 1] = Row(CreateFancyDelay, {0, block.delayMaximum, 0}, 0x9, block.delayMaster, voice);
  NameRow(t, first + 1, {name, "Dly"}, {name, " Delay"});
  t[first + 2] = Row(CreatePercentGain, {-100, 100, 0}, feedbackFlags, 1, voice);
  NameRow(t, first + 2, {name, "Fbk"}, {name, " Feedback"});
  t[first + 3] = Row(CreateVoiceFilter, {0, 176, 88}, 0x10, NO_MASTER, voice);
  t[first + 3].centreValue = 88;
  NameRow(t, first + 3, {name, "Filt"}, {name, " Filter"});
  t[first + 4] = Row(block.xPan, {0, 100, static_cast<s16>(left ? 0 : 100)}, 0x20, NO_MASTER, voice);
  NameRow(t, first + 4, {name, "X"}, {name, " PanX"});
  t[first + 5] = Row(CreateFancyDelayYPan, {0, 100, static_cast<s16>(front ? 100 : 0)}, 0x20, NO_MASTER, voice);
  NameRow(t, first + 5, {name, "Y"}, {name, " PanY"});
}

// The voice view (type 1): ten positions per voice, voices in the view's order.
// first: the voice's first row; extra: the position-4 row (a placeholder or the voice's
// cross-feed); then the delay, feedback and level masters.
constexpr std::array<u32, 10> VoicePositions(u32 first, u32 extra, u32 delayMaster) {
  return {first, first + 1, first + 2, first + 3, extra, delayMaster, 1, 0, first + 4, first + 5};
}

}  // namespace delay_rows
