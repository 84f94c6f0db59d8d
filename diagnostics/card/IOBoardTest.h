#pragma once
// The four backplane-board tests of IOTOOLS: each walks a single bit through its board's
// control register, reading every value back, and writes the register's byte back after.
#include "diagnostics/engine/cDiagTest.h"

struct IO_BOARD_TEST_ROW {
  const char* keyword;
  const char* usage;
  const char* helpPath;
  const char* title;
  u32 failureId;
  u16 boardType;
  u32 controlOffset;  // the control register within the board's slot
  u8 firstBit;        // the clock board's bit 0 is never walked
  const char* boardName;
};

extern const IO_BOARD_TEST_ROW DIAG_IO_BOARD_TESTS[4];

class cIOBoardTest : public cDiagTest {
 public:
  cIOBoardTest(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card, const IO_BOARD_TEST_ROW& row);
  s32 m_LocalCommandHandler() override;
  ERRVAL RunPass(u16 card);

 private:
  // Writes the board's read or write message and the error's text; gives -1.
  ERRVAL Fail(const char* format, ERRVAL error);

  const IO_BOARD_TEST_ROW& mRow;
};
