#pragma once
// DORAZADOVDRAMTEST: loads and starts the DRAM test program, lets it run for a fixed time
// and checks the sums it reports.
#include "diagnostics/card/cDorazadovDramTool.h"

// read_data of a run in which every word read back what was written.
constexpr u32 DRAM_TEST_PASSED = 0x3BFFF1;

class cDorazadovDramTest : public cDorazadovDramTool {
 public:
  cDorazadovDramTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunTestPass(u16 card, u16 z80, u8 dorazadov);

 private:
  // Pumps and waits a fixed time, the program's time to run.
  void Wait(u32 delays, u32 units);
};
