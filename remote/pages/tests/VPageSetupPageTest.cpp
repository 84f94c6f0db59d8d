/*
 * A scripted partition gives the algorithm three standard parameter names, one of them empty, and
 * assigns soft rows 0 and 9 to algorithm parameters 0 and 2. The remaining slots are unassigned.
 * The setup page is built over a cVPage and a joystick display and then activated. The tests check
 * the grid's cell texts, arrow moves that skip parameter cells of unassigned slots, digit
 * selection with its status text, class cycling with keys 177 and 176, and parameter stepping.
 * They read back the CMD_SET_SOFT_ROW_SLOT commands the page queues.
 */
#include "platform/enums/Errval.h"
#include "remote/pages/cVPageSetupPage.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cVPage.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cJoystickElement.h"

namespace {

using Bytes = std::vector<u8>;

class VPageSetupPage : public PanelFixture {
 protected:
  VPageSetupPage() {
    SCRIPTED_PARTITION& partition = *database.Partition(0, 0);
    partition.algorithmId = 4;
    // The empty name at index 1 is the one parameter stepping must skip.
    partition.standardParameters = {"Size", "", "Decay"};
    partition.softRows[0] = {TARGET_ALGORITHM, 0, 0};
    partition.softRows[9] = {TARGET_ALGORITHM, 0, 2};
    MakeCurrent(0);
    page.Create();
    page.Activate();
  }
  void Key(u8 key, u8 state = KEY_PRESSED) { page.OnKey(KeyRecord(key, state), 0, 0); }
  u32 Cursor() { return page.Grid().Cursor(); }
  std::string CellText(u8 cell) const {
    auto text = screen.model.LastCommandFor(OBJECT_VPAGE_GRID, 1025, {cell, 0});
    return text && !text->empty() ? std::string(text->begin(), text->end() - 1) : "<none>";
  }

  // Members initialise in declaration order: the context holds pointers to the joystick display
  // and vpage declared above it, and the page is built from that context, so this order must be
  // kept.
  cJoystickDisplay joystick{&screen, panel};
  cVPage vpage{panel, joystick};
  REMOTE_UI_CONTEXT context{&screen, &panel, &joystick, &panel, &vpage};
  cVPageSetupPage page{context, 3};
};

TEST_F(VPageSetupPage, GridShowsTheAssignments) {
  EXPECT_TRUE(screen.model.Object(OBJECT_VPAGE_GRID)->shown);
  EXPECT_EQ(CellText(0), "Algorithm");
  EXPECT_EQ(CellText(1), "Size");
  // Cell 4 is slot 1's class cell; each grid row of four cells holds two slots, each with a class
  // cell and a parameter cell.
  EXPECT_EQ(CellText(4), "None");  // slot 1
  EXPECT_EQ(CellText(ClassCellOf(9)), "Algorithm");
  EXPECT_EQ(CellText(ClassCellOf(9) + 1), "Decay");
  EXPECT_TRUE(vpage.IsDrawn());
  page.Deactivate();
  EXPECT_FALSE(vpage.IsDrawn());
  EXPECT_FALSE(screen.model.Object(OBJECT_VPAGE_GRID)->shown);
}

TEST_F(VPageSetupPage, ArrowsSkipTheParameterCellsOfUnassignedSlots) {
  // From the cell, an arrow and where it leads (cell 1 is slot 0's parameter, assigned).
  const struct {
    u32 from;
    u8 key;
    u32 to;
  } moves[] = {
      {0, KEY_RIGHT, 1},   {1, KEY_RIGHT, 2},  {2, KEY_RIGHT, 2},  {3, KEY_RIGHT, 3},
      {4, KEY_RIGHT, 6},   {6, KEY_LEFT, 4},   {0, KEY_LEFT, 0},   {0, KEY_DOWN, 4},
      {1, KEY_DOWN, 4},    {4, KEY_UP, 0},     {5 * 4 - 4, KEY_DOWN, 16}, {8, KEY_UP, 4},
  };
  for (const auto& move : moves) {
    // Each move starts from its own cursor cell, written into the machine record, so the moves do
    // not depend on one another.
    panel.CurrentMachineRecord()->vpageCell = static_cast<u8>(move.from);
    Key(move.key);
    EXPECT_EQ(Cursor(), move.to) << move.from << " key " << int(move.key);
  }
  // With no cursor, an arrow leaves the grid without one.
  panel.CurrentMachineRecord()->vpageCell = static_cast<u8>(VPAGE_GRID_NO_CURSOR);
  Key(KEY_DOWN);
  EXPECT_EQ(Cursor(), VPAGE_GRID_NO_CURSOR);
}

TEST_F(VPageSetupPage, DigitsNameTheSlotAndSelectIt) {
  // Digit n selects slot n-1 and digit 0 selects slot 9. An assigned slot puts the cursor on its
  // parameter cell and names the parameter; an unassigned slot puts the cursor on its class cell.
  Key(KEY_DIGIT_1);
  EXPECT_EQ(LastStatusText(), "Fader 1 Parameter: Size");
  EXPECT_EQ(Cursor(), 1u);
  Key(KEY_DIGIT_1 + 2);
  EXPECT_EQ(LastStatusText(), "Program Fader 3");
  EXPECT_EQ(Cursor(), ClassCellOf(2));
  Key(KEY_DIGIT_0);
  EXPECT_EQ(LastStatusText(), "Joystick Y Parameter: Decay");
  Key(KEY_DIGIT_9);
  EXPECT_EQ(LastStatusText(), "Program Joystick X Axis");
}

TEST_F(VPageSetupPage, ClassesCycleAndARefusedInputMovesOn) {
  const struct {
    u32 from;
    bool forward;
    bool algorithmParameters;
    u32 to;
  } cycle[] = {
      {TARGET_INPUT_SHELL, true, true, TARGET_OUTPUT_SHELL},
      {TARGET_OUTPUT_SHELL, true, true, SOFT_ROW_EMPTY_OWNER},
      {SOFT_ROW_EMPTY_OWNER, true, true, TARGET_ALGORITHM},
      {SOFT_ROW_EMPTY_OWNER, true, false, TARGET_INPUT_SHELL},
      {TARGET_ALGORITHM, true, true, TARGET_INPUT_SHELL},
      {TARGET_INPUT_SHELL, false, true, TARGET_ALGORITHM},
      {TARGET_INPUT_SHELL, false, false, SOFT_ROW_EMPTY_OWNER},
      {TARGET_ALGORITHM, false, true, SOFT_ROW_EMPTY_OWNER},
      {SOFT_ROW_EMPTY_OWNER, false, true, TARGET_OUTPUT_SHELL},
      {TARGET_OUTPUT_SHELL, false, true, TARGET_INPUT_SHELL},
  };
  SCRIPTED_PARTITION& partition = *database.Partition(0, 0);
  for (const auto& row : cycle) {
    commands.clear();
    // Without algorithm parameters the cycle skips the algorithm class, going from empty to input
    // forward and from input to empty backward.
    partition.standardParameters = row.algorithmParameters ? std::vector<std::string>{"Size"}
                                                            : std::vector<std::string>{};
    partition.softRows[3] = {row.from, 0, 0};
    panel.CurrentMachineRecord()->vpageCell = static_cast<u8>(ClassCellOf(3));
    // Key 177 steps the class forward and 176 steps it back; slot 3 is carried in the command's
    // bank field.
    Key(row.forward ? 177 : 176);
    const auto sets = Commands(CMD_SET_SOFT_ROW_SLOT);
    ASSERT_EQ(sets.size(), 1u) << row.from;
    EXPECT_EQ(sets[0].program, row.to) << row.from << (row.forward ? " forward" : " back");
    EXPECT_EQ(sets[0].bank, 3u);
  }
  // A refused Input is sent once more as the next class.
  commands.clear();
  partition.softRows[3] = {TARGET_ALGORITHM, 0, 0};
  // The refusal answer stays set, and the page sends output after the refused input, two commands
  // in total.
  answers[CMD_SET_SOFT_ROW_SLOT] = ERRVAL_NOT_FOUND;
  Key(177);
  const auto sets = Commands(CMD_SET_SOFT_ROW_SLOT);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].program, u32{TARGET_INPUT_SHELL});
  EXPECT_EQ(sets[1].program, u32{TARGET_OUTPUT_SHELL});
}

TEST_F(VPageSetupPage, ParametersStepOverEmptyNames) {
  panel.CurrentMachineRecord()->vpageCell = 1;  // slot 0's parameter: "Size"
  // The parameter steps from index 0 past the empty name to index 2, and the status shows "Decay".
  Key(177);
  auto sets = Commands(CMD_SET_SOFT_ROW_SLOT);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].parameterIndex, 2u);  // the unnamed parameter 1 is skipped
  EXPECT_EQ(LastStatusText(), "Decay");
  // A class without parameters steps nowhere.
  commands.clear();
  // Once slot 0 holds an input class, whose parameters the page does not step, the key sends
  // nothing.
  database.Partition(0, 0)->softRows[0] = {TARGET_INPUT_SHELL, 0, 0};
  Key(177);
  EXPECT_TRUE(Commands(CMD_SET_SOFT_ROW_SLOT).empty());
}

}  // namespace
