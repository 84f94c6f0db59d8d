#pragma once
// The program list (object 15) of the Programs page: the programs of the browsed preset bank.
#include "remote/ui/RemoteKeys.h"
#include "remote/widgets/cBankSlotList.h"

class cProgramList : public cBankSlotList {
 public:
  cProgramList(cLinkSender* sender, cPanelModel& panel, cRemotePage* owner, u32 index)
      : cBankSlotList(sender, panel, owner, index,
                      {OBJECT_PROGRAM_LIST, "PROGRAM", true, KEY_PROGRAM}) {}
};
