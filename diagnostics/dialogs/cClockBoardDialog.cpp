/*
 * A modal dialog that shows and edits the clock board's control byte. Load reads the byte and the
 * board version and sets each check box and radio button from its bits. Each later click reaches
 * OnFormCommand, which maps the control to a mask and bits. Write then reads the byte again and
 * changes only those bits, so the board, not the form, holds the current state. TESTMODE is shown
 * unchecked on load and is cleared by every write except its own.
 */
#include "diagnostics/dialogs/cClockBoardDialog.h"

#include "diagnostics/dialogs/DiagToolActions.h"

namespace {

// The word-clock radios and the preview radios form separate groups, so one choice from each can
// be set.
constexpr u32 kWordClockGroup = 1, kPreviewGroup = 2;
// Masks within the control byte: the word clock is a two-bit field in bits 4 and 5, and SEL_1X is
// inverted, so its box is checked when the bit is clear.
constexpr u8 kTestMode = 0x01, kXtal = 0x02, kPwclk = 0x04, kPreview = 0x08, kWordClock = 0x30, kSel1x = 0x40,
             kOscBnc = 0x80;
// Indexed by the word-clock field value 0 to 3. OnFormCommand also relies on these four ids being
// consecutive from CLOCK_WORD_48K in this order.
constexpr u32 kWordClockButtons[4] = {CLOCK_WORD_48K, CLOCK_WORD_44K, CLOCK_WORD_BNC, CLOCK_WORD_SLOT};

}  // namespace

cClockBoardDialog::cClockBoardDialog(cFormDesk& desk, iDiagDialogTools& tools)
    : mDesk(desk), mTools(tools), mForm("IO Clock Board Tool", this) {
  mForm.AddOutput(CLOCK_VERSION, "Board Version");
  mForm.AddOutput(CLOCK_CURRENT, "Current Value");
  mForm.AddCheck(CLOCK_OSC_DRIVES_BNC, "OSC_DRIVES_BNC");
  mForm.AddCheck(CLOCK_XTAL_EN, "XTAL_EN");
  mForm.AddCheck(CLOCK_TESTMODE, "TESTMODE");
  mForm.AddCheck(CLOCK_SEL_1X_CLKMODE, "SEL_1X_CLKMODE");
  mForm.AddCheck(CLOCK_PWCLK_EN, "PWCLK_EN");
  mForm.AddRadio(CLOCK_WORD_48K, "48/96k Internal", kWordClockGroup);
  mForm.AddRadio(CLOCK_WORD_44K, "44.1/88.2 Internal", kWordClockGroup);
  mForm.AddRadio(CLOCK_WORD_BNC, "External BNC", kWordClockGroup);
  mForm.AddRadio(CLOCK_WORD_SLOT, "IO Backplane SLOT_WCK", kWordClockGroup);
  mForm.AddRadio(CLOCK_PREVIEW_BNC, "External BNC", kPreviewGroup);
  mForm.AddRadio(CLOCK_PREVIEW_SLOT, "Slot WCK", kPreviewGroup);
  mForm.AddButton(FORM_OK, "OK");
  mForm.AddButton(FORM_CANCEL, "Cancel");
}

void cClockBoardDialog::Run() {
  Load();
  mDesk.RunModal(mForm);
}

void cClockBoardDialog::Load() {
  const u8 control = mTools.ReadClockControl();
  mForm.SetText(CLOCK_VERSION, std::to_string(mTools.ReadClockVersion() & 0x0F));
  // Shown with the test-mode bit removed, so a byte of 0x31 displays as "0x30".
  mForm.SetText(CLOCK_CURRENT, ToolValueText(control & ~kTestMode & 0xFFu, 2));
  mForm.SetChecked(CLOCK_OSC_DRIVES_BNC, (control & kOscBnc) != 0);
  mForm.SetChecked(CLOCK_XTAL_EN, (control & kXtal) != 0);
  mForm.SetChecked(CLOCK_TESTMODE, false);
  mForm.SetChecked(CLOCK_SEL_1X_CLKMODE, (control & kSel1x) == 0);
  mForm.SetChecked(CLOCK_PWCLK_EN, (control & kPwclk) != 0);
  // The field (control & 0x30) >> 4 selects the radio: a byte of 0x20 gives 2, which is the
  // External BNC button.
  mForm.SetChecked(kWordClockButtons[(control & kWordClock) >> 4], true);
  mForm.SetChecked((control & kPreview) != 0 ? CLOCK_PREVIEW_SLOT : CLOCK_PREVIEW_BNC, true);
}

void cClockBoardDialog::Write(u8 mask, u8 bits, bool testMode) {
  // Example: a board byte of 0x45 with mask 0x30 and bits 0x20 gives 0x65, and with testMode false
  // it becomes 0x64 before it is written.
  u8 value = static_cast<u8>((mTools.ReadClockControl() & ~mask) | (bits & mask));
  if (!testMode) value = static_cast<u8>(value & ~kTestMode);
  mTools.WriteClockControl(value);
  mForm.SetText(CLOCK_CURRENT, ToolValueText(value, 2));
}

void cClockBoardDialog::OnFormCommand(cForm& form, u32 id) {
  const bool on = form.Checked(id);
  switch (id) {
    case CLOCK_OSC_DRIVES_BNC: Write(kOscBnc, on ? kOscBnc : 0); break;
    case CLOCK_XTAL_EN: Write(kXtal, on ? kXtal : 0); break;
    case CLOCK_TESTMODE: Write(kTestMode, on ? kTestMode : 0, true); break;
    case CLOCK_SEL_1X_CLKMODE: Write(kSel1x, on ? 0 : kSel1x); break;
    case CLOCK_PWCLK_EN: Write(kPwclk, on ? kPwclk : 0); break;
    case CLOCK_WORD_48K:
    case CLOCK_WORD_44K:
    case CLOCK_WORD_BNC:
    // The id's offset from CLOCK_WORD_48K is shifted into bits 4 and 5, so CLOCK_WORD_SLOT writes
    // 3 << 4 = 0x30.
    case CLOCK_WORD_SLOT: Write(kWordClock, static_cast<u8>((id - CLOCK_WORD_48K) << 4)); break;
    case CLOCK_PREVIEW_BNC:
    case CLOCK_PREVIEW_SLOT: Write(kPreview, id == CLOCK_PREVIEW_SLOT ? kPreview : 0); break;
    case FORM_OK:
    case FORM_CANCEL: mDesk.EndModal(form, id); break;
    default: break;
  }
}
