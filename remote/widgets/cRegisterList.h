#pragma once
// The register list (object 18): the registers of one row of the register bank browser.
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/RegisterBanks.h"
#include "remote/widgets/cBankSlotList.h"

class cRegisterList : public cBankSlotList {
 public:
  cRegisterList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index)
      : cBankSlotList(sender, panel, owner, index,
                      {OBJECT_REGISTER_LIST, "REGISTER", false, KEY_REGISTER}) {}

  void ShowRow(u32 row) { ShowBank(RegisterBankOfRow(row)); }
  // The browser row of the bank shown, -1 for none.
  s32 Row() const { return RegisterRowOfBank(Bank() == SLOT_LIST_NO_BANK ? -1 : static_cast<s32>(Bank())); }
  // Stores into the marked register: the panel model remembers the bank and the status line
  // shows "Register Stored". Otherwise StoreSelected's answer.
  ERRVAL Store();
};
