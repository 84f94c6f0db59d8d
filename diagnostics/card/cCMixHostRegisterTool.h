#pragma once
// The mixer host-register tool that its dialog makes: writes or reads one register of a
// block. It stands in no table.
#include "diagnostics/engine/cDiagCommand.h"

class cCMixHostRegisterTool : public cDiagCommand {
 public:
  cCMixHostRegisterTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  // card (decimal), register and data (hexadecimal), repeats: the write, once a repeat.
  s32 m_LocalCommandHandler() override;
  // 0 also when the card is not open (nothing is written then).
  ERRVAL Write(u16 card, u16 block, u8 reg, u8 data);
  ERRVAL Read(u16 card, u16 block, u8 reg);

  u16 m_Card = 0;
  u16 m_Block = 0;
  u8 m_Register = 0;
  u8 m_Data = 0;

 private:
  bool Checked(u16 card, u16 block);
};
