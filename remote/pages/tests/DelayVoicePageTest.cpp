#include "remote/pages/cDelayVoicePage.h"
#include "remote/pages/tests/EditPageFixture.h"

namespace {

class DelayVoicePage : public EditPageFixture {
 protected:
  // `voices` voices of ten parameters; the first parameter of voice v is named names[v].
  void Load(std::vector<std::string> names, u32 voices = 0) {
    if (voices == 0) voices = static_cast<u32>(names.size());
    SCRIPTED_PARTITION& p = *database.Partition(0, 0);
    p.algorithmId = 263;
    p.voiceParameters = 10 * voices;
    for (u32 v = 0; v < voices; ++v) {
      for (u32 k = 0; k < 10; ++k) {
        SCRIPT_PARAMETER& parameter = Parameter(TARGET_ALGORITHM, 10 * v + k);
        parameter.name = k == 0 && v < names.size() ? names[v] : "V" + std::to_string(k);
      }
    }
    FreshRemote();
    MakeCurrent(0);
    joystick.Create();
    page.Create();
    page.Activate();
  }

  std::string Cell(u8 cell) const {
    for (u8 draw : {1, 0}) {
      auto text = screen.model.LastCommandFor(OBJECT_DELAY_VOICES, 1027, {cell, draw});
      if (text && !text->empty()) return std::string(text->begin(), text->end() - 1);
    }
    return "<none>";
  }
  std::optional<Bytes> PerVoice(u16 command, u8 voice) const {
    if (command == 1036) return screen.model.LastCommandFor(OBJECT_DELAY_VOICES, command, {voice, 1, 0, 0});
    return screen.model.LastCommandFor(OBJECT_DELAY_VOICES, command, {voice, 1});
  }
  u32 Selected() { return panel.CurrentMachineRecord()->voiceParameter; }

  cDelayVoicePage page{context, 0};
};

TEST_F(DelayVoicePage, VoicesShowTheirNamesAndPlacements) {
  Load({"LF1", "RF1", "LS1", "RS1", "C1"});
  const struct {
    u8 voice;
    const char* name;
    u16 code;
    u32 mirror;
  } rows[] = {{0, "LF1", 12, 0xFFFFFF}, {1, "RF1", 10, 0}, {2, "LS1", 4, 0xFFFFFF},
              {3, "RS1", 2, 0},         {4, "C1", 2, 0}};
  for (const auto& row : rows) {
    EXPECT_EQ(Cell(static_cast<u8>(6 * row.voice)), std::to_string(row.voice + 1)) << row.name;
    EXPECT_EQ(Cell(static_cast<u8>(6 * row.voice + 1)), row.name);
    // Codes and words equal to their reset values (code 1 never, word 0) are not sent.
    EXPECT_EQ(PerVoice(1035, row.voice), (Bytes{static_cast<u8>(row.code), 0})) << row.name;
    const auto mirror = PerVoice(1036, row.voice);
    if (row.mirror == 0) {
      EXPECT_FALSE(mirror.has_value()) << row.name;
    } else {
      EXPECT_EQ(mirror, (Bytes{0xFF, 0xFF, 0xFF, 0})) << row.name;
    }
  }
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(DelayVoicePage, MarkersDivideByTheRangeAndAnEmptyRangeGivesZero) {
  EXPECT_EQ(VoicePlacementMarker(100, 0, 231), 100);
  EXPECT_EQ(VoicePlacementMarker(231, 0, 231), 231);
  EXPECT_EQ(VoicePlacementMarker(50, 0, 462), 25);
  EXPECT_EQ(VoicePlacementMarker(10, 10, 10), 0);
  EXPECT_EQ(VoicePlacement("LS").code, 4);
  EXPECT_EQ(VoicePlacement("").code, 2);
}

// The entry stays pending until the strip timer expires: a third digit reads on from the
// two-digit voice (1, 2, 3 is voice 123, which does not exist), not as a new first digit.
TEST_F(DelayVoicePage, TwoDigitsInARowNameATwoDigitVoice) {
  Load({}, 12);
  Key(page, KEY_DIGIT_1);
  Key(page, KEY_DIGIT_1 + 1);
  EXPECT_EQ(Selected(), 110u);  // voice 12, column 0
  EXPECT_EQ(page.List().CurrentVoice(), 11u);
  Key(page, KEY_DIGIT_1 + 2);
  EXPECT_EQ(Selected(), 110u);

  page.OnTimer(TimerRecord(TIMER_VOICE_STRIP));
  Key(page, KEY_DIGIT_1 + 1);
  EXPECT_EQ(Selected(), 10u);  // voice 2
  page.OnTimer(TimerRecord(TIMER_VOICE_STRIP));
  Key(page, KEY_DIGIT_1 + 1);  // 2, then 3: voice 23 does not exist
  Key(page, KEY_DIGIT_1 + 2);
  EXPECT_EQ(Selected(), 10u);
}

// No timer runs after a digit that selects nothing, so it leaves no entry pending: the next
// digit is a first digit again.
TEST_F(DelayVoicePage, AFirstDigitPastTheLastVoiceLeavesNoEntryPending) {
  Load({}, 4);
  Key(page, KEY_DIGIT_1 + 8);
  EXPECT_EQ(Selected(), 0u);
  Key(page, KEY_DIGIT_1 + 2);
  EXPECT_EQ(Selected(), 20u);  // voice 3
}

TEST_F(DelayVoicePage, ArrowsCycleColumnsZeroToThreeAndStepVoices) {
  Load({}, 4);
  Key(page, KEY_RIGHT);
  Key(page, KEY_RIGHT);
  Key(page, KEY_RIGHT);
  EXPECT_EQ(Selected(), 3u);
  Key(page, KEY_RIGHT);
  EXPECT_EQ(Selected(), 0u);
  Key(page, KEY_LEFT);
  EXPECT_EQ(Selected(), 3u);
  Key(page, KEY_UP);
  EXPECT_EQ(Selected(), 33u);  // the same column of the last voice
  Key(page, KEY_DOWN);
  EXPECT_EQ(Selected(), 3u);
  Key(page, KEY_DOWN);
  EXPECT_EQ(Selected(), 13u);
}

TEST_F(DelayVoicePage, TheSixthFaderAdjustsParameterFiveWithoutSelectingIt) {
  for (u32 k = 0; k < 10; ++k) Parameter(TARGET_ALGORITHM, k) = {"V", 0, 100, 0};
  Load({"LF1"});
  page.OnTimer(TimerRecord(TIMER_VOICE_STRIP));
  ASSERT_EQ(page.List().CurrentVoice(), 0u);
  Key(page, KEY_FADER_TOUCH_FIRST + 5);
  Key(page, KEY_FINE_ADJUST);
  Key(page, KEY_FADER_TOUCH_FIRST + 5, KEY_RELEASED);
  Key(page, KEY_FINE_ADJUST, KEY_RELEASED);
  EXPECT_EQ(Selected(), 0u);
  commands.clear();
  page.OnFader(FaderRecord(5, 255));
  ASSERT_EQ(Commands(CMD_SET_PARAMETER_VALUE).size(), 1u);
  EXPECT_EQ(Commands(CMD_SET_PARAMETER_VALUE)[0].parameterIndex, 5u);
  // The soft key of column 6 is taken and does nothing; the others are not.
  EXPECT_EQ(page.OnSoftButton(0, 6), 1u);
  EXPECT_EQ(page.OnSoftButton(0, 5), 0u);
}

TEST_F(DelayVoicePage, WithoutACurrentVoiceFadersAndRedrawsSendNothing) {
  panel.CurrentMachineRecord();
  Load({"LF1"});
  page.Deactivate();
  panel.CurrentMachineRecord()->voiceRow = 7;  // beyond the voices: none
  page.Activate();
  ASSERT_EQ(page.List().CurrentVoice(), NO_VOICE);
  commands.clear();
  EXPECT_EQ(page.OnFader(FaderRecord(2, 200)), 0u);
  EXPECT_TRUE(Commands(CMD_SET_PARAMETER_VALUE).empty());
  panel.SetRedrawNeeded();
  screen.ClearRecords();
  page.OnTick();
  EXPECT_EQ(Sent(0, 1034), 0u);
}

}  // namespace
