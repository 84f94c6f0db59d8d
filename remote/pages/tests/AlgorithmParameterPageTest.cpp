/*
 * Tests the algorithm parameter page on a scripted partition: the list of names and values in rows
 * of eight, capped at 80 parameters, the header texts, fader strips in coarse and fine adjust, the
 * tick's limit on cells redrawn per call, step keys, reset to default on a fine-key touch release,
 * and moving the current row with arrows or digits. Load scripts the parameters and then builds
 * and activates the page, and the helpers read back the last texts the remote was sent.
 */
#include "remote/pages/cAlgorithmParameterPage.h"
#include "remote/pages/tests/EditPageFixture.h"

namespace {


// Each test builds the page through Load or by hand, then reads results from the screen model, the
// sent commands and the panel's machine record.
class AlgorithmParameterPage : public EditPageFixture {
 protected:
  // `count` parameters named "P0", "P1", ... (the names listed in `empty` left out).
  void Load(u32 count, std::set<u32> empty = {}) {
    // The first partition of unit 0, which is the machine MakeCurrent(0) selects.
    SCRIPTED_PARTITION& partition = *database.Partition(0, 0);
    partition.algorithmId = 4;
    partition.algorithmName = "Sheet";
    partition.algorithmVersion = 3;
    partition.standardParameters.clear();
    for (u32 k = 0; k < count; ++k) {
      // An index listed in `empty` gets an empty name, both in the partition list and in the
      // parameter table.
      const std::string name = empty.count(k) ? "" : "P" + std::to_string(k);
      partition.standardParameters.push_back(name);
      Parameter(TARGET_ALGORITHM, k).name = name;
    }
    // The page is created and activated only after the scripting, so it reads the scripted
    // partition on activation.
    FreshRemote();
    MakeCurrent(0);
    joystick.Create();
    page.Create();
    page.Activate();
  }

  std::string Cell(u8 cell, u8 draw = 0) const {
    auto text = screen.model.LastCommandFor(OBJECT_PARAMETER_LIST, 1026, {cell, draw});
    return text && !text->empty() ? std::string(text->begin(), text->end() - 1) : "<none>";
  }
  std::string FaderLabel(u8 fader) const { return Label(1029, fader); }
  std::string FaderValue(u8 fader) const { return Label(1030, fader); }
  std::string Label(u16 command, u8 fader) const {
    auto text = screen.model.LastCommandFor(0, command, {fader, 1});
    return text && !text->empty() ? std::string(text->begin(), text->end() - 1) : "<none>";
  }
  // Returns what the page returns, so a test can see whether the fader was handled.
  int Fader(u8 fader, u8 position) { return page.OnFader(FaderRecord(fader, position)); }
  // The standard parameter the current machine has selected.
  u32 Selected() { return panel.CurrentMachineRecord()->standardParameter; }

  cAlgorithmParameterPage page{context, 0};
};

TEST_F(AlgorithmParameterPage, ShowsTheParametersInRowsOfEight) {
  Load(17);
  // Each row of eight takes sixteen cells, eight names then eight values, so P16 begins the third
  // row at cell 32 and its value is at cell 40.
  EXPECT_EQ(Cell(0), "P0");
  EXPECT_EQ(Cell(8), "0");  // its value text
  EXPECT_EQ(Cell(32), "P16");
  EXPECT_EQ(Cell(40), "0");
  EXPECT_EQ(TextOf(OBJECT_PARAMETER_LIST, 1032), "Sheet");
  // Both header texts read 3 here: the algorithm version, and the three rows that 17 parameters
  // need.
  EXPECT_EQ(TextOf(OBJECT_PARAMETER_LIST, 1033), "3");
  EXPECT_EQ(TextOf(OBJECT_PARAMETER_LIST, 1034), "3");
  EXPECT_EQ(page.List().CurrentRow(), 0u);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_PARAMETER_LIST, 1036), (Bytes{SCROLL_ARROW_DOWN, 0}));
  EXPECT_TRUE(screen.model.Object(OBJECT_PARAMETER_LIST)->shown);
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(AlgorithmParameterPage, AListOfEightHasNoArrowAndNinetyShowEighty) {
  Load(8);
  // A single row of eight draws no scroll arrow.
  EXPECT_EQ(screen.model.LastCommand(OBJECT_PARAMETER_LIST, 1036), (Bytes{0, 0}));
  page.Deactivate();
  Load(90);
  // Ninety parameters are cut to 80, ten rows, so the last value cell is 10 * 16 - 1 = 159.
  EXPECT_EQ(page.List().Count(), 80u);
  EXPECT_EQ(TextOf(OBJECT_PARAMETER_LIST, 1034), "10");
  EXPECT_EQ(Cell(159), "0");
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(AlgorithmParameterPage, NoAlgorithmShowsNoneLoaded) {
  MakeCurrent(0);
  joystick.Create();
  page.Create();
  page.Activate();
  EXPECT_EQ(TextOf(OBJECT_PARAMETER_LIST, 1032), "None Loaded");
  EXPECT_EQ(TextOf(OBJECT_PARAMETER_LIST, 1033), "N/A");
  EXPECT_EQ(TextOf(OBJECT_PARAMETER_LIST, 1034), "N/A");
  EXPECT_EQ(page.List().CurrentRow(), NO_PARAMETER_ROW);
  commands.clear();
  // With no row there is no strip: the fader is not handled and no value is set.
  EXPECT_EQ(Fader(0, 200), 0);
  EXPECT_TRUE(Sets().empty());
}

TEST_F(AlgorithmParameterPage, FadersSetValuesCoarselyOrFinely) {
  const struct {
    s16 minimum, maximum, current;
    u8 position;
    std::vector<s16> sent;
  } coarse[] = {
      {-20, 20, 0, 255, {20}}, {-20, 20, 0, 0, {-20}}, {0, 13, 0, 255, {12}}, {0, 100, 50, 128, {}},
  };
  // Full travel sends the maximum or minimum, and a position that lands on the current value sends
  // nothing.
  for (const auto& row : coarse) {
    Parameter(TARGET_ALGORITHM, 2) = {"P2", row.minimum, row.maximum, row.current};
    Load(9);
    commands.clear();
    Fader(2, row.position);
    EXPECT_EQ(Sets(), row.sent) << row.minimum << ".." << row.maximum << " at " << int(row.position);
    page.Deactivate();
  }

  Parameter(TARGET_ALGORITHM, 1) = {"P1", 0, 60, 50};
  Load(9);
  // Fine adjust turns on at the key's release and moves the fader to the middle, 127.
  Key(page, KEY_FINE_ADJUST, KEY_RELEASED);
  EXPECT_EQ(LastStatusText(), "Fader Fine Adjust Enabled");
  EXPECT_EQ(Level(1, 0), (Bytes{127, 0}));
  commands.clear();
  Fader(1, 127);  // keeps the held value: nothing sent
  Fader(1, 255);  // + 16, held at the maximum
  // Fine offsets count from the value held when fine adjust began: 50 + 16 clamps to 60, and 50 -
  // 15 gives 35.
  Fader(1, 0);    // - 15
  EXPECT_EQ(Sets(), (std::vector<s16>{60, 35}));

  commands.clear();
  // Only strips 0..7 exist; fader 8 and 255 send nothing.
  Fader(8, 255);
  Fader(255, 255);
  EXPECT_TRUE(Sets().empty());
}

TEST_F(AlgorithmParameterPage, TheTickDrawsAtMostFourChangesAndKeepsAFaderUnderTheHand) {
  for (u32 k = 0; k < 10; ++k) Parameter(TARGET_ALGORITHM, k).value = 1;
  Load(10);
  for (u32 k = 0; k < 10; ++k) CoreWrites(k, static_cast<s16>(50 + k));
  // Ten changed values are drawn four per tick: 4, 4, 2, then nothing left.
  const size_t drawn[] = {4, 4, 2, 0};
  for (size_t expected : drawn) {
    screen.ClearRecords();
    page.OnTick();
    EXPECT_EQ(Sent(OBJECT_PARAMETER_LIST, 1026), expected);
  }
  EXPECT_EQ(Cell(8, 1), "50");

  // A change through fader 3's own record leaves the fader; a core change moves it.
  screen.ClearRecords();
  CoreWrites(3, 90, true);
  page.OnTick();
  EXPECT_EQ(FaderValue(3), "90");
  // The fader stays at the level of the value before the own change, 53 (50 + 3).
  EXPECT_EQ(Level(3), (Bytes{static_cast<u8>(255 * 53 / 100), 0}));
  CoreWrites(3, 20, false);
  page.OnTick();
  EXPECT_EQ(Level(3), (Bytes{static_cast<u8>(255 * 20 / 100), 0}));
  // A core change moves the fader and clears the record's own-move flag.
  EXPECT_EQ(panel.Record(3).ownMove, 0);
}

TEST_F(AlgorithmParameterPage, ARedrawRequestWithoutARowSendsNothing) {
  MakeCurrent(0);
  database.Partition(0, 0)->algorithmId = 4;
  database.Partition(0, 0)->standardParameters = {"A"};
  Parameter(TARGET_ALGORITHM, 0).name = "A";
  // Only one parameter exists, so row 5 does not, and the page has no current row.
  panel.CurrentMachineRecord()->faderRow = 5;  // no such row: no current row
  joystick.Create();
  page.Create();
  page.Activate();
  ASSERT_EQ(page.List().CurrentRow(), NO_PARAMETER_ROW);
  panel.SetRedrawNeeded();
  screen.ClearRecords();
  page.OnTick();
  EXPECT_EQ(Sent(0, 1034), 0u);
}

TEST_F(AlgorithmParameterPage, StepKeysMoveTheSelectedParameterByItsStep) {
  Parameter(TARGET_ALGORITHM, 0) = {"P0", 0, 100, 40, 5};
  Parameter(TARGET_ALGORITHM, 1) = {"P1", 0, 100, 40, 0};
  Load(2);
  commands.clear();
  Key(page, 177);
  Key(page, 176);
  // Key 177 sent 45 and key 176 sent 35 from the value of 40 with a step of 5; P1, whose step is
  // 0, sends nothing.
  EXPECT_EQ(Sets(), (std::vector<s16>{45, 35}));
  Key(page, KEY_RIGHT);
  EXPECT_EQ(Selected(), 1u);
  commands.clear();
  Key(page, 177);
  EXPECT_TRUE(Sets().empty());
}

TEST_F(AlgorithmParameterPage, FineKeyHeldOnATouchReleaseResetsOnlyParametersWithADefault) {
  Parameter(TARGET_ALGORITHM, 0) = {"P0", 0, 100, 40, 1, true, 25};
  Parameter(TARGET_ALGORITHM, 1) = {"P1", 0, 100, 40, 1, false, 25};
  Load(2);
  commands.clear();
  for (u8 fader : {0, 1}) {
    Key(page, KEY_FINE_ADJUST);
    Key(page, static_cast<u8>(KEY_FADER_TOUCH_FIRST + fader));
    Key(page, static_cast<u8>(KEY_FADER_TOUCH_FIRST + fader), KEY_RELEASED);
    Key(page, KEY_FINE_ADJUST, KEY_RELEASED);
  }
  // Only P0, the parameter with a default, is reset to 25; P1 is left alone.
  EXPECT_EQ(Sets(), (std::vector<s16>{25}));
  EXPECT_EQ(LastStatusText(), "Fader Fine Adjust Disabled");
}

TEST_F(AlgorithmParameterPage, ArrowsDrawTheStripAtTheTimerDigitsAtOnce) {
  Load(24);
  Key(page, KEY_DOWN);
  EXPECT_EQ(Selected(), 8u);
  EXPECT_EQ(page.List().CurrentRow(), 1u);
  EXPECT_NE(FaderLabel(0), "P8");
  // The down arrow changes the selection at once, but the strip labels change only when the strip
  // timer fires.
  page.OnTimer(TimerRecord(TIMER_PARAMETER_STRIP));
  EXPECT_EQ(FaderLabel(0), "P8");

  Key(page, KEY_DIGIT_1 + 2);  // row 3
  EXPECT_EQ(Selected(), 16u);
  EXPECT_EQ(FaderLabel(0), "P16");
  EXPECT_EQ(LastStatusText(), "Page 3: P16 long");
  Key(page, KEY_DIGIT_9);  // beyond the rows: ignored
  EXPECT_EQ(Selected(), 16u);
}

}  // namespace
