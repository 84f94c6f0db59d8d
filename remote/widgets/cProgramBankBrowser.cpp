/*
 * Fills the program bank browser with the preset banks of the current machine's partition type and
 * keeps each bank's name and comment locally, so rows and the information line are drawn from
 * memory. LoadNames reads them through ReadBank, RefreshForMachine reloads only when the partition
 * type changed, and focus and showing drive LED_BANK_BROWSER.
 */
#include "remote/widgets/cProgramBankBrowser.h"

#include "remote/ui/cPanelModel.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/BankReading.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>
#include <memory>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;

}  // namespace

cProgramBankBrowser::cProgramBankBrowser(cLinkSender* sender, cPanelModel& panel,
                                         cRemotePage* owner, u32 index)
    : cSteppingBankBrowser(sender, OBJECT_PROGRAM_BANK_BROWSER, &panel, owner, index, true, false),
      mPanel(panel),
      mLeds(sender) {}

void cProgramBankBrowser::Create() {
  ResetBrowser();
  mCount = 0;
  for (auto& name : mNames) name[0] = '\0';
  for (auto& comment : mComments) comment[0] = '\0';
  // Captions and the empty information line are set after the base Create, with DRAW_LATER so they
  // are not drawn at once.
  cBankBrowser::Create();
  SetInformation(DRAW_LATER, "");
  SetNumberCaption(DRAW_LATER, "BANK");
  SetNameCaption(DRAW_LATER, "CATEGORY");
}

void cProgramBankBrowser::Show(bool shown) {
  // The LED is lit only when the page's focus is already on this browser; hiding leaves the LED as
  // it is.
  if (shown && mOwner != nullptr && mOwner->Focused() == this) mLeds.SetLed(LED_BANK_BROWSER, LED_ON);
  cBankBrowser::Show(shown);
}

u32 cProgramBankBrowser::SetFocus(u32 visible, u32 focused, u32 direction) {
  mLeds.SetLed(LED_BANK_BROWSER, focused ? LED_ON : LED_OFF);
  return cBankBrowser::SetFocus(visible, focused, direction);
}

void cProgramBankBrowser::LoadNames() {
  const PARTITION_TYPE type = mPanel.CurrentPartitionType();
  // Without a current machine (a negative index) there are 0 banks; otherwise the core's count for
  // the type is capped at PROGRAM_BANKS_MAX so the arrays are never overrun, e.g. 30 banks gives
  // 23.
  mCount = mPanel.CurrentMachineIndex() < 0
               ? 0
               : std::min(mPanel.Core().GetPresetBankCount(type), PROGRAM_BANKS_MAX);
  // One heap buffer is reused for every bank read.
  auto data = std::make_unique<BankDataStructure>();
  for (u32 bank = 0; bank < PROGRAM_BANKS_MAX; ++bank) {
    // Every slot is cleared first, so banks past the count show empty instead of keeping an
    // earlier machine's names.
    mNames[bank][0] = mComments[bank][0] = '\0';
    if (bank >= mCount) continue;
    ReadBank(mPanel, bank, data.get());
    CopyField(mNames[bank], data->name, sizeof data->name);
    CopyField(mComments[bank], data->comment, sizeof data->comment);
  }
}

void cProgramBankBrowser::RefreshForMachine() {
  const s32 previous = mPanel.PreviousMachine();
  // The reload is skipped only when a previous machine is known and in range, a machine is
  // current, and both share a partition type; any other case reloads.
  if (previous >= 0 && static_cast<u32>(previous) < mPanel.MachineCount() &&
      mPanel.CurrentMachineIndex() >= 0) {
    const PANEL_MACHINE machine = mPanel.Machine(static_cast<u32>(previous));
    if (mPanel.Core().CurrentPartitionType(machine.unit, machine.partition) ==
        mPanel.CurrentPartitionType()) {
      return;
    }
  }
  ResetBrowser();
  LoadNames();
  DrawRows(true);
}

void cProgramBankBrowser::ShowNote(const char* text) { SetInformation(DRAW, text); }

const char* cProgramBankBrowser::mName(u32 index) const {
  return index < PROGRAM_BANKS_MAX ? mNames[index] : "";
}

void cProgramBankBrowser::mShowInformation() {
  const s32 selected = Selected();
  // Without a selection the information line is emptied.
  SetInformation(DRAW, selected >= 0 ? mComments[static_cast<u32>(selected)] : "");
}
