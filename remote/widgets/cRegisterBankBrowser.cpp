/*
 * Fills the register bank browser with the names of all REGISTER_BANK_ROWS rows, mapping each row
 * to its bank through RegisterBankOfRow, and reads a bank's comment only when it is shown. Focus
 * changes report event 2 to the page and switch LED_BANK_BROWSER.
 */
#include "remote/widgets/cRegisterBankBrowser.h"

#include "remote/ui/cPanelModel.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/BankReading.h"

#include <cstdio>
#include <memory>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 EVENT_FOCUS = 2;

}  // namespace

cRegisterBankBrowser::cRegisterBankBrowser(cLinkSender* sender, cPanelModel& panel,
                                           cRemotePage* owner, u32 index)
    : cSteppingBankBrowser(sender, OBJECT_REGISTER_BANK_BROWSER, &panel, owner, index, false,
                           true),
      mPanel(panel),
      mLeds(sender) {}

void cRegisterBankBrowser::Create() {
  ResetBrowser();
  cBankBrowser::Create();
  SetInformation(DRAW_LATER, "");
  SetNumberCaption(DRAW_LATER, "BANK");
  SetNameCaption(DRAW_LATER, "CATEGORY");
  ReloadNames();
}

void cRegisterBankBrowser::ReloadNames() {
  DSP_UNIT_ID unit;
  u32 partition;
  // Records whether a machine was current when the names were read, which ReadNamesIfMissing
  // checks.
  mNamesRead = mPanel.CurrentPair(&unit, &partition);
  auto data = std::make_unique<BankDataStructure>();
  for (u32 row = 0; row < REGISTER_BANK_ROWS; ++row) {
    ReadBank(mPanel, RegisterBankOfRow(row), data.get());
    char name[BANK_NAME_SIZE];
    CopyField(name, data->name, sizeof data->name);
    // Rows from REGISTER_ROWS on get the "F: " prefix, which the three extra bytes in each name
    // slot leave room for.
    std::snprintf(mNames[row], sizeof mNames[row], row < REGISTER_ROWS ? "%s" : "F: %s", name);
  }
}

void cRegisterBankBrowser::ReadNamesIfMissing() {
  if (mNamesRead) return;
  ReloadNames();
  DrawRows(true);
}

void cRegisterBankBrowser::Show(bool shown) {
  if (shown && mOwner != nullptr && mOwner->Focused() == this) mLeds.SetLed(LED_BANK_BROWSER, LED_ON);
  cBankBrowser::Show(shown);
}

u32 cRegisterBankBrowser::SetFocus(u32 visible, u32 focused, u32 direction) {
  // The page hears the focus change before the LED and the base class act on it.
  mReport(EVENT_FOCUS, focused ? 1 : 0, 0);
  mLeds.SetLed(LED_BANK_BROWSER, focused ? LED_ON : LED_OFF);
  return cBankBrowser::SetFocus(visible, focused, direction);
}

const char* cRegisterBankBrowser::mName(u32 index) const {
  return index < REGISTER_BANK_ROWS ? mNames[index] : "";
}

void cRegisterBankBrowser::ShowComment(u32 row) {
  // The comment is read from the core on each call rather than cached.
  auto data = std::make_unique<BankDataStructure>();
  ReadBank(mPanel, RegisterBankOfRow(row), data.get());
  char comment[BANK_COMMENT_SIZE];
  CopyField(comment, data->comment, sizeof data->comment);
  SetInformation(DRAW, comment);
}

void cRegisterBankBrowser::mShowInformation() {
  // Without a selection nothing is sent, so the previous information line stays.
  if (Selected() >= 0) ShowComment(static_cast<u32>(Selected()));
}
