#pragma once
// The base of the card tools and of the tests that run programs on a Z80: the Z80 program
// state (card, range, Z80, bank, the DPRAM window in use and the write program's operands)
// and the operations that load a program into a Z80's window, store bytes anywhere in Z80
// memory through the write program, select a bank, wait for a Z80's signal to the 56k and
// run the memory-test program.
#include "diagnostics/card/Z80Programs.h"
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/cDiagTest.h"

// How one run of a loaded memory-test program is reported (see RunMemoryTestProgram).
struct MEMORY_TEST_RUN {
  u32 interfaceOffset;         // where the program's interface (status first) lies in the window
  u32 polls;                   // status reads before giving up
  const char* releaseError;    // the Z80 could not be released
  const char* timeoutText;     // one line on a time-out; null: status and result are reported
  const char* finishedText;    // written after the poll, or null
  const char* failedText;      // the result says failed
  const char* addressFormat;   // failing address and card; null: no details
  const char* expectedFormat;  // expected and read byte
};

// The DPRAM window of a Z80 in card memory.
u32 DiagZ80Window(u16 z80);

class cDiagTool : public cDiagTest {
 public:
  using cDiagTest::cDiagTest;
  s32 m_LocalCommandHandler() override = 0;

  // Writes a program into the window at the program base, byte by byte; clears the card's
  // code-loaded flag.
  ERRVAL SendCodeToZ80(const u8* bytes, u32 count);
  ERRVAL SendWRITECodeTo();
  ERRVAL SetProgramAddress(u16 address);
  ERRVAL SetProgramData(u8 data);
  // Waits (at most count status reads) for the Z80's bit of the 56k's host-status word and
  // acknowledges it.
  ERRVAL Check56kStatus(u16 z80, u32 count);
  // Clears the Z80's host-status bit, so that a bit an earlier program left set cannot pass
  // the handshake that follows the Z80's next run.
  ERRVAL ClearZ80Signal(u16 z80);
  ERRVAL SetZ80Bank(u8 bank);
  // Stores the bytes from the address on in the stored bank, one write-program run each.
  ERRVAL SetDataAtAddress(u16 address, u32 count, const u8* bytes);
  ERRVAL SendSRAMTestCode();
  // Writes {offset, value} pairs at the program base + offset in space 1, in order; the i-th
  // failing write reports "Error i".
  ERRVAL WriteParameters(const u32 (*parameters)[2], u32 count);
  // The memory-test program's status, result, count and start at the program base + offset.
  ERRVAL WriteMemoryTestParameters(u32 interfaceOffset, u16 start, u16 count);
  // Runs the memory-test program loaded at the program base and reads its result; 0 passed.
  ERRVAL RunMemoryTestProgram(const MEMORY_TEST_RUN& run);
  ERRVAL m_LetZ80RunSRAMTest();
  ERRVAL RunSRAMTest();

  // The Z80 program state, kept between runs.
  u16 m_CardIndex = 0;
  u32 m_StartAddress = 0;
  u16 m_ByteCount = 0;
  u16 m_Z80Index = 0;
  u8 m_Bank = 0;
  u32 m_ProgramBase = 0;
  u32 m_AddressOperandOffset = DIAG_WRITE_ADDRESS_OFFSET;
  u32 m_DataOperandOffset = DIAG_WRITE_DATA_OFFSET;

 protected:
  cReverbCard& Card() { return *m_CardObject; }
  // Writes a message and the error's text; gives -1.
  ERRVAL Fail(const std::string& message, ERRVAL error);
  // One byte of the window as the 56k reads it (space 1); 0 when the read fails.
  u8 PeekWindow(u16 space, u32 offset);
};
