// The WCS, DLMU and configuration pages without their windows, and the library's export.
#include "microviewer/CTerviSheet.h"
#include "microviewer/MicroListerStartup.h"
#include "microviewer/tests/ChipImageFixture.h"

namespace {

class SheetPages : public ChipImageFixture {
 protected:
  void SetUp() override {
    ChipImageFixture::SetUp();
    mSheet = std::make_unique<CTerviSheet>(mApp);
  }
  // The WCS page works on the sheet's own image.
  CWcsPage& Wcs() { return mSheet->Wcs(); }
  std::unique_ptr<CTerviSheet> mSheet;
};

TEST_F(SheetPages, ChangesOnlyListsTheEditedStepInRed) {
  // Each step's P0 is its own index, so rows are easy to tell apart.
  for (u32 s = 0; s < 256; ++s) PlantStep(s, {static_cast<u8>(s), 0, 0, 0, 0});
  Wcs().Reload();
  // The second reload leaves every change mask empty.
  Wcs().Reload();
  Wcs().ChangesOnly(true);
  // With nothing changed the list is empty and no step is selected (-1).
  EXPECT_EQ(Wcs().List().RowCount(), 0u);
  EXPECT_EQ(Wcs().List().SelectedStep(), -1);
  Wcs().ChangesOnly(false);
  // In the full list row 77 is step 77.
  Wcs().SelectRow(77);
  // Editing the selected step marks it changed until the next reload.
  Wcs().Add(true);
  Wcs().ChangesOnly(true);
  ASSERT_EQ(Wcs().List().RowCount(), 1u);
  EXPECT_EQ(Wcs().List().SelectedStep(), 77);
  const ListRow row = Wcs().List().Row(0);
  EXPECT_EQ(row.parts[0].text, " 77: ");
  EXPECT_TRUE(row.parts[0].red);
  EXPECT_TRUE(row.parts[0].selected);
}

TEST_F(SheetPages, TheCoefficientFieldWritesAFraction) {
  PlantStep(9, {0x10, 0x00, 0x00, 0x00, 0x00});
  Wcs().Reload();
  Wcs().SelectRow(9);
  // The field shows P0 as a fraction; Coef stays disabled until the text changes.
  EXPECT_EQ(Wcs().Controls().coefficient, "16/256");
  EXPECT_FALSE(Wcs().Controls().coefEnabled);
  mCard->ClearCalls();
  // A bare number, a zero or too large denominator, letters or an empty text is refused, and focus
  // is kept on the field.
  for (const char* refused : {"64", "1/0", "1/99999999999", "x/2", ""}) {
    Wcs().CoefficientChanged(refused);
    Wcs().Coef();
    EXPECT_TRUE(Wcs().Controls().coefficientFocused) << refused;
  }
  EXPECT_TRUE(CallsOf(FennOp::WriteZ80Memory).empty());
  Wcs().CoefficientChanged("-64/256");
  EXPECT_TRUE(Wcs().Controls().coefEnabled);
  Wcs().Coef();
  EXPECT_FALSE(Wcs().Controls().coefficientFocused);
  const auto writes = CallsOf(FennOp::WriteZ80Memory);
  ASSERT_EQ(writes.size(), 2u);
  // P0 gets the magnitude 64 and P1 the sign bit 0x02, in that order.
  EXPECT_EQ(writes[0].args[2], 0x3609);
  EXPECT_EQ(writes[0].data, std::vector<u8>{64});
  EXPECT_EQ(writes[1].args[2], 0x3709);
  EXPECT_EQ(writes[1].data, std::vector<u8>{0x02});
  // With no XMOQ entry the arithmetic is the second part.
  EXPECT_EQ(Wcs().List().Row(9).parts[1].text, "acc0 = -64/256 * c0");
}

// Step 2 uses slot 5 (P0 0x05, P4 0x02), so the fraction is written to the slot, in the order Q0,
// Q6, Q3, Q5.
TEST_F(SheetPages, ADlmuStepsCoefficientGoesToItsSlot) {
  PlantStep(2, {0x05, 0x00, 0x00, 0x00, 0x02});
  Wcs().Reload();
  Wcs().SelectRow(2);
  mCard->ClearCalls();
  Wcs().CoefficientChanged("128/256");
  Wcs().Coef();
  std::vector<s64> offsets;
  for (const FennCall& call : CallsOf(FennOp::WriteZ80Memory)) offsets.push_back(call.args[2] - 0x3000);
  EXPECT_EQ(offsets, (std::vector<s64>{0x405, 0x4C5, 0x465, 0x4A5}));
  EXPECT_EQ(ChipByte(0x4A5), 128);
}

TEST_F(SheetPages, AnOffsetTextMustBeAnUnsigned32BitNumber) {
  PlantStep(0, {0, 0, 0, 0, 0x10});
  PlantEntry(0, {1, 2, 3, 4});
  Wcs().Reload();
  mCard->ClearCalls();
  // Refused: a sign, 2^32, trailing letters and an empty text.
  for (const char* refused : {"-1", "4294967296", "12ab", ""}) {
    Wcs().OffsetChanged(refused);
    Wcs().Offset();
  }
  EXPECT_TRUE(CallsOf(FennOp::WriteZ80Memory).empty());
  Wcs().OffsetChanged("4294967295");
  Wcs().Offset();
  EXPECT_EQ(ChipByte(0x200), 0xFF);
  // Only the 24-bit offset changes; B3 keeps 0x04.
  EXPECT_EQ(ChipByte(0x203), 0x04);
}

TEST_F(SheetPages, TheXmoqControlsEditTheStepsEntryAndNothingWithoutOne) {
  PlantStep(0, {0, 0, 0, 0, 0x00});
  PlantStep(1, {0, 0, 0, 0, 0x10});  // the first XMOQ step: entry 0
  PlantEntry(0, {0, 0, 0, 0x05});
  Wcs().Reload();
  mCard->ClearCalls();
  // The page starts on step 0, which has no entry, so both edits are dropped.
  Wcs().MemAdfChosen(9);
  Wcs().MemWrite(true);
  EXPECT_TRUE(CallsOf(FennOp::WriteZ80Memory).empty());  // step 0 has no entry
  Wcs().SelectRow(1);
  Wcs().MemAdfChosen(9);
  // The register replaces B3's low bits, 0x05 becoming 0x09; a write then sets bit 7.
  EXPECT_EQ(ChipByte(0x203), 0x09);
  Wcs().MemWrite(true);
  EXPECT_EQ(ChipByte(0x203), 0x89);
  EXPECT_FALSE(mSheet->Image().GetStep(1).xmoq.read);
  Wcs().ReadAdfChosen(70);
  Wcs().WriteAdfChosen(3);
  // The read register goes to P3 and the write register to P2.
  EXPECT_EQ(ChipByte(0x901), 70);
  EXPECT_EQ(ChipByte(0x801), 3);
}

TEST_F(SheetPages, LoadingTheControlsFromAStepWithAnXmoqEntry) {
  // P1 0x11 sets add (0x10) and times-one (0x01); P3 gives the read register and P2 the write
  // register.
  PlantStep(0, {0x00, 0x11, 0x05, 0x06, 0x00});
  PlantStep(1, {0x00, 0x00, 0x07, 0x08, 0x10});
  // B0..B2 0x80 0xBB 0x00 make 0xBB80 = 48000.
  PlantEntry(0, {0x80, 0xBB, 0x00, 0x89});  // offset 48000, register 9, write
  Wcs().Reload();
  EXPECT_FALSE(Wcs().Controls().memWriteEnabled);
  EXPECT_TRUE(Wcs().Controls().add);
  EXPECT_TRUE(Wcs().Controls().timesOne);
  EXPECT_EQ(Wcs().Controls().readAdf, 6);
  EXPECT_EQ(Wcs().Controls().writeAdf, 5);
  Wcs().SelectRow(1);
  const WcsControls& c = Wcs().Controls();
  EXPECT_TRUE(c.memWriteEnabled);
  EXPECT_TRUE(c.memWrite);
  EXPECT_TRUE(c.offsetFieldEnabled);
  EXPECT_TRUE(c.memAdfEnabled);
  EXPECT_EQ(c.memAdf, 9);
  EXPECT_EQ(c.offset, "48000");
  EXPECT_EQ(c.firstTime, "48000");
  EXPECT_EQ(c.timeText, " = 1090ms");  // 48000 / 44 at the default "44.1"
  Wcs().SampleRateChosen(SampleRate::k48);
  // At 48 kHz, 48000 / 48 = 1000.
  EXPECT_EQ(Wcs().Controls().timeText, " = 1000ms");
  Wcs().SecondTimeChanged("960");
  EXPECT_EQ(Wcs().Controls().timeText, " = 980ms");
}

TEST_F(SheetPages, AnEditReportedWhileTheControlsLoadWritesNothing) {
  struct EchoingFrontEnd : iWcsControlSink {
    CWcsPage* page = nullptr;
    // Reports an edit while the controls load, as a front end setting its boxes would.
    void ControlLoaded(const WcsControls& controls) override { page->Add(!controls.add); }
  } frontEnd;
  frontEnd.page = &Wcs();
  Wcs().SetControlSink(&frontEnd);
  Wcs().Reload();
  mCard->ClearCalls();
  Wcs().SelectRow(3);
  // Selecting step 3 loads the controls, and the echoed Add writes nothing.
  EXPECT_TRUE(CallsOf(FennOp::WriteZ80Memory).empty());
  Wcs().SetControlSink(nullptr);
  Wcs().Add(true);
  EXPECT_EQ(CallsOf(FennOp::WriteZ80Memory).size(), 1u);
}

TEST_F(SheetPages, TheComboNamesAndTheDlmuPage) {
  const auto& names = CWcsPage::RegisterNames();
  // 102 names: c0..c31, x0..x31, 32 port names, peak and dlmu registers.
  ASSERT_EQ(names.size(), 102u);
  EXPECT_EQ(names[0], "c0");
  EXPECT_EQ(names[63], "x31");
  EXPECT_EQ(names[64], "[CMX(out)s00]");
  EXPECT_EQ(names[65], "[TERV(out)s01]");
  // CMX and TERV alternate from 64; 80 starts the in ports.
  EXPECT_EQ(names[80], "[CMX(in)s16]");
  EXPECT_EQ(names[95], "[TERV(in)s31]");
  // The combo spells these in lower case, unlike GetRegisterName.
  EXPECT_EQ(names[96], "peak0");
  EXPECT_EQ(names[101], "dlmu1");
  CDlmuPage& dlmu = mSheet->Dlmu();
  // AllPitch puts every slot in pitch format and AllCoef sets them all back.
  dlmu.AllPitch();
  for (u32 slot = 0; slot < DLMU_SLOTS; ++slot) EXPECT_TRUE(dlmu.Pitch(slot));
  EXPECT_NE(dlmu.Row(3).parts[0].text.find("(0x0    )"), std::string::npos);
  dlmu.AllCoef();
  for (u32 slot = 0; slot < DLMU_SLOTS; ++slot) EXPECT_FALSE(dlmu.Pitch(slot));
  // Q5 of slot 3 becomes 0x22 = 34, shown as 34/256 and red because it changed since the last
  // read.
  Plant(0x4A0 + 3, 0x22);
  dlmu.Reload();
  EXPECT_EQ(dlmu.Row(3).parts[0].text.substr(0, 12), " 3:   34/256");
  EXPECT_TRUE(dlmu.Row(3).parts[0].red);
}

TEST_F(SheetPages, TheConfigurationPageStartsAtTheModelsSelection) {
  CTervConfig& config = mSheet->Config();
  // The page starts with the model's selection, Z80 0.
  EXPECT_EQ(config.Checked(CTervConfig::kZ80), 0u);
  config.Click(CTervConfig::kCard, 1);
  // Choosing a card sets the Z80 and chip back to 0.
  EXPECT_EQ(mSheet->Image().Card(), 1u);
  EXPECT_EQ(mSheet->Image().Z80(), 0u);
  EXPECT_EQ(mSheet->Image().Chip(), 0u);
  config.Click(CTervConfig::kChip, 1);
  EXPECT_EQ(mSheet->Image().Chip(), 1u);
  mCard->ClearCalls();
  config.Click(CTervConfig::kZ80, 1);
  // A selection only records the choice; the card is read on the next reload.
  EXPECT_TRUE(mCard->Calls().empty());  // nothing is read until a reload
}

// The process's first interface is ProcessCard() whichever test registered first; a later
// interface, kept in the table too, is never read.
TEST(MicroListerStartup, ThirtyOneSheetsReadThroughTheFirstInterface) {
  cFennAPI& first = ProcessCard();
  // Static and never freed, so the table can keep it for the life of the process.
  static cFennAPI* const other = NewLastingCard();
  ASSERT_EQ(MICROLISTER_Startup(&first), 0);
  // Thirty-one startups fill the 30 slots and open 31 sheets; the last one stores no slot.
  for (int i = 1; i < 31; ++i) ASSERT_EQ(MICROLISTER_Startup(other), 0);
  EXPECT_EQ(TheMicroListerApp().UsedSlots(), 30u);
  const std::vector<CTerviSheet*> sheets = OpenMicroListerSheets();
  ASSERT_EQ(sheets.size(), 31u);
  first.SetZ80Byte(0, 0, 0, 0x3600, 0x42);
  other->KeepCalls();
  other->ClearCalls();
  // The last sheet reads through the first interface, and the other card gets no call.
  sheets.back()->Wcs().Reload();
  EXPECT_EQ(sheets.back()->Image().Image()[0], 0x42);
  EXPECT_TRUE(other->Calls().empty());
  // Closing every sheet leaves none open.
  for (CTerviSheet* sheet : sheets) CloseMicroListerSheet(sheet);
  EXPECT_TRUE(OpenMicroListerSheets().empty());
}

}  // namespace
