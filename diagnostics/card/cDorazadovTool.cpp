/*
 * Reaches a Dorazadov chip through its Z80's bank 0. SelectDevice turns m_Device into a Z80 index,
 * a chip and that chip's window base. Every register, ADF and control-store access below is then
 * an offset from m_ChipWindow, written through WriteChip or read with the card's Z80 read.
 * SelectDevice therefore has to run first; otherwise these methods act on the window left by the
 * last selection, which is chip 0's at construction.
 */
#include "diagnostics/card/cDorazadovTool.h"

#include "diagnostics/engine/DiagFormat.h"

#include <algorithm>
#include <array>

// Any nonzero chip number gives chip 1's window, so chip 5 maps to 0x8000 just as chip 1 does.
u32 DorazadovWindow(u16 chip) { return chip != 0 ? DORAZADOV_WINDOW_CHIP_1 : DORAZADOV_WINDOW_CHIP_0; }

cDorazadovTool::cDorazadovTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                               const char* keyword, const char* usage, const char* helpPath, s32 count)
    : cCMixTool(console, commandLine, card, keyword, usage, helpPath, count) {}

void cDorazadovTool::SelectDevice() {
  if (m_Device >= DORAZADOV_DEVICES) return;
  // There are two chips per Z80: device 3 gives Z80 1, chip 1, window 0x8000, and device 2 gives
  // Z80 1, chip 0, window 0x3000.
  m_Z80Index = m_Device / 2;
  m_Chip = m_Device % 2;
  // WriteChip and ReadAdfLocation pass bank 0 as a literal, not m_Bank.
  m_Bank = 0;
  m_ChipWindow = DorazadovWindow(m_Chip);
}

ERRVAL cDorazadovTool::WriteChip(u32 address, const u8* bytes, u32 count) {
  // The address is cut to 16 bits for the Z80 call, and the card refuses a count over its Z80
  // transfer limit with its format error.
  if (const ERRVAL error =
          Card().WriteZ80Memory(m_CardIndex, m_Z80Index, 0, static_cast<u16>(address), count, bytes)) {
    m_QuietOutput(DiagFormat("Error poking Z80 address 0x%04X on card %d\r", address, m_CardIndex));
    m_OutputErrval(error);
    return error;
  }
  return ERRVAL_OK;
}

ERRVAL cDorazadovTool::WriteTerviRegister(u32 offset, u8 value) { return WriteChip(m_ChipWindow + offset, &value, 1); }

ERRVAL cDorazadovTool::SetAdfWork() {
  static constexpr struct {
    u32 offset;
    const char* failure;
  } kRegisters[] = {{0xB74, "Error setting Dorazadov Wait State 0\r"},
                    {0xB75, "Error setting Dorazadov Wait State 1\r"},
                    {0xB78, "Error setting Dorazadov Sub mode 0\r"},
                    {0xB7F, "Error setting Dorazadov reset control\r"}};
  // Writes 0 to the four registers in table order and stops at the first failure, whose message
  // follows WriteChip's own.
  for (const auto& reg : kRegisters) {
    if (WriteTerviRegister(reg.offset, 0) != ERRVAL_OK) {
      m_QuietOutput(reg.failure);
      return ERRVAL_UNDEFINED;
    }
  }
  return ERRVAL_OK;
}

ERRVAL cDorazadovTool::WriteAdfLocation(u8 location, u32 value) {
  // The value goes out as 24 bits, low byte first: 0x123456 gives 56 34 12, and bits above 23 are
  // dropped. Each location takes 4 bytes, so location 2 is at window + 8.
  const u8 bytes[3] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16)};
  return WriteChip(m_ChipWindow + 4u * location, bytes, 3);
}

ERRVAL cDorazadovTool::ReadAdfLocation(u8 location, u32* value) {
  // The location number written to the read latch chooses what the 3-byte read at the window base
  // then returns.
  if (const ERRVAL error = WriteChip(m_ChipWindow + DORAZADOV_READ_LATCH, &location, 1)) return error;
  u8 bytes[3] = {};
  if (const ERRVAL error = Card().ReadZ80Memory(m_CardIndex, m_Z80Index, 0, static_cast<u16>(m_ChipWindow), 3, bytes)) {
    m_QuietOutput(DiagFormat("Error peeking Z80 address 0x%04X on card %d\r", m_ChipWindow, m_CardIndex));
    m_OutputErrval(error);
    return error;
  }
  *value = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16);
  return ERRVAL_OK;
}

ERRVAL cDorazadovTool::FillWcsWithNops() {
  const std::array<u8, DORAZADOV_TRANSFER> nops = {};
  // 1280 bytes in 24-byte writes make 53 full writes (1272 bytes) and a final 8-byte write.
  for (u32 done = 0; done < DORAZADOV_WCS_BYTES; done += DORAZADOV_TRANSFER) {
    const u32 count = std::min<u32>(DORAZADOV_TRANSFER, DORAZADOV_WCS_BYTES - done);
    if (const ERRVAL error = WriteChip(m_ChipWindow + DORAZADOV_WCS + done, nops.data(), count)) return error;
  }
  return ERRVAL_OK;
}
