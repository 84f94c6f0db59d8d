/*
 * Tests the algorithm select page: which sub-page (standard or voice parameters) an algorithm gets
 * and how the Edit key and the tab menu switch it, the menu of algorithms that can run and the
 * load it sends, the V-Page menus that name the soft-row slots and assign the selected parameter,
 * the mix-type option during automation, and how signals refill open menus or choose sub-pages
 * while the page is inactive. Runs scripts a partition's algorithm and parameters, Start builds
 * and activates the page, and Option and Digit open a menu and choose from it.
 */
#include "platform/enums/Errval.h"
#include "remote/pages/cAlgorithmSelectPage.h"
#include "remote/pages/tests/EditPageFixture.h"

namespace {

class AlgorithmSelectPage : public EditPageFixture {
 protected:
  AlgorithmSelectPage() {
    // "Big" is not listed in the algorithm menu below, which shows only Sheet, Echo and Room.
    database.algorithms = {{262, "Sheet"}, {263, "Echo"}, {300, "Big", PARTITION_TYPE_STEREO, false},
                           {265, "Room"}};
  }

  // Machine `machine` (partition of unit 0) runs `id` with standard and voice parameters.
  void Runs(u32 partition, s32 id, u32 standard = 3, u32 voices = 0) {
    SCRIPTED_PARTITION& p = *database.Partition(0, partition);
    p.algorithmId = id;
    p.standardParameters.clear();
    for (u32 k = 0; k < standard; ++k) {
      p.standardParameters.push_back("S" + std::to_string(k));
      Parameter(TARGET_ALGORITHM, k).name = "S" + std::to_string(k);
    }
    p.voiceParameters = voices;
    // Voice parameter names follow the standard ones in the parameter table.
    for (u32 k = 0; k < voices; ++k) Parameter(TARGET_ALGORITHM, standard + k).name = "LF" + std::to_string(k);
  }

  void Start(s32 machine = 0) {
    FreshRemote();
    if (machine >= 0) MakeCurrent(machine);
    joystick.Create();
    page.Create();
    // The page receives a link-state signal with value 1 before activation.
    page.OnSignal(cAsyncValueMsg(ASYNC_LINK_STATE, nullptr, 1));
    page.Activate();
  }

  // The item texts of the popup list as the remote holds them.
  std::string Item(u8 row) const {
    auto text = screen.model.LastCommandFor(OBJECT_POPUP_LIST, 1025, {row, 0});
    return text && !text->empty() ? std::string(text->begin(), text->end() - 1) : "<none>";
  }
  void Option(u32 index) { page.OnOptionsEvent(0, OPTIONS_CHOSEN, index, 0); }
  // Digit n picks the nth item, which is row n - 1: with "None Selected" at row 0, Digit(4) loads
  // Room.
  void Digit(u8 digit) { panel.PopupList().OnMenuKey(KeyRecord(KEY_DIGIT_0 + digit, KEY_PRESSED)); }
  bool Shown(u8 id) const { return screen.model.Object(id).has_value() && screen.model.Object(id)->shown; }

  cAlgorithmSelectPage page{context, 0};
};

TEST_F(AlgorithmSelectPage, TheSubPageFollowsTheAlgorithm) {
  // 263 and 520 get the voice page; 262, 265 and -1 (no algorithm) get the standard page.
  EXPECT_EQ(SubPageOfAlgorithm(263), SUB_PAGE_VOICES);
  EXPECT_EQ(SubPageOfAlgorithm(520), SUB_PAGE_VOICES);
  EXPECT_EQ(SubPageOfAlgorithm(262), SUB_PAGE_STANDARD);
  EXPECT_EQ(SubPageOfAlgorithm(265), SUB_PAGE_STANDARD);
  EXPECT_EQ(SubPageOfAlgorithm(-1), SUB_PAGE_STANDARD);

  Runs(0, 263, 0, 20);
  Start();
  EXPECT_EQ(page.SubPage(), SUB_PAGE_VOICES);
  EXPECT_TRUE(Shown(OBJECT_DELAY_VOICES));
  EXPECT_FALSE(Shown(OBJECT_PARAMETER_LIST));
  page.Deactivate();

  Runs(0, 262);
  Start();
  EXPECT_EQ(page.SubPage(), SUB_PAGE_STANDARD);
  EXPECT_TRUE(Shown(OBJECT_PARAMETER_LIST));
}

TEST_F(AlgorithmSelectPage, ASwitchIsRememberedForEveryMachineRunningTheAlgorithm) {
  Runs(0, 262, 3, 20);
  Runs(1, 262, 3, 20);
  Runs(2, 265, 3, 20);
  Start();
  // The algorithm has both standard and voice parameters, so the tab label carries a menu arrow.
  EXPECT_TRUE(page.TwoTypes());
  EXPECT_EQ(screen.model.LastCommandFor(0, 1025, {0, 1}), Text("ALG v"));
  // The Edit key toggles on release only.
  Key(page, KEY_EDIT, KEY_PRESSED);
  EXPECT_EQ(page.SubPage(), SUB_PAGE_STANDARD);
  Key(page, KEY_EDIT, KEY_RELEASED);
  EXPECT_EQ(page.SubPage(), SUB_PAGE_VOICES);
  // Machine 1 runs the same algorithm as machine 0 and takes the switch; machine 2 runs 265 and
  // keeps the standard page.
  EXPECT_EQ(panel.MachineRecord(0, 1)->algorithmSubPage, SUB_PAGE_VOICES);
  EXPECT_EQ(panel.MachineRecord(0, 2)->algorithmSubPage, SUB_PAGE_STANDARD);
  // Menu 4 from the tab's soft key.
  page.OnSoftButton(0, 0);
  EXPECT_EQ(screen.model.LastCommandFor(0, 1025, {0, 1}), Text("ALG ^"));
  EXPECT_EQ(Item(0), "1 - Standard Parameters");
  Digit(1);
  EXPECT_EQ(page.SubPage(), SUB_PAGE_STANDARD);
  EXPECT_EQ(screen.model.LastCommandFor(0, 1025, {0, 1}), Text("ALG v"));
}

TEST_F(AlgorithmSelectPage, TheEditKeyGoesToTheSubPageWithoutBothTypes) {
  Runs(0, 262, 3, 0);
  Start();
  EXPECT_FALSE(page.TwoTypes());
  EXPECT_EQ(screen.model.LastCommandFor(0, 1025, {0, 1}), Text("ALGORITHM"));
  Key(page, KEY_EDIT, KEY_RELEASED);
  EXPECT_EQ(page.SubPage(), SUB_PAGE_STANDARD);
}

TEST_F(AlgorithmSelectPage, WithoutAMachineTheStandardPageShowsAndNothingIsAssigned) {
  Runs(0, 263, 3, 20);
  Start(-1);
  EXPECT_EQ(page.SubPage(), SUB_PAGE_STANDARD);
  Option(1);
  // With no current machine the V-Page menu is empty and choosing from it assigns nothing.
  EXPECT_EQ(Item(0), "<none>");
  Digit(1);
  EXPECT_TRUE(Commands(CMD_SET_SOFT_ROW_SLOT).empty());
}

TEST_F(AlgorithmSelectPage, TheAlgorithmMenuListsWhatWillRunAndLoadsTheChoice) {
  Start();  // no algorithm
  Option(0);
  EXPECT_EQ(Item(0), "     None Selected");
  EXPECT_EQ(Item(1), "1 - Sheet");
  EXPECT_EQ(Item(2), "2 - Echo");
  EXPECT_EQ(Item(3), "3 - Room");
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1026), (Bytes{0, 0}));
  EXPECT_EQ(LastStatusText(), "Select Algorithm");
  Digit(1);
  // Digit(1) chooses "None Selected", which loads nothing.
  EXPECT_TRUE(Commands(CMD_LOAD_RAW_ALGORITHM).empty());
  Option(0);
  Digit(4);
  ASSERT_EQ(Commands(CMD_LOAD_RAW_ALGORITHM).size(), 1u);
  EXPECT_EQ(Commands(CMD_LOAD_RAW_ALGORITHM)[0].program, 265u);

  page.Deactivate();
  Runs(0, 263);
  Start();
  Option(0);
  // Once an algorithm runs, the "None Selected" row is gone and the cursor starts on the running
  // algorithm, Echo, at row 1.
  EXPECT_EQ(Item(0), "1 - Sheet");
  EXPECT_EQ(screen.model.LastCommand(OBJECT_POPUP_LIST, 1026), (Bytes{1, 0}));
}

// At link-up the page can open its menus before the first machine's selection has been
// handled: no machine, no type, nothing that will run. Once the machine is known the menu
// that shows lists what it runs and holds.
TEST_F(AlgorithmSelectPage, AMenuOpenedBeforeTheMachineIsKnownIsFilledAgainWhenItIs) {
  Start(-1);
  Option(0);
  EXPECT_EQ(Item(0), "     None Selected");
  EXPECT_EQ(Item(1), "<none>");
  EXPECT_FALSE(screen.model.LastCommand(OBJECT_POPUP_LIST, 1027).has_value());
  MakeCurrent(0);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  EXPECT_EQ(Item(0), "     None Selected");
  EXPECT_EQ(Item(1), "1 - Sheet");
  EXPECT_EQ(Item(3), "3 - Room");
  EXPECT_TRUE(screen.model.LastCommand(OBJECT_POPUP_LIST, 1027).has_value()) << "redrawn";
  Digit(2);
  ASSERT_EQ(Commands(CMD_LOAD_RAW_ALGORITHM).size(), 1u);
  EXPECT_EQ(Commands(CMD_LOAD_RAW_ALGORITHM)[0].program, 262u);

  // The V-Page menu likewise, when the machine's algorithm arrives while it shows.
  page.Deactivate();
  Start();
  Option(1);
  EXPECT_EQ(Item(0), "<none>");
  Runs(0, 262, 3);
  // A load signal while the V-Page menu shows refills it from the new algorithm.
  page.OnSignal(cAsyncProgramChangeMsg(nullptr, 0, 0, PROGRAM_CHANGE_LOAD, false, true, false));
  EXPECT_EQ(Item(0), "1 -  Available");
}

TEST_F(AlgorithmSelectPage, VPageMenusNameTheSlotsAndAssignTheSelectedParameter) {
  Runs(0, 262, 3);
  SCRIPTED_PARTITION& p = *database.Partition(0, 0);
  p.softRows.fill({SOFT_ROW_EMPTY_OWNER, 0, 0});
  p.softRows[1] = {TARGET_INPUT_SHELL, 0, 1};
  p.softRows[2] = {TARGET_OUTPUT_SHELL, 0, 2};
  p.softRows[3] = {TARGET_ALGORITHM, 0, 1};
  // Slot 4 still names the algorithm target, followed by an empty parameter name.
  p.softRows[4] = {TARGET_ALGORITHM, 0, 77};  // no such parameter: no name
  p.softRows[9] = {TARGET_ALGORITHM, 0, 2};
  Start();
  Option(1);
  EXPECT_EQ(Item(0), "1 -  Available");
  EXPECT_EQ(Item(1).substr(0, 7), "2 - IN:");
  EXPECT_EQ(Item(2).substr(0, 8), "3 - OUT:");
  EXPECT_EQ(Item(3), "4 - ALG: S1");
  EXPECT_EQ(Item(4), "5 - ALG: ");
  EXPECT_EQ(LastStatusText(), "Program V-Page");
  // Touching fader 3 chooses the third item: slot 2.
  Key(page, KEY_FADER_TOUCH_FIRST + 2);
  auto sets = Commands(CMD_SET_SOFT_ROW_SLOT);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].bank, 2u);
  // The slot is given the algorithm target and the selected standard parameter, 0.
  EXPECT_EQ(sets[0].program, u32{TARGET_ALGORITHM});
  EXPECT_EQ(sets[0].parameterIndex, 0u);

  Option(2);
  // The X/Y menu lists only slots 0 and 9, so Digit(2) chooses slot 9.
  EXPECT_EQ(Item(0), "1 (X) -  Available");
  EXPECT_EQ(Item(1), "2 (Y) - ALG: S2");
  commands.clear();
  Digit(2);
  sets = Commands(CMD_SET_SOFT_ROW_SLOT);
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].bank, 9u);
}

TEST_F(AlgorithmSelectPage, AParameterWhoseIdEndsIn255IsNotAssigned) {
  Runs(0, 262, 300);
  Start();
  // With 300 parameters an id can end in 255, and choosing a slot then sends nothing.
  panel.MachineRecord(0, 0)->standardParameter = 255;  // converts to 255
  Option(1);
  Digit(1);
  EXPECT_TRUE(Commands(CMD_SET_SOFT_ROW_SLOT).empty());
}

TEST_F(AlgorithmSelectPage, MixTypeDuringAutomationShowsTheMessageAndKeepsIt) {
  Runs(0, 262);
  Start();
  answers[CMD_SET_GLOBAL_MIX] = ERRVAL_AUTOMATION_ACTIVE;
  Option(3);
  EXPECT_TRUE(BoxShown());
  // The core refuses the mix change during automation, and a message box explains why.
  EXPECT_EQ(BoxText().substr(0, 50), "Cannot Change Mix Type While Automation is Running");
  answers[CMD_SET_GLOBAL_MIX] = 0;
  Option(3);
  EXPECT_EQ(LastStatusText(), "Mix: Ignore Program Setting");
  database.Partition(0, 0)->globalMix = true;
  Option(3);
  // The status text follows the partition's globalMix flag.
  EXPECT_EQ(LastStatusText(), "Mix: Use Program Setting");
}

TEST_F(AlgorithmSelectPage, SignalsWhileInactiveChooseSubPagesWithoutReachingThem) {
  Runs(0, 263, 0, 20);
  FreshRemote();
  MakeCurrent(0);
  joystick.Create();
  page.Create();
  page.OnSignal(cAsyncProgramChangeMsg(nullptr, 0, 0, PROGRAM_CHANGE_LOAD, false, true, false));
  // While inactive, a load of a voice algorithm only writes the sub-page into the machine record,
  // and a configuration change sets it back to standard; no parameters are attached.
  EXPECT_EQ(panel.MachineRecord(0, 0)->algorithmSubPage, SUB_PAGE_VOICES);
  page.OnSignal(cAsyncMachineMsg(ASYNC_CONFIGURATION_CHANGE, nullptr, 0, 0, 0));
  EXPECT_EQ(panel.MachineRecord(0, 0)->algorithmSubPage, SUB_PAGE_STANDARD);
  EXPECT_TRUE(Commands(CMD_ATTACH_PARAMETER).empty());

  // Active: a load of another kind of algorithm switches the sub-page.
  page.Activate();
  EXPECT_EQ(page.SubPage(), SUB_PAGE_STANDARD);
  page.OnSignal(cAsyncProgramChangeMsg(nullptr, 0, 0, PROGRAM_CHANGE_LOAD, false, true, false));
  // While active, the same load switches the shown sub-page.
  EXPECT_EQ(page.SubPage(), SUB_PAGE_VOICES);
}

}  // namespace
