#pragma once
// PEEKZ80 and POKEZ80: read and write Z80 memory through the card's standard code. They
// keep card, Z80, bank, address (and PEEKZ80 its count) between runs.
#include "diagnostics/card/cDiagTool.h"

class cPeekZ80 : public cDiagTool {
 public:
  cPeekZ80(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  // Prints count bytes from the address, eight a line; a dialog passes its capture text.
  void PeekZ80(u16 card, u16 z80, u8 bank, u16 address, u16 count, std::string* capture = nullptr);
};

class cPokeZ80 : public cDiagTool {
 public:
  cPokeZ80(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  void PokeZ80(u16 card, u16 z80, u8 bank, u16 address, u8 data, std::string* capture = nullptr);
};
