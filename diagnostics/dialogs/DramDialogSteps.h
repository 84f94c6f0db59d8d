#pragma once
// The DRAM dialog's Read and Write: pokes and peeks of the DRAM test program's parameter
// block by field name, with the tool's busy waits between the states.
#include "diagnostics/dialogs/iDiagDialogTools.h"

// Read: the address into "cpc_value", "state" 5 then 6; the value of "read_data".
u32 DramDialogRead(iDiagDialogTools& tools, s32 card, s32 chip, u32 address);
// Write: one pass of the tool's checks and DRAM setup (false: nothing more), then the
// states 1, 5, 7 and 6 around the data and address, with Delay(20000) between them.
bool DramDialogWrite(iDiagDialogTools& tools, s32 card, s32 chip, u32 address, u32 data);
