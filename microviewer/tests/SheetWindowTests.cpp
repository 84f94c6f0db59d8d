// The viewer sheet's window: its pages as forms on a desk, driven by input lines as the
// terminal's keys drive them, and the export opening it on the caller's loop.
#include "microviewer/CTerviSheetWindow.h"
#include "microviewer/MicroListerStartup.h"
#include "microviewer/tests/ChipImageFixture.h"
#include "platform/ui/UiThreadContext.h"

namespace {

class SheetWindow : public ChipImageFixture {
 protected:
  // Plants step 9 before the sheet exists, then builds the sheet, and then the window over the
  // sheet, loop and desk. The order matters because each is built over the one before.
  void SetUp() override {
    ChipImageFixture::SetUp();
    PlantStep(9, {0x10, 0x00, 0x00, 0x00, 0x00});
    mSheet = std::make_unique<CTerviSheet>(mApp);
    mWindow = std::make_unique<CTerviSheetWindow>(*mSheet, mLoop, mDesk, "Sheet");
    mWindow->onClosed = [this] { ++mClosed; };
    mDesk.SetReplySink([this](const std::string& reply) { mReplies.push_back(reply); });
  }
  // Drops the window while the sheet, desk and loop it was built over still exist.
  void TearDown() override { mWindow.reset(); }
  void Input(const std::string& line) { mDesk.Input(line); }
  cForm& Wcs() { return mWindow->Page(0); }

  cUiLoop mLoop;
  cFormDesk mDesk{mLoop};
  std::unique_ptr<CTerviSheet> mSheet;
  std::unique_ptr<CTerviSheetWindow> mWindow;
  int mClosed = 0;
  std::vector<std::string> mReplies;
};

TEST_F(SheetWindow, TheWcsPageEditsTheSelectedStepAndShowsItRedAtOnce) {
  ASSERT_EQ(mDesk.Active(), &Wcs());
  // Reload comes before choosing a step, so the list holds the planted step when row 9 is picked.
  Input("click 221");  // Reload
  Input("choose 200 9");
  EXPECT_EQ(Wcs().Text(WCS_COEFFICIENT), "16/256");
  // The button stays disabled until the field's text is changed.
  EXPECT_FALSE(Wcs().Enabled(WCS_COEF));
  // Calls are cleared so the count that follows holds only the writes made by this edit.
  mCard->ClearCalls();
  Input("type 201 -64/256");
  EXPECT_TRUE(Wcs().Enabled(WCS_COEF));
  Input("click 202");
  EXPECT_EQ(CallsOf(FennOp::WriteZ80Memory).size(), 2u);
  EXPECT_EQ(ChipByte(0x609), 64);
  // The edited row is redrawn red at once, and the list keeps row 9 selected.
  const FORM_ROW& row = Wcs().Control(WCS_LIST)->rows[9];
  ASSERT_GE(row.parts.size(), 2u);
  EXPECT_EQ(row.parts[0].column, 0u);
  EXPECT_TRUE(row.parts[0].red);
  EXPECT_EQ(row.parts[1].column, 28u);  // 252 pixels
  EXPECT_EQ(row.parts[1].text, "acc0 = -64/256 * c0");
  EXPECT_TRUE(row.parts[1].red);
  EXPECT_EQ(Wcs().Selection(WCS_LIST), 9);

  mCard->ClearCalls();
  // This second apply is expected to write nothing and to give the focus back to the coefficient
  // field.
  Input("type 201 64");
  Input("click 202");
  EXPECT_TRUE(CallsOf(FennOp::WriteZ80Memory).empty());
  EXPECT_EQ(Wcs().FocusedId(), static_cast<u32>(WCS_COEFFICIENT)) << "the focus goes back to the field";

  Input("click 220");  // Changes Only
  EXPECT_EQ(Wcs().Control(WCS_LIST)->rows.size(), 1u);
  Input("click 219");  // Hex
  EXPECT_EQ(Wcs().Control(WCS_LIST)->rows[0].parts[0].text, "  9:");
}

TEST_F(SheetWindow, ThePagePickListSwitchesPagesAndTheConfigurationSelectsTheChip) {
  // Pages are forms swapped on the desk's one window, not extra windows. Each page's own pick list
  // keeps its own index.
  Input("choose 100 2");
  ASSERT_EQ(mDesk.Active(), &mWindow->Page(2));
  EXPECT_EQ(mDesk.Windows().size(), 1u);
  EXPECT_EQ(Wcs().Selection(SHEET_PAGE), 0) << "each page's pick list names its own page";
  EXPECT_TRUE(mWindow->Page(2).Checked(CONFIG_CARD_0));
  EXPECT_TRUE(mWindow->Page(2).Checked(CONFIG_Z80_0));
  // Choosing card 1 also resets the Z80 and chip to 0, and the card check marks follow the choice.
  Input("click 401");
  EXPECT_EQ(mSheet->Image().Card(), 1u);
  EXPECT_EQ(mSheet->Image().Z80(), 0u);
  EXPECT_EQ(mSheet->Image().Chip(), 0u);
  EXPECT_TRUE(mWindow->Page(2).Checked(CONFIG_CARD_1));
  EXPECT_FALSE(mWindow->Page(2).Checked(CONFIG_CARD_0));

  Input("choose 100 1");
  cForm& dlmu = mWindow->Page(1);
  ASSERT_EQ(mDesk.Active(), &dlmu);
  EXPECT_EQ(dlmu.Control(DLMU_LIST)->rows.size(), 32u);
  // The pitch check box shows the selected row. Row 3 turned on does not turn on row 2, and All
  // Pitch sets every row up to 31.
  Input("choose 300 3");
  Input("click 301");
  EXPECT_TRUE(mSheet->Dlmu().Pitch(3));
  EXPECT_FALSE(mSheet->Dlmu().Pitch(2));
  Input("choose 300 2");
  EXPECT_FALSE(dlmu.Checked(DLMU_PITCH));
  Input("click 303");  // All Pitch
  EXPECT_TRUE(dlmu.Checked(DLMU_PITCH));
  EXPECT_TRUE(mSheet->Dlmu().Pitch(31));
}

TEST_F(SheetWindow, CloseTakesThePagesOffTheDeskAfterTheClickHasReturned) {
  // Close is deferred: onClosed runs, and the pages leave the desk, only when the loop is pumped.
  Input("click 2");
  EXPECT_EQ(mClosed, 0);
  mLoop.PumpMessages();
  EXPECT_EQ(mClosed, 1);
  EXPECT_EQ(mDesk.Active(), nullptr);
}

TEST(MicroListerStartupWindow, TheSheetOpensOnTheCallersLoopAndClosingRemovesIt) {
  cUiLoop loop;
  cFormDesk desk(loop);
  const std::size_t before = OpenMicroListerSheets().size();
  // The export opens on the loop and desk set for this thread. They are cleared again once it
  // returns, and the sheet stays listed in OpenMicroListerSheets until it is closed and the loop
  // pumped.
  SetUiThreadContext(&loop, &desk);
  ASSERT_EQ(MICROLISTER_Startup(&ProcessCard()), 0);
  SetUiThreadContext(nullptr, nullptr);
  ASSERT_NE(desk.Active(), nullptr);
  EXPECT_EQ(desk.Active()->Title(), "DorazAdov Disassembler");
  EXPECT_EQ(OpenMicroListerSheets().size(), before + 1);
  desk.Input("click 2");
  loop.PumpMessages();
  EXPECT_EQ(desk.Active(), nullptr);
  EXPECT_EQ(OpenMicroListerSheets().size(), before);
}

}  // namespace
