#include "remote/widgets/cProgramBankBrowser.h"

#include "remote/widgets/FormKeyboardKeys.h"
#include "remote/ui/RemoteKeys.h"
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
  cBankBrowser::Create();
  SetInformation(DRAW_LATER, "");
  SetNumberCaption(DRAW_LATER, "BANK");
  SetNameCaption(DRAW_LATER, "CATEGORY");
}

void cProgramBankBrowser::Show(bool shown) {
  if (shown && mOwner != nullptr && mOwner->Focused() == this) mLeds.SetLed(LED_BANK_BROWSER, LED_ON);
  cBankBrowser::Show(shown);
}

u32 cProgramBankBrowser::SetFocus(u32 visible, u32 focused, u32 direction) {
  mLeds.SetLed(LED_BANK_BROWSER, focused ? LED_ON : LED_OFF);
  return cBankBrowser::SetFocus(visible, focused, direction);
}

void cProgramBankBrowser::LoadNames() {
  const PARTITION_TYPE type = mPanel.CurrentPartitionType();
  mCount = mPanel.CurrentMachineIndex() < 0
               ? 0
               : std::min(mPanel.Core().GetPresetBankCount(type), PROGRAM_BANKS_MAX);
  auto data = std::make_unique<BankDataStructure>();
  for (u32 bank = 0; bank < PROGRAM_BANKS_MAX; ++bank) {
    mNames[bank][0] = mComments[bank][0] = '\0';
    if (bank >= mCount) continue;
    ReadBank(mPanel, bank, data.get());
    CopyField(mNames[bank], data->name, sizeof data->name);
    CopyField(mComments[bank], data->comment, sizeof data->comment);
  }
}

void cProgramBankBrowser::RefreshForMachine() {
  const s32 previous = mPanel.PreviousMachine();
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
  SetInformation(DRAW, selected >= 0 ? mComments[static_cast<u32>(selected)] : "");
}

u32 cProgramBankBrowser::OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched,
                               u32 moved) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  if (pressed && key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    Digit(static_cast<u8>(key - KEY_DIGIT_0));
    return 1;
  }
  if (!pressed && key == KEY_LAST_MODE && handled == 0 && switched == 0 && moved == 0) {
    Next();
    return 1;
  }
  if (!pressed) return 0;
  if (key == KEY_UP || key == KEY_PREVIOUS) {
    Previous();
    return 1;
  }
  if (key == KEY_DOWN || key == KEY_NEXT) {
    Next();
    return 1;
  }
  return 0;
}

u32 cProgramBankBrowser::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled,
                                       u32 switched, u32 moved) {
  LINK_RECEIVED_RECORD key;
  if (!FormKeyRecord(record, &key) || key.data[1] == KEY_ENTER) return 0;
  return OnKey(key, handled, switched, moved);
}
