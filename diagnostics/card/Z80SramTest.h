#pragma once
// Z80SRAMTEST: the memory-test program over every SRAM bank of a Z80, the low banks from
// 0x4000 and the high banks from 0xC000.
#include "diagnostics/card/cDiagTool.h"

class cZ80SramTest : public cDiagTool {
 public:
  cZ80SramTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 z80);

 private:
  ERRVAL TestBanks();
};
