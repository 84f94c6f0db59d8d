#pragma once
// The parameter table and views of PlainPentaEcho and PlainTetraEcho (37 rows).
#include "algorithms/plugins/DelayRows.h"

constexpr u32 kPlainRows = 37;
constexpr u32 kPlainStandardView = 16;
constexpr u32 kPlainVoiceView = 40;

// Voice v starts at row 9 + 6v.
inline constexpr const char* kPlainVoices[4] = {"LF1", "RF1", "LS1", "RS1"};

constexpr plugin_rows::TABLE<kPlainRows> PlainPentaTable() {
  using namespace delay_rows;
  auto t = Placeholders<kPlainRows>();
  SetRows(t, {0, 1, 5}, CreateMasterParameter, {0, 100, 100}, 0x0, NO_MASTER, {0});
  SetRows(t, {2}, CreateEarlyDiffus, {0, 255, 0}, 0x0, NO_MASTER, {0});
  SetRows(t, {3}, CreateSimpleFilter, {0, 98, 98}, 0x8, NO_MASTER, {0});
  SetRows(t, {4}, CreateSimpleHipassFilter, {0, 98, 0}, 0x8, NO_MASTER, {0});
  SetRows(t, {6, 7}, CreateSimpleMagnitude, {0, 47, 35}, 0x20000, NO_MASTER, {4, 5});
  SetRows(t, {8}, CreateSimpleMix, {0, 100, 100}, 0x0, NO_MASTER, {0});
  for (u32 v = 0; v < 4; ++v) {
    VoiceRows(t, 9 + 6 * v, v, kPlainVoices[v], v % 2 == 0, v < 2, 0x10010, {4000, 5, CreateFancyFiveChannelXPan});
  }
  SetRows(t, {34}, CreateFancyDelayInfinite, {0, 1, 0}, 0x40000000, NO_MASTER, {0});
  SetRows(t, {35}, CreateDiffusScale, {32, 32, 32}, 0x0, NO_MASTER, {0});
  SetRows(t, {36}, CreateFeedbackDiffusScale, {20, 20, 20}, 0x0, NO_MASTER, {0});
  NameRows(t, std::array<ROW_NAME, 9>{
                  ROW_NAME("LvlMST", "Voice Lvl Mst"), ROW_NAME("FbkMST"), ROW_NAME("Diffus", "Diffusion"),
                  ROW_NAME("FBRoll", "Feedback Rolloff"), ROW_NAME("FBHipass", "Feedback Hipass"),
                  ROW_NAME("DelMST", "Voice Delay Mst"), ROW_NAME("InLvl", "Input Level"),
                  ROW_NAME("CtrIn", "Ctr In Level"), ROW_NAME("Mix", "Wet/Dry Mix")});
  NameRow(t, 34, {"Hold"}, {"Infinite Hold"});
  return t;
}

// The four-channel member: row 7 (CtrIn) a placeholder; its X rows keep the five-channel
// class.
constexpr plugin_rows::TABLE<kPlainRows> PlainTetraTable() {
  auto t = PlainPentaTable();
  t[7] = plugin_rows::Placeholder();
  return t;
}

// The standard view; the four-channel member has row 33 at position 13 in place of row 7.
constexpr std::array<u32, kPlainStandardView> PlainStandardView(bool fourChannel) {
  return {0, 1, 5, 2, 3, 4, 33, 34, 33, 33, 33, 33, 33, fourChannel ? 33u : 7u, 6, 8};
}

// The voice view: LF1, RF1, LS1, RS1, each with the placeholder row 33 at position 4.
constexpr std::array<u32, kPlainVoiceView> PlainVoiceView() {
  std::array<u32, kPlainVoiceView> view{};
  for (u32 v = 0; v < 4; ++v) {
    const auto positions = delay_rows::VoicePositions(9 + 6 * v, 33, 5);
    for (u32 p = 0; p < 10; ++p) view[10 * v + p] = positions[p];
  }
  return view;
}
