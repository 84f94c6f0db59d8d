#pragma once
// Names the operations of the simulated card, for its call log and its fault injection.
#include "platform/os/Types.h"

enum class FennOp : u32 {
  Init,
  DownloadCode,
  Shutdown,
  GetConfiguration,
  GetPeriodicData,
  WriteCardMemory,
  ReadCardMemory,
  WriteIOBackplane,
  ReadIOBackplane,
  SetIOMaster,
  WriteCMIXRegister,
  WriteCMIXMemory,
  UpdateCMIXInputMap,
  SendCMIXMap,
  GetDoublespeedMixer,
  GetAlgLineCount,
  WriteMixerCoefficient,
  ApplyMuteMask,
  ApplyUnmuteMask,
  EnableWordclockProcessing,
  SendZ80Command,
  RunBootDiagnostics,
  InitAudioKernel,
  LoadChipProgram,
  LoadExtensionKernel,
  StopBackground,
  ReadZ80Memory,
  WriteZ80Memory,
  StartZ80Program,
  SetDoubleSpeed,
  WriteCMIXMap,
  HoldZ80Reset,
  ReleaseZ80Reset,
  HoldChipReset,
  ReleaseChipReset,
  EnableCMIXEngine,
};

// The operation's name as it appears in the interface ("WriteCardMemory").
const char* FennOpName(FennOp op);
