#pragma once
// DORAZADOVWCSTEST: the Z80 runs the memory-test program over one chip's control store.
#include "diagnostics/card/cDiagTool.h"

class cDorazadovWCSTest : public cDiagTool {
 public:
  cDorazadovWCSTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 z80, u16 dorazadov);
};
