/*
 * Drives a Z80 from the host through its DPRAM window. Programs are written byte by byte at
 * m_ProgramBase, and their operands and parameters are patched in place. The Z80 is held in reset,
 * released, and then watched either through its bit in the 56k's host-status word or through a
 * status byte in the window. Storing data in Z80 memory goes through the small write program: its
 * address and data operands are patched, the Z80 is run, and the handshake confirms each store.
 * All these calls share the member state, so m_CardIndex and m_Z80Index must be set first.
 */
#include "diagnostics/card/cDiagTool.h"

#include "diagnostics/engine/DiagFormat.h"

namespace {

constexpr u32 kHandshakeReads = 65535;
constexpr u32 kSramTestReads = 100000;
constexpr u32 kMailboxOffset = 0x7FE;  // the command byte the 56k acknowledges with
constexpr u32 kWriteProgramSettle = 50;
constexpr u16 kBankBytes = 0x4000;

// Any nonzero Z80 index gets the Z80 1 host-status bit; index 0 gets the Z80 0 bit.
u32 SignalMask(u16 z80) { return z80 != 0 ? FENN_HOST_STATUS_Z80_1 : FENN_HOST_STATUS_Z80_0; }

const MEMORY_TEST_RUN kSramRun = {
    MEMTEST_STATUS,
    kSramTestReads,
    "\r\nError un-resetting the Z80 in m_LetZ80RunSRAMTest\r",
    nullptr,
    nullptr,
    "\r\nSRAM test failed!!!!!\r",
    "\r\nError at address 0x%04X on card %d\r",
    "\r\nExpected %02x,  got %02x\r",
};

}  // namespace

u32 DiagZ80Window(u16 z80) { return z80 != 0 ? FENN_DPRAM_WINDOW_Z80_1 : FENN_DPRAM_WINDOW_Z80_0; }

ERRVAL cDiagTool::Fail(const std::string& message, ERRVAL error) {
  m_QuietOutput(message);
  m_OutputErrval(error);
  return ERRVAL_UNDEFINED;
}

u8 cDiagTool::PeekWindow(u16 space, u32 offset) {
  u32 value = 0;
  // A failed read gives 0, which callers cannot tell apart from a stored 0.
  if (Card().ReadCardMemory(m_CardIndex, space, m_ProgramBase + offset, &value) != ERRVAL_OK) return 0;
  return static_cast<u8>(value);
}

ERRVAL cDiagTool::SendCodeToZ80(const u8* bytes, u32 count) {
  for (u32 i = 0; i < count; ++i) {
    const u32 address = m_ProgramBase + i;
    if (const ERRVAL error = Card().WriteCardMemory(m_CardIndex, 0, address, bytes[i])) {
      return Fail(DiagFormat("\r\nSendCodeToZ80: Error poking address 0x%08X on card %d\r", address, m_CardIndex),
                  error);
    }
  }
  // Reached only when every byte was written.
  Card().ClearCodeLoaded();
  return ERRVAL_OK;
}

ERRVAL cDiagTool::SendWRITECodeTo() {
  if (const ERRVAL error = Card().HoldZ80Reset(m_CardIndex, m_Z80Index)) {
    return Fail("\r\nError resetting the Z80 in SendWRITECodeTo\r", error);
  }
  m_Delay(kWriteProgramSettle);
  const ERRVAL result = SendCodeToZ80(DIAG_WRITE_PROGRAM.data(), DIAG_WRITE_PROGRAM.size());
  // The operand offsets are set even when the load failed.
  m_AddressOperandOffset = DIAG_WRITE_ADDRESS_OFFSET;
  m_DataOperandOffset = DIAG_WRITE_DATA_OFFSET;
  return result;
}

ERRVAL cDiagTool::SetProgramAddress(u16 address) {
  // Little-endian: 0x1234 puts 0x34 at the address operand and 0x12 one byte above it.
  const u8 bytes[2] = {static_cast<u8>(address), static_cast<u8>(address >> 8)};
  for (u32 i = 0; i < 2; ++i) {
    const u32 where = m_ProgramBase + m_AddressOperandOffset + i;
    if (const ERRVAL error = Card().WriteCardMemory(m_CardIndex, 0, where, bytes[i])) {
      return Fail(DiagFormat("\r\nError poking address 0x%08X on card %d\r", where, m_CardIndex), error);
    }
  }
  return ERRVAL_OK;
}

ERRVAL cDiagTool::SetProgramData(u8 data) {
  const u32 where = m_ProgramBase + m_DataOperandOffset;
  if (const ERRVAL error = Card().WriteCardMemory(m_CardIndex, 0, where, data)) {
    return Fail(DiagFormat("\r\nError poking address 0x%08X on card %d\r", where, m_CardIndex), error);
  }
  return ERRVAL_OK;
}

ERRVAL cDiagTool::Check56kStatus(u16 z80, u32 count) {
  const u32 mask = SignalMask(z80);
  // Also points m_ProgramBase at this Z80's window, which the mailbox write below and later calls
  // use.
  m_ProgramBase = DiagZ80Window(z80);
  u32 status = 0;
  bool signalled = false;
  // A count of 0 reads nothing and times out at once, reporting status 0.
  for (u32 i = 0; i < count && !signalled; ++i) {
    if (const ERRVAL error =
            Card().ReadCardMemory(m_CardIndex, FENN_HOST_STATUS_SPACE, FENN_HOST_STATUS_ADDRESS, &status)) {
      return Fail(DiagFormat("\r\nCheck56KStatus: Error peeking address 0x%08X on card %d\r",
                             FENN_HOST_STATUS_ADDRESS, m_CardIndex),
                  error);
    }
    status &= FENN_MAX_ADDRESS;
    signalled = (status & mask) != 0;
  }
  if (!signalled) {
    m_QuietOutput(DiagFormat("\r\nCheck56kStatus: Timed out waiting for handshake. Got: 0x%06X\r", status));
    return ERRVAL_UNDEFINED;
  }
  // Acknowledges in two writes: it zeroes the mailbox byte at window + 0x7FE, then writes the
  // status word back with only this Z80's bit cleared.
  if (const ERRVAL error = Card().WriteCardMemory(m_CardIndex, 1, m_ProgramBase + kMailboxOffset, 0)) {
    return Fail("\r\nCheck56kStatus: Error poking the command address in the DPRAM", error);
  }
  if (const ERRVAL error =
          Card().WriteCardMemory(m_CardIndex, FENN_HOST_STATUS_SPACE, FENN_HOST_STATUS_ADDRESS, status & ~mask)) {
    return Fail(DiagFormat("\r\nCheck56kStatus: Error poking address 0x%08X on card %d\r", FENN_HOST_STATUS_ADDRESS,
                           m_CardIndex),
                error);
  }
  return ERRVAL_OK;
}

ERRVAL cDiagTool::ClearZ80Signal(u16 z80) {
  u32 status = 0;
  ERRVAL error = Card().ReadCardMemory(m_CardIndex, FENN_HOST_STATUS_SPACE, FENN_HOST_STATUS_ADDRESS, &status);
  if (error == ERRVAL_OK) {
    // Read-modify-write: the other bits within FENN_MAX_ADDRESS are kept, and any bits above it
    // are dropped.
    error = Card().WriteCardMemory(m_CardIndex, FENN_HOST_STATUS_SPACE, FENN_HOST_STATUS_ADDRESS,
                                   status & FENN_MAX_ADDRESS & ~SignalMask(z80));
  }
  if (error != ERRVAL_OK) {
    return Fail(DiagFormat("\r\nError clearing the host status on card %d\r", m_CardIndex), error);
  }
  return ERRVAL_OK;
}

ERRVAL cDiagTool::SetZ80Bank(u8 bank) {
  // DIAG_Z80_HIGHEST_BANK is the top bank; a higher bank is refused before the Z80 is touched.
  if (bank > DIAG_Z80_HIGHEST_BANK) {
    m_Output("Bank must be 0-3\r");
    return ERRVAL_UNDEFINED;
  }
  // The write program stores the bank number in the bank register; the program only runs when the
  // Z80 is released below.
  if (SendWRITECodeTo() != ERRVAL_OK || SetProgramAddress(DIAG_Z80_BANK_REGISTER) != ERRVAL_OK ||
      SetProgramData(bank) != ERRVAL_OK) {
    return ERRVAL_UNDEFINED;
  }
  if (const ERRVAL error = Card().HoldZ80Reset(m_CardIndex, m_Z80Index)) {
    return Fail("\r\nError resetting the Z80 in SetZ80Bank\r", error);
  }
  // The old signal is cleared while the Z80 is held, so only the signal of this run can satisfy
  // the handshake.
  if (ClearZ80Signal(m_Z80Index) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  if (const ERRVAL error = Card().ReleaseZ80Reset(m_CardIndex, m_Z80Index)) {
    return Fail("\r\nError un-resetting the Z80 in SetZ80Bank\r", error);
  }
  // The bank is recorded before the handshake, so it stays recorded even when the handshake times
  // out.
  m_Bank = bank;
  return Check56kStatus(m_Z80Index, kHandshakeReads) == ERRVAL_OK ? ERRVAL_OK : ERRVAL_UNDEFINED;
}

ERRVAL cDiagTool::SetDataAtAddress(u16 address, u32 count, const u8* bytes) {
  m_ProgramBase = DiagZ80Window(m_Z80Index);
  // Reselects the stored bank, then loads the write program again before the stores.
  if (SetZ80Bank(m_Bank) != ERRVAL_OK || SendWRITECodeTo() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  for (u32 i = 0; i < count; ++i) {
    // The address wraps at 16 bits: 0xFFFF plus one stores at 0x0000.
    if (SetProgramAddress(static_cast<u16>(address + i)) != ERRVAL_OK || SetProgramData(bytes[i]) != ERRVAL_OK) {
      return ERRVAL_UNDEFINED;
    }
    // Each byte is one full run: hold the Z80, clear the old signal, release it and wait for the
    // handshake.
    if (const ERRVAL error = Card().HoldZ80Reset(m_CardIndex, m_Z80Index)) {
      return Fail("\r\nError resetting the Z80 in SetDataAtAddress\r", error);
    }
    if (ClearZ80Signal(m_Z80Index) != ERRVAL_OK) return ERRVAL_UNDEFINED;
    if (const ERRVAL error = Card().ReleaseZ80Reset(m_CardIndex, m_Z80Index)) {
      return Fail("\r\nError un-resetting the Z80 SetDataAtAddress\r", error);
    }
    if (Check56kStatus(m_Z80Index, kHandshakeReads) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

ERRVAL cDiagTool::SendSRAMTestCode() {
  if (const ERRVAL error = Card().HoldZ80Reset(m_CardIndex, m_Z80Index)) {
    return Fail("\r\nError resetting the Z80 in SendWRITECodeTo\r", error);
  }
  SendCodeToZ80(DIAG_MEMORY_TEST_PROGRAM.data(), DIAG_MEMORY_TEST_PROGRAM.size());
  // The count is always the 16 KB of a bank, whatever the count field holds.
  return WriteMemoryTestParameters(0, static_cast<u16>(m_StartAddress), kBankBytes);
}

ERRVAL cDiagTool::WriteParameters(const u32 (*parameters)[2], u32 count) {
  for (u32 i = 0; i < count; ++i) {
    const u32 address = m_ProgramBase + parameters[i][0];
    if (const ERRVAL error = Card().WriteCardMemory(m_CardIndex, 1, address, parameters[i][1])) {
      return Fail(DiagFormat("\r\nCheck56kStatus: Error %u", i + 1), error);
    }
  }
  return ERRVAL_OK;
}

ERRVAL cDiagTool::WriteMemoryTestParameters(u32 interfaceOffset, u16 start, u16 count) {
  // Each 16-bit value goes high byte at +1, then the whole value at +0; a count of 0x4000 puts
  // 0x40 at MEMTEST_COUNT + 1.
  const u32 parameters[][2] = {
      {interfaceOffset + MEMTEST_STATUS, 0xFFFFFFE7},
      {interfaceOffset + MEMTEST_RESULT, 0x15},
      {interfaceOffset + MEMTEST_COUNT + 1, static_cast<u32>(count >> 8)},
      {interfaceOffset + MEMTEST_COUNT, count},
      {interfaceOffset + MEMTEST_START + 1, static_cast<u32>(start >> 8)},
      {interfaceOffset + MEMTEST_START, start},
  };
  return WriteParameters(parameters, 6);
}

ERRVAL cDiagTool::RunMemoryTestProgram(const MEMORY_TEST_RUN& run) {
  Card().HoldZ80Reset(m_CardIndex, m_Z80Index);
  if (const ERRVAL error = Card().ReleaseZ80Reset(m_CardIndex, m_Z80Index)) return Fail(run.releaseError, error);
  m_PumpMessages();
  const u32 status = run.interfaceOffset;
  u8 last = 0;
  bool done = false;
  // Polls the status byte in space 1 until it equals DIAG_PROGRAM_DONE or the poll count runs out.
  for (u32 i = 0; i < run.polls && !done; ++i) {
    last = PeekWindow(1, status);
    done = last == DIAG_PROGRAM_DONE;
  }
  if (!done) {
    if (run.timeoutText != nullptr) {
      m_QuietOutput(run.timeoutText);
    } else {
      m_QuietOutput("\r\nError: Breaking out!\n\r");
      m_QuietOutput(DiagFormat("\r\nRunning status %02x\r", last));
      u32 result = 0;
      // On a time-out with no time-out text, the word after the status is read from space 0 and
      // its low 16 bits are shown.
      Card().ReadCardMemory(m_CardIndex, 0, m_ProgramBase + status + 1, &result);
      m_QuietOutput(DiagFormat("\r\nPASS/FAIL value 0x%04x\r", result & 0xFFFF));
    }
  }
  if (run.finishedText != nullptr) m_QuietOutput(run.finishedText);
  // Bit 0 of the result byte decides the outcome: a clear bit gives 0, even after a time-out.
  if ((PeekWindow(1, status + 1) & 0x01) == 0) return ERRVAL_OK;
  m_QuietOutput(run.failedText);
  if (run.addressFormat != nullptr) {
    // The DPRAM is byte-wide: the failing address is two bytes.
    const u32 address = PeekWindow(1, status + 4) | (PeekWindow(1, status + 5) << 8);
    m_QuietOutput(DiagFormat(run.addressFormat, address, m_CardIndex));
    // The expected byte lies at +2 and the byte read at +3. The address takes its low byte from +4
    // and its high byte from +5, so 0x34 and 0x12 give 0x1234.
    const u8 expected = PeekWindow(1, status + 2);
    const u8 read = PeekWindow(1, status + 3);
    m_QuietOutput(DiagFormat(run.expectedFormat, expected, read));
  }
  m_OutputErrval(ERRVAL_OK);
  return ERRVAL_UNDEFINED;
}

ERRVAL cDiagTool::m_LetZ80RunSRAMTest() { return RunMemoryTestProgram(kSramRun); }

ERRVAL cDiagTool::RunSRAMTest() {
  // Loads the memory-test program, then runs it; the run starts only when the load step gave 0.
  if (SendSRAMTestCode() != ERRVAL_OK || m_LetZ80RunSRAMTest() != ERRVAL_OK) return ERRVAL_UNDEFINED;
  return ERRVAL_OK;
}
