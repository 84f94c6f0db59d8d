#pragma once
// DORAZADOVADFTOOL: writes a chip's ADF location, reads it back through the read latch and
// shows both. Its write and read steps are what the ADF dialog calls; they refuse a
// location past the 96 of the ADF, which would land in the chip's microcode.
#include "diagnostics/card/cDorazadovTool.h"

class cDorazadovAdfTool : public cDorazadovTool {
 public:
  cDorazadovAdfTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                    const char* keyword = "DORAZADOVADFTOOL", const char* usage = "DorazadovAdfTool",
                    const char* helpPath = "ReverbCard\\DorazadovAdfTool.htm", s32 count = 4);
  s32 m_LocalCommandHandler() override;

  // One pass of the tool: write, read back, report; 0 when both steps worked.
  ERRVAL RunPass(u16 card, u8 device, u8 location, u32 data, std::string* capture = nullptr);
  ERRVAL AdfWriteStep(u16 card, u8 device, u8 location, u32 data);
  ERRVAL AdfReadStep(u16 card, u8 device, u8 location);

  u8 m_Channel = 0;
  u8 m_Location = 0;
  u32 m_AdfWritten = 0;
  u32 m_AdfRead = 0;

 protected:
  // The checks and preparation both steps share; false ends the step.
  bool PrepareAdfAccess(u16 card, u8 device, u8 location);
};
