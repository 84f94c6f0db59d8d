#pragma once
// PEEKIO and POKEIO: read and write any backplane address through a DSP card.
#include "diagnostics/engine/cDiagCommand.h"

class cPeekIO : public cDiagCommand {
 public:
  cPeekIO(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  void PeekIO(u16 card, u32 address, std::string* capture = nullptr);
};

class cPokeIO : public cDiagCommand {
 public:
  cPokeIO(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  void PokeIO(u16 card, u32 address, u8 data, std::string* capture = nullptr);
};
