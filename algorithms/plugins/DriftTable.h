#pragma once
// The parameter table and views of DriftPentaEcho and DriftTetraEcho (108 rows).
#include "algorithms/plugins/DelayRows.h"

constexpr u32 kDriftRows = 108;
constexpr u32 kDriftStandardView = 32;
constexpr u32 kDriftVoiceView = 120;

// Voice v starts at row 22 + 6v; its cross-feed row is 96 + v. Voices 0, 3, 6 and 9 are the
// first of their channel; the left voices are 0 to 2 and 6 to 8, the front voices 0 to 5.
inline constexpr const char* kDriftVoices[12] = {"LF1", "LF2", "LF3", "RF1", "RF2", "RF3",
                                                 "LS1", "LS2", "LS3", "RS1", "RS2", "RS3"};

template <std::size_t N>
constexpr void DriftVoices(plugin_rows::TABLE<N>& t, PARAMETER_FACTORY xPan, u32 firstCrossFeedElement) {
  using namespace delay_rows;
  for (u32 v = 0; v < 12; ++v) {
    const bool firstOfChannel = v % 3 == 0;
    const bool left = v < 3 || (v >= 6 && v < 9);
    VoiceRows(t, 22 + 6 * v, v, kDriftVoices[v], left, v < 6, firstOfChannel ? 0x10010 : 0x20010,
              {3000, 8, xPan});
    t[96 + v] = Row(CreatePercentGain, {-100, 100, 0}, 0x20010, 1, firstCrossFeedElement + v);
    NameRow(t, 96 + v, {kDriftVoices[v], "Xfd"}, {kDriftVoices[v], " Xfeed"});
  }
  // Kept as the family stores them: four filter rows with a capital I.
  NameRow(t, 49, {"RF2FIlt"}, {"RF2 Filter"});
  NameRow(t, 55, {"RF3FIlt"}, {"RF3 Filter"});
  NameRow(t, 85, {"RS2FIlt"}, {"RS2 Filter"});
  NameRow(t, 91, {"RS3FIlt"}, {"RS3 Filter"});
}

constexpr plugin_rows::TABLE<kDriftRows> DriftPentaTable() {
  using namespace delay_rows;
  auto t = Placeholders<kDriftRows>();
  SetRows(t, {0, 1, 8}, CreateMasterParameter, {0, 100, 100}, 0x0, NO_MASTER, {0});
  SetRows(t, {2}, CreateEarlyDiffus, {0, 255, 0}, 0x0, NO_MASTER, {0});
  SetRows(t, {3}, CreateDiffusScale, {0, 100, 0}, 0x0, NO_MASTER, {0});
  SetRows(t, {4}, CreateFeedbackDiffus, {0, 255, 0}, 0x0, NO_MASTER, {0});
  SetRows(t, {5}, CreateFeedbackDiffusScale, {0, 100, 0}, 0x0, NO_MASTER, {0});
  SetRows(t, {6}, CreateSimpleFilter, {0, 98, 98}, 0x8, NO_MASTER, {0});
  SetRows(t, {7}, CreateSimpleHipassFilter, {0, 98, 0}, 0x8, NO_MASTER, {0});
  SetRows(t, {9, 10}, CreateSimpleMagnitude, {0, 47, 35}, 0x20000, NO_MASTER, {12, 13});
  SetRows(t, {11}, CreateSimpleMagnitude, {0, 47, 0}, 0x0, NO_MASTER, {14});
  SetRows(t, {12}, CreateSimpleMix, {0, 100, 100}, 0x0, NO_MASTER, {0});
  t[13] = WithVoice(Row(CreateFancyStereoChorusType, {0, 3, 0}, 0x0, NO_MASTER, 0), 0);
  t[16] = WithVoice(Row(CreateFancyStereoChorusType, {0, 3, 0}, 0x0, NO_MASTER, 0), 1);
  t[14] = WithVoice(Row(CreateFancyWander, {0, 1000, 0}, 0x8, NO_MASTER, 0), 0);
  t[15] = WithVoice(Row(CreateFancySpin, {0, 14, 0}, 0x0, NO_MASTER, 0), 0);
  t[18] = WithVoice(Row(CreateFancySpin, {0, 14, 0}, 0x0, NO_MASTER, 0), 1);
  t[17] = WithVoice(Row(CreateFancyWander, {0, 1000, 0}, 0x8, 8, 0), 1);
  for (u32 k = 0; k < 3; ++k) {
    t[19 + k] = WithVoice(Row(CreateStereoVoiceChorusSource, {0, 2, 0}, 0x0, NO_MASTER, 0), k);
  }
  DriftVoices(t, CreateFancyFiveChannelXPan, 15);
  SetRows(t, {95}, CreateFancyDelayInfinite, {0, 1, 0}, 0x40000000, NO_MASTER, {0});
  NameRows(t, std::array<ROW_NAME, 22>{
                  ROW_NAME("LvlMST", "Voice Lvl Mst"), ROW_NAME("FbkMST"), ROW_NAME("Diffus", "Diffusion"),
                  ROW_NAME("Grain", "DiffusionGrain"), ROW_NAME("FbkDiff", "Fbk Diffusion"),
                  ROW_NAME("FGrain", "FeedbackGrain"), ROW_NAME("FBRoll", "Feedback Rolloff"),
                  ROW_NAME("FBHipass", "Feedback Hipass"), ROW_NAME("DelMST", "Voice Delay Mst"),
                  ROW_NAME("InLvl", "Input Level"), ROW_NAME("CtrIn", "Ctr In Level"), ROW_NAME("FSLvl"),
                  ROW_NAME("Mix", "Wet/Dry Mix"), ROW_NAME("Rand1", "Random 1"), ROW_NAME("Wand1", "Wander1"),
                  ROW_NAME("Mod1", "Rand1 Mod"), ROW_NAME("Rand2", "Random 2"), ROW_NAME("Wand2", "Wander2"),
                  ROW_NAME("Mod2", "Rand2 Mod"), ROW_NAME("V1Rand", "Voice1 Random"),
                  ROW_NAME("V2Rand", "Voice2 Random"), ROW_NAME("V3Rand", "Voice3 Random")});
  NameRow(t, 95, {"Hold"}, {"Infinite Hold"});
  return t;
}

// The four-channel member: row 10 (CtrIn) a placeholder, row 11 (FSLvl) on element 13, the
// cross-feed rows on elements 14 to 25, the twelve X rows with the quad pan.
constexpr plugin_rows::TABLE<kDriftRows> DriftTetraTable() {
  auto t = DriftPentaTable();
  t[10] = plugin_rows::Placeholder();
  t[11].elementIndex = 13;
  for (u32 v = 0; v < 12; ++v) {
    t[96 + v].elementIndex = 14 + v;
    t[22 + 6 * v + 4].factory = CreateFancyQuadXPan;
  }
  return t;
}

// The standard view; the four-channel member has row 10 wherever the five-channel one has
// the placeholder row 94.
constexpr std::array<u32, kDriftStandardView> DriftStandardView(bool fourChannel) {
  std::array<u32, kDriftStandardView> view = {0,  1,  8,  94, 94, 6,  7,  95, 2,  3,  4,  5,  11, 10, 9,  12,
                                              13, 14, 15, 94, 16, 17, 18, 94, 19, 20, 21, 94, 94, 94, 94, 94};
  for (u32& row : view) {
    if (fourChannel && row == 94) row = 10;
  }
  return view;
}

// The voice view: LF1, RF1, LF2, RF2, LF3, RF3, LS1, RS1, LS2, RS2, LS3, RS3, each with its
// cross-feed row at position 4.
constexpr std::array<u32, kDriftVoiceView> DriftVoiceView() {
  constexpr u32 order[12] = {0, 3, 1, 4, 2, 5, 6, 9, 7, 10, 8, 11};
  std::array<u32, kDriftVoiceView> view{};
  for (u32 j = 0; j < 12; ++j) {
    const u32 v = order[j];
    const auto positions = delay_rows::VoicePositions(22 + 6 * v, 96 + v, 8);
    for (u32 p = 0; p < 10; ++p) view[10 * j + p] = positions[p];
  }
  return view;
}
