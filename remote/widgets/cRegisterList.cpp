/*
 * Stores the marked register; only on success does the panel record the bank and status.
 */
#include "remote/widgets/cRegisterList.h"

#include "remote/ui/cPanelModel.h"

ERRVAL cRegisterList::Store() {
  const u32 bank = Bank();
  const ERRVAL result = StoreSelected();
  if (result != 0) return result;
  mPanel.SetLastStoredBank(bank);
  mPanel.SetStatusText("Register Stored");
  return 0;
}
