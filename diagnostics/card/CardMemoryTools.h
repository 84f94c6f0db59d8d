#pragma once
// PEEK56K and POKE56K: read and write words of a card memory space as the 56k sees them.
#include "diagnostics/engine/cDiagTest.h"

class cPeek56k : public cDiagTest {
 public:
  cPeek56k(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  // Prints count words from the address, one a line; a dialog passes its capture text.
  void Peek56k(u16 card, u16 space, u32 address, u32 count, std::string* capture = nullptr);

  u16 m_Card = 0;
  u16 m_Space = 0;
  u32 m_Address = 0;
  u32 m_WordCount = 1;
};

class cPoke56k : public cDiagTest {
 public:
  cPoke56k(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  void Poke56k(u16 card, u16 space, u32 address, u32 data, std::string* capture = nullptr);

  u16 m_Card = 0;
  u16 m_Space = 0;
  u32 m_Address = 0;
  u32 m_Data = 0;
};
