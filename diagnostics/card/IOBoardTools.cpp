/*
 * Provides the IOTOOLS board tools that write a backplane board's registers, and the reads their
 * dialogs use. cIOBoardTool takes one DIAG_IO_BOARD_TOOLS row; FindBoard opens and checks the
 * card, makes it the I/O master and looks up the board's slot. Write and ReadRegisters work
 * relative to that slot. cIOAESBdTool reuses FindBoard with the file-local AES row and adds a
 * register index into kAesRegisters. m_Data, m_Id and m_RegId keep the last request or read so a
 * dialog can show them.
 */
#include "diagnostics/card/IOBoardTools.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

// Offset of the control register from the board's slot; offset 0 is read as the identity byte.
constexpr u32 kControlRegister = 1;

// Offsets from the AES board's slot, in two groups 0x20 apart: 0x000-0x080, then 0x100-0x1E0.
constexpr struct {
  u32 offset;
  const char* name;
} kAesRegisters[] = {
    {0x000, "ID Reg"},           {0x020, "FPGA Control reg"},  {0x040, "Lock Reg"},
    {0x060, "TX Sync Reg"},      {0x080, "Octal Select Reg"},  {0x100, "Crystal AES RX #1"},
    {0x120, "Crystal AES RX #2"}, {0x140, "Crystal AES RX #3"}, {0x160, "Crystal AES RX #4"},
    {0x180, "Crystal AES TX #1"}, {0x1A0, "Crystal AES TX #2"}, {0x1C0, "Crystal AES TX #3"},
    {0x1E0, "Crystal AES TX #4"},
};
// Thirteen entries; RegIdValid accepts register ids 0 to 12.
constexpr u8 kAesRegisterCount = sizeof kAesRegisters / sizeof kAesRegisters[0];

// Only cIOAESBdTool uses this row. FindBoard takes its board type and master-failure text from it,
// and with errorText false no error text follows.
const IO_BOARD_TOOL_ROW kAesRow = {"IOAESBDTOOL", "IOAESBdTool CardId RegID Data", "IOBackPlane\\IOAESBdTool.htm",
                                   IO_BOARD_AES, "AES", "Error: %d selecting card %d as the IO Master\r",
                                   "Error: %d writing to the IO AES board Crtl reg\r", false};

}  // namespace

// Only the analog-in row has errorText true, so only its failures add the error's text after the
// failure line.
const IO_BOARD_TOOL_ROW DIAG_IO_BOARD_TOOLS[3] = {
    {"IOCLOCKBDTOOL", "IOClockBdTool CardId", "IOBackPlane\\IOClockBdTool.htm", IO_BOARD_CLOCK, "Clock", "Error: %d selecting card %d as the IO Master",
     "Error: %d writing to the IO Clock board Crtl reg", false},
    {"IOAINBDTOOL", "IOAInBdTool CardId", "IOBackPlane\\IOAInBdTool.htm", IO_BOARD_ANALOG_IN, "Analog In", "Error: %d selecting card %d as the IO Master",
     "Error: %d writing to the IO AIn board Crtl reg", true},
    {"IOAOUTBDTOOL", "IOAOutBdTool CardId", "IOBackPlane\\IOAOutBdTool.htm", IO_BOARD_ANALOG_OUT, "Analog Out", "Error: %d selecting card %d as the IO Master",
     "Error: %d writing to the IO AOut board Crtl reg", false},
};

// The AES tool needs three arguments (card, register, data); the others need two (card, data).
cIOBoardTool::cIOBoardTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                           const IO_BOARD_TOOL_ROW& row)
    : cDiagTool(console, commandLine, row.keyword, row.usage, row.helpPath, DIAG_FUNCTION,
                row.boardType == IO_BOARD_AES ? 3 : 2),
      mRow(&row) {
  m_CardObject = card;
}

s32 cIOBoardTool::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  // The data byte is parsed as hex while the card number is parsed as decimal.
  const u8 data = static_cast<u8>(DiagHex(Token(2)));
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 2), [&](u32) { Write(card, data); });
  return 0;
}

u16 cIOBoardTool::FindBoard(u16 card) {
  // Stored before any check, so the dialog's card field follows the request even when the checks
  // fail.
  m_CardIndex = card;
  if (!DiagCardOpen(m_CardObject) || !CheckCardId(*this, card, true)) return DIAG_NO_IO_CARD;
  // A failure formats masterFailure with the error first and the card second, matching its "%d ...
  // card %d" order.
  if (const ERRVAL error = Card().SetIOMaster(card)) {
    m_Output(DiagFormat(mRow->masterFailure, error, card));
    if (mRow->errorText) m_OutputErrval(error);
    return DIAG_NO_IO_CARD;
  }
  const u16 slot = Card().GetIOCardAddress(card, mRow->boardType);
  if (slot == DIAG_NO_IO_CARD) m_Output(DiagFormat("Error: no IO %s board found\r", mRow->boardName));
  return slot;
}

ERRVAL cIOBoardTool::Write(u16 card, u8 data) {
  // Kept before the board is looked up, so m_Data shows the requested byte even if the write never
  // happens.
  m_Data = data;
  const u16 slot = FindBoard(card);
  if (slot == DIAG_NO_IO_CARD) return ERRVAL_UNDEFINED;
  if (const ERRVAL error = Card().WriteIOBackplane(card, slot + kControlRegister, data)) {
    m_Output(DiagFormat(mRow->writeFailure, error));
    if (mRow->errorText) m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

ERRVAL cIOBoardTool::ReadRegisters(u16 card) {
  const u16 slot = FindBoard(card);
  if (slot == DIAG_NO_IO_CARD) return ERRVAL_UNDEFINED;
  // Both reads are tried even when the first fails; the result is the last error, or ERRVAL_OK.
  ERRVAL result = ERRVAL_OK;
  if (const ERRVAL error = Card().ReadIOBackplane(card, slot, &m_Id)) {
    m_Output(DiagFormat("Error: %d reading to the IO %s board Id reg\r", error, mRow->boardName));
    result = error;
  }
  if (const ERRVAL error = Card().ReadIOBackplane(card, slot + kControlRegister, &m_Data)) {
    m_Output(DiagFormat("Error: %d reading to the IO %s board Crtl reg\r", error, mRow->boardName));
    result = error;
  }
  return result;
}

cIOAESBdTool::cIOAESBdTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cIOBoardTool(console, commandLine, card, kAesRow) {}

s32 cIOAESBdTool::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  // The register id is decimal and the data is hex, so "IOAESBdTool 0 5 3F" writes 0x3F to
  // register 5.
  const u8 regId = static_cast<u8>(DiagDecimal(Token(2)));
  const u8 data = static_cast<u8>(DiagHex(Token(3)));
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 3), [&](u32) { Write(card, regId, data); });
  return 0;
}

// With thirteen registers, id 12 passes and id 13 prints "RegisterID must be less than 13".
bool cIOAESBdTool::RegIdValid(u8 regId) {
  if (regId < kAesRegisterCount) return true;
  m_QuietOutput(DiagFormat("RegisterID must be less than %d\r", kAesRegisterCount));
  return false;
}

ERRVAL cIOAESBdTool::Write(u16 card, u8 regId, u8 data) {
  m_RegId = regId;
  m_Data = data;
  // The register id is checked before FindBoard, so a bad id never selects the I/O master.
  if (!DiagCardOpen(m_CardObject) || !CheckCardId(*this, card, true) || !RegIdValid(regId)) return ERRVAL_UNDEFINED;
  const u16 slot = FindBoard(card);
  if (slot == DIAG_NO_IO_CARD) return ERRVAL_UNDEFINED;
  // Register 5 maps to offset 0x100, "Crystal AES RX #1", so the byte goes to slot + 0x100.
  if (const ERRVAL error = Card().WriteIOBackplane(card, slot + kAesRegisters[regId].offset, data)) {
    m_Output(DiagFormat("Error: %d writing to the IO AES board Crtl reg\r", error));
    return ERRVAL_UNDEFINED;
  }
  m_Output(DiagFormat("Wrote 0x%02X to AES board %s register\r", data, kAesRegisters[regId].name));
  return ERRVAL_OK;
}

ERRVAL cIOAESBdTool::ReadRegister(u16 card, u8 regId) {
  m_RegId = regId;
  if (!DiagCardOpen(m_CardObject) || !CheckCardId(*this, card, true) || !RegIdValid(regId)) return ERRVAL_UNDEFINED;
  const u16 slot = FindBoard(card);
  if (slot == DIAG_NO_IO_CARD) return ERRVAL_UNDEFINED;
  ERRVAL result = ERRVAL_OK;
  // The identity byte is read from the slot itself, before the chosen register.
  if (const ERRVAL error = Card().ReadIOBackplane(card, slot, &m_Id)) {
    m_Output(DiagFormat("Error: %d reading to the IO AES board Id reg\r", error));
    result = error;
  }
  // For regId 0 this reads the ID register again, at offset 0x000.
  if (const ERRVAL error = Card().ReadIOBackplane(card, slot + kAesRegisters[regId].offset, &m_Data)) {
    m_Output(DiagFormat("Error: %d reading to the IO AES board Crtl reg\r", error));
    result = error;
  }
  return result;
}
