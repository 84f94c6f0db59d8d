/*
 * Gives each card operation the name it has in the interface. The call log uses these names to
 * label entries. FindOp in the description parser matches a fail line's operation word against
 * them, so the strings must match the enumerator spellings exactly. Renaming a string changes
 * which words description files may use and how past logs read.
 */
#include "platform/fennapi/FennOp.h"

// Every enumerator has its own case, so a switch-checking compiler warning flags a new operation
// added here without a name.
const char* FennOpName(FennOp op) {
  switch (op) {
    case FennOp::Init: return "Init";
    case FennOp::DownloadCode: return "DownloadCode";
    case FennOp::Shutdown: return "Shutdown";
    case FennOp::GetConfiguration: return "GetConfiguration";
    case FennOp::GetPeriodicData: return "GetPeriodicData";
    case FennOp::WriteCardMemory: return "WriteCardMemory";
    case FennOp::ReadCardMemory: return "ReadCardMemory";
    case FennOp::WriteIOBackplane: return "WriteIOBackplane";
    case FennOp::ReadIOBackplane: return "ReadIOBackplane";
    case FennOp::SetIOMaster: return "SetIOMaster";
    case FennOp::WriteCMIXRegister: return "WriteCMIXRegister";
    case FennOp::WriteCMIXMemory: return "WriteCMIXMemory";
    case FennOp::UpdateCMIXInputMap: return "UpdateCMIXInputMap";
    case FennOp::SendCMIXMap: return "SendCMIXMap";
    case FennOp::GetDoublespeedMixer: return "GetDoublespeedMixer";
    case FennOp::GetAlgLineCount: return "GetAlgLineCount";
    case FennOp::WriteMixerCoefficient: return "WriteMixerCoefficient";
    case FennOp::ApplyMuteMask: return "ApplyMuteMask";
    case FennOp::ApplyUnmuteMask: return "ApplyUnmuteMask";
    case FennOp::EnableWordclockProcessing: return "EnableWordclockProcessing";
    case FennOp::SendZ80Command: return "SendZ80Command";
    case FennOp::RunBootDiagnostics: return "RunBootDiagnostics";
    case FennOp::InitAudioKernel: return "InitAudioKernel";
    case FennOp::LoadChipProgram: return "LoadChipProgram";
    case FennOp::LoadExtensionKernel: return "LoadExtensionKernel";
    case FennOp::StopBackground: return "StopBackground";
    case FennOp::ReadZ80Memory: return "ReadZ80Memory";
    case FennOp::WriteZ80Memory: return "WriteZ80Memory";
    case FennOp::StartZ80Program: return "StartZ80Program";
    case FennOp::SetDoubleSpeed: return "SetDoubleSpeed";
    case FennOp::WriteCMIXMap: return "WriteCMIXMap";
    case FennOp::HoldZ80Reset: return "HoldZ80Reset";
    case FennOp::ReleaseZ80Reset: return "ReleaseZ80Reset";
    case FennOp::HoldChipReset: return "HoldChipReset";
    case FennOp::ReleaseChipReset: return "ReleaseChipReset";
    case FennOp::EnableCMIXEngine: return "EnableCMIXEngine";
  }
  // Reached only for a value outside the enumerators, such as a cast from an out-of-range number.
  // FindOp never produces such a value, since it walks only the listed range.
  return "Unknown";
}
