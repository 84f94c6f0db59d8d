/*
 * Clears the buffer and gets the current unit and partition from the panel. It then asks the core
 * for the bank with that partition's type from the current register set. Without a current pair it
 * returns ERRVAL_UNDEFINED.
 */
#include "remote/widgets/BankReading.h"

#include "platform/enums/Errval.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

ERRVAL ReadBank(cPanelModel& panel, u32 bank, BankDataStructure* data) {
  *data = BankDataStructure{};
  DSP_UNIT_ID unit;
  u32 partition;
  if (!panel.CurrentPair(&unit, &partition)) return ERRVAL_UNDEFINED;
  cDRAVuserInterface& core = panel.Core();
  const ERRVAL result =
      core.GetBankData(bank, data, core.CurrentPartitionType(unit, partition), REGISTER_CURRENT_SET);
  // Cleared again on any non-zero result, so the caller never sees what a failed read left.
  if (result != 0) *data = BankDataStructure{};
  return result;
}
