#pragma once
// DPRAMTEST: the host side of a Z80's DPRAM window, with four patterns and the address as
// data, up to (not into) the mailbox. The Z80 stays in reset afterwards.
#include "diagnostics/engine/cDiagCommand.h"

class cDpramTest : public cDiagCommand {
 public:
  cDpramTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 z80);

 private:
  // Writes the byte value(address) to every byte of the range, then reads them back.
  bool WriteAndCompare(u16 card, u32 window, u32 length, u8 (*value)(u32 address, u8 pattern), u8 pattern,
                       const char* writeError);
};
