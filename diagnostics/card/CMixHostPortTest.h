#pragma once
// CMIXHOSTPORTTEST: walks a one through a mixer block's test control (host) register and
// reads each value back through the block's ports. The register is left at 0x80.
#include "diagnostics/engine/cDiagCommand.h"

class cCMixHostPortTest : public cDiagCommand {
 public:
  cCMixHostPortTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 block);
};
