// What the preset library asks of the system object: program conversion, the automation's
// references to session registers and the stored card configuration of System.cfg.
#include "DRAV/System/cDRAV.h"
#include "foundation/Errval.h"

// Converting a stored program object needs its algorithm's plug-in; none is loaded yet,
// so an old program file fails its test and its slot stays empty.
ERRVAL cDRAV::ConvertProgramObject(cCorvathFileStruct*, cCorvathFileStruct*) {
  return ERRVAL_ALGORITHM_NOT_PRESENT;
}

// The automation's program events can refer to session registers only while a session
// is open; no session can be opened yet, so nothing refers to them.
ERRVAL cDRAV::CheckProgramReference(u32, u32) { return 0; }
ERRVAL cDRAV::CheckBankReference(u32) { return 0; }
ERRVAL cDRAV::RewriteProgramReferences(u32, u32, u32, u32) { return 0; }

// The stored card configuration is kept as it is until the I/O cards are known.
bool cDRAV::CheckStoredCards(SYSTEM_STATE*) { return false; }

void cDRAV::DefaultSystemState(SYSTEM_STATE* state) { SetSystemStateDefaults(state); }
