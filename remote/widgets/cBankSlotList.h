#pragma once
// A bank list (object type 5) of the programs of one bank: the loaded program under the cursor
// when the bank is the machine's current one, and the marker the user steps with. Digits load
// a slot directly (or mark it while store mode is on); loads go through the panel model's
// one-second gate. The program list and the register list are its two kinds.
#include "DRAV/interface/PresetRecords.h"
#include "remote/widgets/cMarkedBankList.h"

#include <memory>

class cPanelModel;

constexpr u32 SLOT_LIST_NO_BANK = 65535;

struct BANK_SLOT_LIST_KIND {
  u8 id;
  const char* caption;
  // Empty slots show "Empty" only once a bank was read (else always).
  bool emptyOnceRead;
  // The mode key whose release with no further arguments steps to the next slot.
  u8 nextKey;
};

class cBankSlotList : public cMarkedBankList {
 public:
  cBankSlotList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index,
                const BANK_SLOT_LIST_KIND& kind);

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
  // Stores the current program into the marker's slot (then the cursor moves there): -1
  // without a marker, else the store's answer (ERRVAL_TRY_AGAIN: the slot shown empty holds
  // a program by now, and nothing was stored).
  ERRVAL StoreSelected();
  // The marked (else loaded) program's slot, 255 for none.
  u32 SelectedSlot() const;
  bool SlotValid(u32 slot) const { return slot < PROGRAMS_PER_BANK && mData->presets[slot].valid != 0; }
  void Next();
  void Previous();
  // Puts the cursor (and the information line) on a program of the shown bank, or none.
  void SelectProgram(s32 program);
  void ShowNote(const char* text);

  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched,
                    u32 moved) override;

 protected:
  cPanelModel& mPanel;

 private:
  void mAfterStep();
  void mShowSlotInformation(u32 slot);

  BANK_SLOT_LIST_KIND mKind;
  std::unique_ptr<BankDataStructure> mData;
  u32 mBank = SLOT_LIST_NO_BANK;
  bool mLoaded = false;
};
