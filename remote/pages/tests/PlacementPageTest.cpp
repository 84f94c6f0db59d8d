/*
 * Tests of the placement page against a scripted database, screen model and command log: Load
 * fills machine 0's partition with a shell of channels, three parameters each, then builds the
 * remote, joystick and page and activates it. Each test drives the page through digit and arrow
 * keys, options events, timer records, ticks and fader records, then checks the drawn screen
 * commands, the machine record's channel and the commands sent to the core. The input and output
 * pages live in the fixture for the whole test, so a test that loads a page again deactivates it
 * first.
 */
#include "platform/enums/Errval.h"
#include "remote/pages/cPlacementPage.h"
#include "remote/pages/tests/EditPageFixture.h"

namespace {


class PlacementPage : public EditPageFixture {
 protected:
  // `channels` shell channels: level, X and Y each; `fixedY` makes every Y axis empty.
  void Load(cPlacementPage& page, u32 channels, bool output, bool fixedX = false,
            bool fixedY = false) {
    SCRIPTED_PARTITION& partition = *database.Partition(0, 0);
    partition.algorithmId = 4;
    (output ? partition.outputParameters : partition.inputParameters) = 3 * channels;
    const u32 owner = output ? TARGET_OUTPUT_SHELL : TARGET_INPUT_SHELL;
    for (u32 c = 0; c < channels; ++c) {
      // Channel c's level sits at 3c, its X at 3c+1 and its Y at 3c+2; channel 3's X is therefore
      // index 7, which the joystick test expects.
      Parameter(owner, 3 * c) = {"Ch" + std::to_string(c + 1), 0, 100, 50};
      // A fixed axis gets 0 as its upper bound; with both axes fixed the input page reports no
      // panners.
      Parameter(owner, 3 * c + 1) = {"X", 0, static_cast<s16>(fixedX ? 0 : 100), 100};
      Parameter(owner, 3 * c + 2) = {"Y", 0, static_cast<s16>(fixedY ? 0 : 100), 0};
    }
    // The remote and current machine are set up before the page is created, so the page's first
    // draw reads the partition just scripted.
    FreshRemote();
    MakeCurrent(0);
    joystick.Create();
    page.Create();
    page.Activate();
  }

  // Gives the first byte of the newest command 1028 on the placement object, or 255 when none has
  // been drawn.
  u8 Current() const {
    auto current = screen.model.LastCommand(OBJECT_INPUT_PLACEMENT, 1028);
    return current ? (*current)[0] : 255;
  }
  std::vector<SEEN_COMMAND> SoftRows() { return Commands(CMD_SET_SOFT_ROW_SLOT); }

  cPlacementPage input{context, 1, INPUT_PLACEMENT_PAGE};
  cPlacementPage output{context, 2, OUTPUT_PLACEMENT_PAGE};
};

TEST_F(PlacementPage, ChannelsAreDrawnWithTheirPositions) {
  Load(input, 2, false);
  EXPECT_TRUE(input.HasPanners());
  EXPECT_EQ(TextOf(OBJECT_HELP_1, 1026).substr(0, 19), "To Position Inputs:");
  // Two channels were loaded, and this command carries 2.
  EXPECT_EQ(screen.model.LastCommand(OBJECT_INPUT_PLACEMENT, 1031), (Bytes{2, 0}));
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_INPUT_PLACEMENT, 1027, {1, 0}), Text("Ch2"));
  // X 100 is drawn at 42, Y 0 at 0; a channel that does not exist stays at the centre.
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_INPUT_PLACEMENT, 1030, {0, 0}), (Bytes{42, 0}));
  EXPECT_FALSE(screen.model.LastCommandFor(OBJECT_INPUT_PLACEMENT, 1030, {2, 0}).has_value());
  EXPECT_EQ(Current(), 0);
  EXPECT_EQ(TextOf(OBJECT_JOYSTICK_DISPLAY, 1025), "Ch1");
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(PlacementPage, AnInputShellWithoutPannersIgnoresDigitsAndOffersNoJoystick) {
  Load(input, 3, false, true, true);
  EXPECT_FALSE(input.HasPanners());
  EXPECT_EQ(TextOf(OBJECT_HELP_1, 1026), "There are currently no input panners available");
  input.OnOptionsEvent(0, OPTIONS_ACTIVATED, 0, 0);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_SCREEN_OPTIONS_ROW, 1025, {0, 1}), Text(""));
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_SCREEN_OPTIONS_ROW, 1025, {1, 1}), Text("I/O TYPE"));
  // The second channel's digit leaves the input channel at 0 when the shell has no panners.
  Key(input, KEY_DIGIT_1 + 1);
  EXPECT_EQ(panel.CurrentMachineRecord()->inputChannel, 0);
  input.OnOptionsEvent(0, OPTIONS_CHOSEN, PLACEMENT_OPTION_JOYSTICK, 0);
  EXPECT_TRUE(SoftRows().empty());

  // The output page has no such rule: the same shell offers J-STICK and takes digits.
  Load(output, 3, true, true, true);
  output.OnOptionsEvent(0, OPTIONS_ACTIVATED, 0, 0);
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_SCREEN_OPTIONS_ROW, 1025, {0, 1}), Text("J-STICK"));
  Key(output, KEY_DIGIT_1 + 1);
  EXPECT_EQ(panel.CurrentMachineRecord()->outputChannel, 1);
}

TEST_F(PlacementPage, ArrowsFollowTheTwoRowsOfFour) {
  const struct {
    u32 channels;
    u8 from;
    u8 key;
    u8 to;
  } moves[] = {
      {5, 3, KEY_RIGHT, 0}, {5, 2, KEY_DOWN, 4}, {5, 4, KEY_RIGHT, 4}, {5, 4, KEY_LEFT, 4},
      {5, 0, KEY_LEFT, 3},  {5, 4, KEY_UP, 0},   {3, 0, KEY_UP, 0},    {3, 2, KEY_DOWN, 2},
      {3, 0, KEY_LEFT, 2},  {3, 2, KEY_RIGHT, 0}, {4, 1, KEY_DOWN, 3}, {4, 3, KEY_RIGHT, 0},
      {8, 7, KEY_RIGHT, 4}, {8, 4, KEY_LEFT, 7}, {8, 6, KEY_UP, 2},    {8, 1, KEY_DOWN, 5},
  };
  // Channels sit in rows of four: with 5 channels, from 3 RIGHT wraps to 0 and from 2 DOWN goes to
  // 4, the only channel in the second row; with 8, from 6 UP gives 2.
  for (const auto& move : moves) {
    Load(input, move.channels, false);
    Key(input, static_cast<u8>(KEY_DIGIT_1 + move.from));
    ASSERT_EQ(input.Placement().Current(), move.from);
    Key(input, move.key);
    EXPECT_EQ(input.Placement().Current(), move.to)
        << move.channels << " channels from " << int(move.from) << " key " << int(move.key);
    // Deactivating lets the next Load create and activate the page afresh.
    input.Deactivate();
  }
}

TEST_F(PlacementPage, ArrowsSelectForTheJoystickAtTheTimerDigitsAtOnce) {
  Load(input, 4, false);
  // An arrow moves only the page's selection; the machine record and joystick label follow when
  // TIMER_INPUT_CHANNEL fires, while a digit sets both at once.
  Key(input, KEY_RIGHT);
  EXPECT_EQ(input.Placement().Current(), 1);
  EXPECT_EQ(panel.CurrentMachineRecord()->inputChannel, 0);
  EXPECT_EQ(TextOf(OBJECT_JOYSTICK_DISPLAY, 1025), "Ch1");
  input.OnTimer(TimerRecord(TIMER_INPUT_CHANNEL));
  EXPECT_EQ(panel.CurrentMachineRecord()->inputChannel, 1);
  EXPECT_EQ(TextOf(OBJECT_JOYSTICK_DISPLAY, 1025), "Ch2");
  Key(input, KEY_DIGIT_1 + 3);
  EXPECT_EQ(panel.CurrentMachineRecord()->inputChannel, 3);
  EXPECT_EQ(TextOf(OBJECT_JOYSTICK_DISPLAY, 1025), "Ch4");
}

TEST_F(PlacementPage, JoystickOptionAssignsTheSelectedChannelsAxes) {
  Load(input, 3, false);
  // Digit 3 selects channel index 2, whose X and Y are parameters 7 and 8, assigned to soft rows 8
  // and 9.
  Key(input, KEY_DIGIT_1 + 2);
  input.OnOptionsEvent(0, OPTIONS_CHOSEN, PLACEMENT_OPTION_JOYSTICK, 0);
  auto rows = SoftRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].bank, 8u);
  EXPECT_EQ(rows[0].program, u32{TARGET_INPUT_SHELL});
  EXPECT_EQ(rows[0].parameterIndex, 7u);
  EXPECT_EQ(rows[1].bank, 9u);
  EXPECT_EQ(rows[1].parameterIndex, 8u);
  EXPECT_EQ(LastStatusText(), "Ch3 Assigned to Joystick");

  // Output shell with a fixed Y: class 5 and an empty Y slot.
  commands.clear();
  input.Deactivate();
  Load(output, 2, true, false, true);
  output.OnOptionsEvent(0, OPTIONS_CHOSEN, PLACEMENT_OPTION_JOYSTICK, 0);
  rows = SoftRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].program, u32{TARGET_OUTPUT_SHELL});
  // Channel 0's X is parameter 1; the fixed Y leaves the second row empty.
  EXPECT_EQ(rows[0].parameterIndex, 1u);
  EXPECT_EQ(rows[1].program, SOFT_ROW_EMPTY_OWNER);
  EXPECT_EQ(rows[1].parameterIndex, 0u);

  // A stored channel beyond the shell's channels assigns nothing.
  commands.clear();
  // Only two channels were loaded, so channel 5 has no axes.
  panel.CurrentMachineRecord()->outputChannel = 5;
  output.OnOptionsEvent(0, OPTIONS_CHOSEN, PLACEMENT_OPTION_JOYSTICK, 0);
  EXPECT_TRUE(SoftRows().empty());
}

TEST_F(PlacementPage, IoTypeDuringAutomationShowsTheMessageAndKeepsTheSetting) {
  Load(input, 1, false);
  answers[CMD_SET_GLOBAL_IO] = ERRVAL_AUTOMATION_ACTIVE;
  input.OnOptionsEvent(0, OPTIONS_CHOSEN, PLACEMENT_OPTION_IO_TYPE, 0);
  EXPECT_TRUE(BoxShown());
  EXPECT_EQ(BoxText().substr(0, 50), "Cannot Change I/O Type While Automation is Running");
  // The refused command leaves the scripted partition's setting false.
  EXPECT_FALSE(database.Partition(0, 0)->globalIO);

  answers[CMD_SET_GLOBAL_IO] = 0;
  input.OnOptionsEvent(0, OPTIONS_CHOSEN, PLACEMENT_OPTION_IO_TYPE, 0);
  EXPECT_EQ(LastStatusText(), "I/O: Ignore Program Setting");
  // The status text follows the setting before the option, so flipping it reverses the message.
  database.Partition(0, 0)->globalIO = true;
  input.OnOptionsEvent(0, OPTIONS_CHOSEN, PLACEMENT_OPTION_IO_TYPE, 0);
  EXPECT_EQ(LastStatusText(), "I/O: Use Program Setting");
}

TEST_F(PlacementPage, TheTickShowsOneChannelATickAndARedrawRepositionsEveryFader) {
  Load(input, 3, false);
  // Index 0 is channel 1's level and 3 is channel 2's level; 80 of 100 is drawn as 204 of 255.
  CoreWrites(0, 80);
  CoreWrites(3, 70);
  CoreWrites(7, 50);  // channel 2's X
  screen.ClearRecords();
  // Each tick draws one channel in turn, so three ticks reach channel 2.
  input.OnTick();
  EXPECT_EQ(Sent(0, 1034), 1u);
  EXPECT_EQ(Level(0), (Bytes{static_cast<u8>(255.0 / 100 * 80), 0}));
  screen.ClearRecords();
  input.OnTick();
  EXPECT_EQ(Level(1), (Bytes{static_cast<u8>(255.0 / 100 * 70), 0}));
  screen.ClearRecords();
  input.OnTick();
  // X 50 is half the range and is drawn at 21, half of the 42 used for X 100.
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_INPUT_PLACEMENT, 1030, {2, 1}), (Bytes{21, 0}));
  EXPECT_EQ(Sent(0, 1034), 0u);

  // With a redraw pending, a single tick repositions all three faders.
  panel.SetRedrawNeeded();
  screen.ClearRecords();
  input.OnTick();
  EXPECT_EQ(Sent(0, 1034), 3u);

  // Faders beyond the channels and fader numbers 8 and above are ignored.
  commands.clear();
  // Fader 3 lies past channels 0 to 2; fader 1 at 255 is sent as the top of the range, 100.
  EXPECT_EQ(input.OnFader(FaderRecord(3, 200)), 0u);
  EXPECT_EQ(input.OnFader(FaderRecord(8, 200)), 0u);
  EXPECT_EQ(input.OnFader(FaderRecord(1, 255)), 1u);
  EXPECT_EQ(Sets(), (std::vector<s16>{100}));
}

}  // namespace
