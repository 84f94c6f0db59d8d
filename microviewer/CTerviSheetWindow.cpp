/*
 * Binds the sheet's three page models to three forms on a desk and to a target on a UI loop. The
 * constructor builds each form's controls, registers the target, fills the WCS list, shows all
 * three pages and opens the WCS form; ShowPage then keeps one form open, tracked by mShown.
 * Commands go to the page model of the form they came from, and then all three forms are redrawn
 * from the models; edits touch only the WCS form. Close posts a message to the window's own
 * target, and the handler for it closes the forms and calls onClosed.
 */
#include "microviewer/CTerviSheetWindow.h"

#include "microviewer/DlmuRows.h"

namespace {

// This is the id posted to the window's own target for Close; OnUiMessage ignores every other id.
constexpr u32 kCloseWindow = 1;
// Buttons in one group are exclusive. The rate group lives on the WCS form, and the others on the
// Configuration form.
constexpr u32 kCardGroup = 1, kZ80Group = 2, kChipGroup = 3, kRateGroup = 4;

std::vector<std::string> Captions() {
  return {CTerviSheet::kPageCaptions[0], CTerviSheet::kPageCaptions[1], CTerviSheet::kPageCaptions[2]};
}

}  // namespace

FORM_ROW SheetFormRow(const ListRow& row) {
  FORM_ROW formRow;
  for (const RowPart& part : row.parts) {
    // Integer division truncates, so a part that starts mid-column lands in the column it starts
    // in.
    formRow.parts.push_back({static_cast<u32>(part.x / SHEET_PIXELS_PER_COLUMN), part.text, part.red});
  }
  return formRow;
}

CTerviSheetWindow::CTerviSheetWindow(CTerviSheet& sheet, cUiLoop& loop, cFormDesk& desk, std::string target)
    : mSheet(sheet),
      mLoop(loop),
      mDesk(desk),
      mTarget(std::move(target)),
      mWcs(CTerviSheet::kTitle, this),
      mDlmu(CTerviSheet::kTitle, this),
      mConfig(CTerviSheet::kTitle, this),
      mPages{&mWcs, &mDlmu, &mConfig} {
  // Controls must exist before the Show calls set them. The list is refilled and the controls
  // loaded so the first ShowWcs draws current rows.
  BuildWcs();
  BuildDlmu();
  BuildConfig();
  mLoop.AddTarget(mTarget, this);
  mSheet.Wcs().List().Refill();
  mSheet.Wcs().LoadControls();
  ShowWcs();
  ShowDlmu();
  ShowConfig();
  // Only the WCS form opens, matching the index its Page picker was built with.
  mDesk.Open(mWcs);
}

CTerviSheetWindow::~CTerviSheetWindow() {
  // Every form is closed, open or not, and the target is removed so no message reaches a destroyed
  // window.
  for (cForm* page : mPages) mDesk.Close(*page);
  mLoop.RemoveTarget(mTarget);
}

void CTerviSheetWindow::BuildWcs() {
  const std::vector<std::string>& names = CWcsPage::RegisterNames();
  // Each form has its own Page picker, preset to that form's own index.
  mWcs.AddPick(SHEET_PAGE, "Page", Captions(), 0);
  mWcs.AddList(WCS_LIST, "Steps");
  mWcs.AddText(WCS_COEFFICIENT, "Coefficient");
  mWcs.AddButton(WCS_COEF, "Coef");
  mWcs.AddText(WCS_OFFSET_FIELD, "Offset");
  mWcs.AddButton(WCS_OFFSET, "Offset");
  mWcs.AddCheck(WCS_MEM_WRITE, "Mem Write");
  mWcs.AddPick(WCS_MEM_ADF, "Mem ADF", names);
  mWcs.AddCheck(WCS_DLMU_GATE, "Dlmu Gate");
  mWcs.AddCheck(WCS_TIMES_ONE, "Times One");
  mWcs.AddCheck(WCS_ADD, "Add");
  mWcs.AddCheck(WCS_USE_DLMU, "Use Dlmu");
  mWcs.AddCheck(WCS_STEP, "Step");
  mWcs.AddPick(WCS_READ_ADF, "Read ADF", names);
  mWcs.AddPick(WCS_WRITE_ADF, "Write ADF", names);
  mWcs.AddOutput(WCS_TIME, "Time");
  mWcs.AddRadio(WCS_RATE_44, "44.1", kRateGroup, true);
  mWcs.AddRadio(WCS_RATE_48, "48", kRateGroup);
  mWcs.AddRadio(WCS_RATE_96, "96", kRateGroup);
  mWcs.AddText(WCS_SECOND_TIME, "Time 2", "0");
  mWcs.AddCheck(WCS_HEX, "Hex");
  mWcs.AddCheck(WCS_CHANGES_ONLY, "Changes Only");
  mWcs.AddButton(WCS_RELOAD, "Reload");
  mWcs.AddButton(FORM_CANCEL, "Close");
}

void CTerviSheetWindow::BuildDlmu() {
  mDlmu.AddPick(SHEET_PAGE, "Page", Captions(), 1);
  mDlmu.AddList(DLMU_LIST, DLMU_LIST_HEADER);
  mDlmu.AddCheck(DLMU_PITCH, "Pitch (the selected slot)");
  mDlmu.AddButton(DLMU_ALL_COEF, "All Coef");
  mDlmu.AddButton(DLMU_ALL_PITCH, "All Pitch");
  mDlmu.AddButton(DLMU_RELOAD, "Reload");
  mDlmu.AddButton(FORM_CANCEL, "Close");
  // The first slot is selected from the start, so the Pitch box has a slot to act on.
  mDlmu.SetSelection(DLMU_LIST, 0);
}

void CTerviSheetWindow::BuildConfig() {
  mConfig.AddPick(SHEET_PAGE, "Page", Captions(), 2);
  mConfig.AddRadio(CONFIG_CARD_0, "Card 0", kCardGroup);
  mConfig.AddRadio(CONFIG_CARD_1, "Card 1", kCardGroup);
  mConfig.AddRadio(CONFIG_Z80_0, "Z80 0", kZ80Group);
  mConfig.AddRadio(CONFIG_Z80_1, "Z80 1", kZ80Group);
  mConfig.AddRadio(CONFIG_CHIP_0, "DorazAdov 0", kChipGroup);
  mConfig.AddRadio(CONFIG_CHIP_1, "DorazAdov 1", kChipGroup);
  mConfig.AddButton(FORM_CANCEL, "Close");
}

void CTerviSheetWindow::ShowPage(int index) {
  // A repeated or out-of-range index is ignored. The current form closes before the new one opens.
  if (index == mShown || index < 0 || index > 2) return;
  mDesk.Close(*mPages[mShown]);
  mShown = index;
  mPages[index]->SetSelection(SHEET_PAGE, index);
  mDesk.Open(*mPages[index]);
}

void CTerviSheetWindow::OnFormCommand(cForm& form, u32 id) {
  if (id == SHEET_PAGE) {
    ShowPage(form.Selection(SHEET_PAGE));
    // The form whose picker was used goes back to its own index, so if it is opened again later it
    // shows its own page.
    form.SetSelection(SHEET_PAGE, static_cast<s32>(&form == &mWcs ? 0 : &form == &mDlmu ? 1 : 2));
    return;
  }
  if (id == FORM_CANCEL) {
    // Posting defers the close to the loop, so it runs after this handler returns.
    mLoop.Post(mTarget, kCloseWindow);
    return;
  }
  if (&form == &mWcs) WcsCommand(id);
  if (&form == &mDlmu) DlmuCommand(id);
  if (&form == &mConfig) ConfigCommand(id);
  // All three forms are redrawn because the pages share one image. For example, a DLMU reload
  // rereads the bytes the WCS rows show.
  ShowWcs();
  ShowDlmu();
  ShowConfig();
}

void CTerviSheetWindow::WcsCommand(u32 id) {
  CWcsPage& page = mSheet.Wcs();
  switch (id) {
    case WCS_LIST: page.SelectRow(mWcs.Selection(id)); break;
    case WCS_COEF: page.Coef(); break;
    case WCS_OFFSET: page.Offset(); break;
    case WCS_MEM_WRITE: page.MemWrite(mWcs.Checked(id)); break;
    case WCS_MEM_ADF: page.MemAdfChosen(mWcs.Selection(id)); break;
    case WCS_DLMU_GATE: page.DlmuGate(mWcs.Checked(id)); break;
    case WCS_TIMES_ONE: page.TimesOne(mWcs.Checked(id)); break;
    case WCS_ADD: page.Add(mWcs.Checked(id)); break;
    case WCS_USE_DLMU: page.UseDlmu(mWcs.Checked(id)); break;
    case WCS_STEP: page.StepBox(mWcs.Checked(id)); break;
    case WCS_READ_ADF: page.ReadAdfChosen(mWcs.Selection(id)); break;
    case WCS_WRITE_ADF: page.WriteAdfChosen(mWcs.Selection(id)); break;
    case WCS_RATE_44: page.SampleRateChosen(SampleRate::k44_1); break;
    case WCS_RATE_48: page.SampleRateChosen(SampleRate::k48); break;
    case WCS_RATE_96: page.SampleRateChosen(SampleRate::k96); break;
    case WCS_HEX: page.Hex(mWcs.Checked(id)); break;
    case WCS_CHANGES_ONLY: page.ChangesOnly(mWcs.Checked(id)); break;
    case WCS_RELOAD: page.Reload(); break;
    default: break;
  }
}

void CTerviSheetWindow::DlmuCommand(u32 id) {
  CDlmuPage& page = mSheet.Dlmu();
  const s32 slot = mDlmu.Selection(DLMU_LIST);
  switch (id) {
    case DLMU_PITCH:
      // With no selected slot (negative), the Pitch box changes nothing.
      if (slot >= 0) page.PitchBox(static_cast<u32>(slot), mDlmu.Checked(id));
      break;
    case DLMU_ALL_COEF: page.AllCoef(); break;
    case DLMU_ALL_PITCH: page.AllPitch(); break;
    case DLMU_RELOAD: page.Reload(); break;
    default: break;
  }
}

void CTerviSheetWindow::ConfigCommand(u32 id) {
  if (id < CONFIG_CARD_0 || id > CONFIG_CHIP_1) return;
  const u32 offset = id - CONFIG_CARD_0;
  // This relies on the six ids being consecutive in group order. For example, CONFIG_Z80_1 gives
  // offset 3, so group 1 (kZ80) and button 1.
  mSheet.Config().Click(static_cast<CTervConfig::Group>(offset / 2), offset % 2);
}

void CTerviSheetWindow::OnFormEdit(cForm& form, u32 id) {
  // Only the WCS form has text fields.
  if (&form != &mWcs) return;
  CWcsPage& page = mSheet.Wcs();
  if (id == WCS_COEFFICIENT) page.CoefficientChanged(mWcs.Text(id));
  if (id == WCS_OFFSET_FIELD) page.OffsetChanged(mWcs.Text(id));
  if (id == WCS_SECOND_TIME) page.SecondTimeChanged(mWcs.Text(id));
  ShowWcs();
}

void CTerviSheetWindow::ShowWcs() {
  CWcsPage& page = mSheet.Wcs();
  std::vector<FORM_ROW> rows;
  for (std::size_t row = 0; row < page.List().RowCount(); ++row) rows.push_back(SheetFormRow(page.List().Row(row)));
  mWcs.SetRows(WCS_LIST, std::move(rows));
  mWcs.SetSelection(WCS_LIST, page.List().SelectedRow());
  const WcsControls& c = page.Controls();
  mWcs.SetText(WCS_COEFFICIENT, c.coefficient);
  mWcs.Enable(WCS_COEF, c.coefEnabled);
  mWcs.SetText(WCS_OFFSET_FIELD, c.offset);
  mWcs.Enable(WCS_OFFSET_FIELD, c.offsetFieldEnabled);
  mWcs.Enable(WCS_OFFSET, c.offsetEnabled);
  mWcs.SetChecked(WCS_MEM_WRITE, c.memWrite);
  mWcs.Enable(WCS_MEM_WRITE, c.memWriteEnabled);
  mWcs.SetSelection(WCS_MEM_ADF, c.memAdf);
  mWcs.Enable(WCS_MEM_ADF, c.memAdfEnabled);
  mWcs.SetChecked(WCS_DLMU_GATE, c.dlmuGate);
  mWcs.Enable(WCS_DLMU_GATE, c.dlmuGateEnabled);
  mWcs.SetChecked(WCS_TIMES_ONE, c.timesOne);
  mWcs.SetChecked(WCS_ADD, c.add);
  mWcs.SetChecked(WCS_USE_DLMU, c.useDlmu);
  mWcs.SetChecked(WCS_STEP, c.step);
  mWcs.SetSelection(WCS_READ_ADF, c.readAdf);
  mWcs.SetSelection(WCS_WRITE_ADF, c.writeAdf);
  mWcs.SetText(WCS_TIME, c.firstTime + c.timeText);
  // Any rate other than 48 or 96 checks 44.1.
  mWcs.SetChecked(c.rate == SampleRate::k48 ? WCS_RATE_48 : c.rate == SampleRate::k96 ? WCS_RATE_96 : WCS_RATE_44, true);
  mWcs.SetText(WCS_SECOND_TIME, c.secondTime);
  mWcs.SetChecked(WCS_HEX, c.hex);
  mWcs.SetChecked(WCS_CHANGES_ONLY, c.changesOnly);
  if (c.coefficientFocused) mWcs.Focus(WCS_COEFFICIENT);
}

void CTerviSheetWindow::ShowDlmu() {
  std::vector<FORM_ROW> rows;
  for (u32 slot = 0; slot < DLMU_SLOTS; ++slot) rows.push_back(SheetFormRow(mSheet.Dlmu().Row(slot)));
  mDlmu.SetRows(DLMU_LIST, std::move(rows));
  const s32 slot = mDlmu.Selection(DLMU_LIST);
  // With no selection, the box shows unchecked.
  mDlmu.SetChecked(DLMU_PITCH, slot >= 0 && mSheet.Dlmu().Pitch(static_cast<u32>(slot)));
}

void CTerviSheetWindow::ShowConfig() {
  const CTervConfig& config = mSheet.Config();
  // The button id is the group's first id plus the checked index, so it relies on consecutive ids.
  mConfig.SetChecked(CONFIG_CARD_0 + config.Checked(CTervConfig::kCard), true);
  mConfig.SetChecked(CONFIG_Z80_0 + config.Checked(CTervConfig::kZ80), true);
  mConfig.SetChecked(CONFIG_CHIP_0 + config.Checked(CTervConfig::kChip), true);
}

void CTerviSheetWindow::OnUiMessage(const UI_MESSAGE& message) {
  if (message.id != kCloseWindow) return;
  for (cForm* page : mPages) mDesk.Close(*page);
  // The callback is copied first because it may delete this window along with onClosed.
  const std::function<void()> closed = onClosed;  // the owner may delete this window
  if (closed) closed();
}
