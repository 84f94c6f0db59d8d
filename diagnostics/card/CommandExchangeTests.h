#pragma once
// The mailbox exchange between the 56k and a Z80 in both directions: 56KTOZ80CMDTEST (a Z80
// program waits for a command byte in its mailbox) and Z80TO56KCMDTEST (a Z80 signals the
// 56k and the console awaits the handshake).
#include "diagnostics/card/cDiagTool.h"

class c56kToZ80CmdTest : public cDiagCommand {
 public:
  c56kToZ80CmdTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 z80);
};

class cZ80To56kCmdTest : public cDiagTool {
 public:
  cZ80To56kCmdTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 z80);
};
