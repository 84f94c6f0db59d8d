#pragma once
// DORAZADOVADFTEST: a Z80 program walks every ADF location of one chip through the read
// latch; the test runs it the asked number of times (0: until a run fails or a key).
#include "diagnostics/card/cDorazadovAdfTool.h"

class cDorazadovAdfTest : public cDorazadovAdfTool {
 public:
  cDorazadovAdfTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunTest(u16 card, u8 device, u32 repeats);

 private:
  // One run of the loaded program; 0 when it passed.
  ERRVAL RunOnce();
  void ReportFailure();
};
