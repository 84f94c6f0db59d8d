#pragma once
// Z80WAITTEST: with the word clocks running, a Z80 program writes a chip's registers and
// reads one back, which it can only do when the chip's bus answers.
#include "diagnostics/card/cDorazadovTool.h"

class cZ80WaitTest : public cDorazadovTool {
 public:
  cZ80WaitTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 z80, u16 dorazadov);

 private:
  ERRVAL StartClocks(u16 card);
};
