#pragma once
// Z80DPRAMTEST: the Z80 tests its whole DPRAM window from its own side, in two parts: the
// memory-test program at 0 over 0x200-0x7FF, then the program relocated to 0x200 over
// 0x000-0x1FF.
#include "diagnostics/card/cDiagTool.h"

class cZ80DpramTest : public cDiagTool {
 public:
  cZ80DpramTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL m_RunTest(u16 card, u16 z80);

 private:
  ERRVAL RunUpperPart();
  ERRVAL RunLowerPart();
};
