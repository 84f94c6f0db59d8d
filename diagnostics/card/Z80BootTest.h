#pragma once
// Z80BOOTTEST: a Z80 runs a tiny program out of reset and reports 0xAA in its window.
#include "diagnostics/engine/cDiagCommand.h"

class cZ80BootTest : public cDiagCommand {
 public:
  cZ80BootTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 z80);
};
