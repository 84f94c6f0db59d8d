#pragma once
// The backplane-board tools of IOTOOLS: IOAESBDTOOL writes one of the AES board's thirteen
// registers; IOAINBDTOOL, IOAOUTBDTOOL and IOCLOCKBDTOOL write their board's control
// register. The AES and clock tools also read registers for their dialogs.
#include "diagnostics/card/cDiagTool.h"

struct IO_BOARD_TOOL_ROW {
  const char* keyword;
  const char* usage;
  const char* helpPath;
  u16 boardType;
  const char* boardName;
  const char* masterFailure;  // with the error and the card
  const char* writeFailure;   // with the error
  bool errorText;            // the error's text follows the failure lines
};

extern const IO_BOARD_TOOL_ROW DIAG_IO_BOARD_TOOLS[3];  // clock, analog in, analog out

class cIOBoardTool : public cDiagTool {
 public:
  cIOBoardTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card, const IO_BOARD_TOOL_ROW& row);
  s32 m_LocalCommandHandler() override;
  // Writes the control register (slot + 1).
  ERRVAL Write(u16 card, u8 data);
  // The dialog's read: identity byte and control register into m_Id and m_Data.
  ERRVAL ReadRegisters(u16 card);

  u8 m_Id = 0;
  u8 m_Data = 0;

 protected:
  // Checks and the I/O master; the board's slot, or DIAG_NO_IO_CARD after its message.
  u16 FindBoard(u16 card);

 private:
  const IO_BOARD_TOOL_ROW* mRow;
};

class cIOAESBdTool : public cIOBoardTool {
 public:
  cIOAESBdTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card);
  s32 m_LocalCommandHandler() override;
  ERRVAL Write(u16 card, u8 regId, u8 data);
  ERRVAL ReadRegister(u16 card, u8 regId);

  u8 m_RegId = 0;

 private:
  bool RegIdValid(u8 regId);
};
