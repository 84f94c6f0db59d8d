#include "remote/widgets/cRegisterList.h"

#include "remote/ui/cPanelModel.h"

int cRegisterList::Store() {
  const u32 bank = Bank();
  if (StoreSelected() != 0) return -1;
  mPanel.SetLastStoredBank(bank);
  mPanel.SetStatusText("Register Stored");
  return 0;
}
