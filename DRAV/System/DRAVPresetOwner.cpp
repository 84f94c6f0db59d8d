// What the preset library asks of the system object: program conversion, the automation's
// references to session registers, the stored card configuration of System.cfg and its
// writes at start.
#include "DRAV/Partition/cProgramLayer.h"
#include "DRAV/State/SystemStateCards.h"
#include "DRAV/System/cDRAV.h"
#include "platform/enums/Errval.h"

// An old program object is rewritten by its algorithm's plug-in; without the plug-in the
// file fails its test and its slot stays empty.
ERRVAL cDRAV::ConvertProgramObject(cCorvathFileStruct* source, cCorvathFileStruct* destination) {
  return cProgramLayer::ConvertProgramObject(&mAlgorithms, source, destination);
}

// The automation's program events can refer to session registers only while a session
// is open; the engine answers 0 otherwise.
ERRVAL cDRAV::CheckProgramReference(u32 bank, u32 program) {
  return mAutomation.CheckProgramReference(bank, program);
}
ERRVAL cDRAV::CheckBankReference(u32 bank) { return mAutomation.CheckBankReference(bank); }
ERRVAL cDRAV::RewriteProgramReferences(u32 bank, u32 program, u32 unit, u32 partition) {
  return mAutomation.RewriteProgramReferences(bank, program, unit, partition);
}

// Settings the present cards cannot serve, selections moved with their cards, and
// programs stored for machines their groups lack.
bool cDRAV::CheckStoredCards(SYSTEM_STATE* state) {
  const IOCardTable& present = mIOmanager.GetIOCardTable();
  const bool settings = CheckStoredSettings(state, present);
  const bool cards = ::CheckStoredCards(state, present);
  const bool programs = CheckStoredPrograms(state);
  return settings || cards || programs;
}

void cDRAV::DefaultSystemState(SYSTEM_STATE* state) {
  SetSystemStateDefaults(state);
  SetDefaultCardSelections(state, mIOmanager.GetIOCardTable());
}

// The preset library's own rewrites at start go through the one writer, so that a failure
// is told like any other.
ERRVAL cDRAV::SaveSystemConfig(const SYSTEM_STATE* state) {
  WaitForCorvathMutex(mSystemStateMutex, CORVATH_INFINITE);
  const ERRVAL result = mWriteSavedState(*state);
  ReleaseCorvathMutex(mSystemStateMutex);
  return result;
}
