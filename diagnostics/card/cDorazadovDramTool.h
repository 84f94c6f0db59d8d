#pragma once
// DORAZADOVDRAMTOOL (made by its dialog, in no table): loads the DRAM test program from the
// system drive into a Z80 and starts it; the parameter block's peeks and pokes are the
// dialog's way to drive it.
#include "diagnostics/card/cDorazadovTool.h"

// The DRAM test program's parameter block in bank 0 of the Z80.
constexpr u16 DRAM_STATE = 0x4000;
constexpr u16 DRAM_TEST_RESULTS = 0x4001;
constexpr u16 DRAM_WRITE_DATA = 0x4002;
constexpr u16 DRAM_READ_DATA = 0x4006;
constexpr u16 DRAM_BASE_ADDRESS = 0x400A;
constexpr u16 DRAM_CPC_VALUE = 0x4010;
constexpr u16 DRAM_PROGRAM_LOAD = 0x4000;
constexpr u16 DRAM_PROGRAM_START = 0x4020;
// The program may fill the bank window from its load address up to chip 1's window.
constexpr u32 DRAM_PROGRAM_MAX_BYTES = 0x8000 - DRAM_PROGRAM_LOAD;
constexpr u8 DRAM_STATE_STOPPED = 0;
constexpr u8 DRAM_STATE_RUN = 2;

class cDorazadovDramTool : public cDorazadovTool {
 public:
  cDorazadovDramTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                     const char* keyword = "DORAZADOVDRAMTOOL",
                     const char* usage = "DorazadovDramTool CardID Z80ID DorazadovID",
                     const char* helpPath = "ReverbCard\\DorazadovDramTool.htm", s32 count = 3);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card, u16 z80, u8 dorazadov);

  // Loads and starts the program (the shared set-up of the tool and the test).
  ERRVAL SetupDram(u16 card, u16 z80, u8 dorazadov);

  // The parameter block, in bank 0 of the Z80 under test.
  ERRVAL PokeState(u8 state);
  ERRVAL PeekState();
  ERRVAL PeekTestResults();
  ERRVAL PokeBaseAddress(u16 base);
  ERRVAL PeekWriteData();
  ERRVAL PokeWriteData(u32 value);
  ERRVAL PeekReadData();
  ERRVAL PokeCpcValue(u32 value);

  u8 m_State = 0;
  u8 m_TestResults = 0;
  u32 m_WriteData = 0;
  u32 m_ReadData = 0;
  u16 m_DramBase = 0;
  u32 m_CpcValue = 0;

 protected:
  // The checks at the start of a pass (card open, card and Z80 index); keeps card and Z80.
  bool CheckedPassStart(u16 card, u16 z80);

 private:
  ERRVAL StartClock(u16 card);
  ERRVAL LoadProgramFile();
  ERRVAL WriteBlock(u16 address, u32 value, u32 bytes, const char* failure);
  ERRVAL ReadBlock(u16 address, u32* value, u32 bytes, const char* failure);
};
