#pragma once
// The program list (object 15) of the Programs page: the ten programs of the browsed preset
// bank, the loaded program under the cursor when the bank is the machine's current one, and
// the marker the user steps with. Loads go through the panel model's one-second gate.
#include "DRAV/interface/PresetRecords.h"
#include "remote/widgets/cMarkedBankList.h"

#include <memory>

class cPanelModel;

constexpr u32 PROGRAM_LIST_NO_BANK = 65535;

class cProgramList : public cMarkedBankList {
 public:
  cProgramList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index);

  void Create() override;
  // Reads and shows a bank (65535: nothing).
  void ShowBank(u32 bank);
  u32 Bank() const { return mBank; }
  // Refills the rows from the bank read last.
  void Refill();
  // Loads a slot of the shown bank; a refusal (or a deferred load) reports event 2 (slot, -1).
  void LoadSlot(u32 slot);
  // Loads the selected slot (marker, else cursor); nothing without one.
  void LoadSelected();
  // Stores the current program into the marker's slot: -1 without a marker or when refused.
  int StoreSelected();
  void Next();
  void Previous();
  // Puts the cursor (and the information line) on a program of the shown bank, or none.
  void SelectProgram(s32 program);
  void ShowNote(const char* text);

  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched,
                    u32 moved) override;

 private:
  void mAfterStep();
  void mShowSlotInformation(u32 slot);

  cPanelModel& mPanel;
  std::unique_ptr<BankDataStructure> mData;
  u32 mBank = PROGRAM_LIST_NO_BANK;
  bool mLoaded = false;
};
