/*
 * Writes or reads one mixer host register of a card's block and keeps the request and the byte
 * read in public members; the command handler only writes.
 */
#include "diagnostics/card/cCMixHostRegisterTool.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/card/cReverbCard.h"

cCMixHostRegisterTool::cCMixHostRegisterTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagCommand(console, commandLine, "", "", "", DIAG_FUNCTION, 3) {
  m_CardObject = card;
}

s32 cCMixHostRegisterTool::m_LocalCommandHandler() {
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u8 reg = static_cast<u8>(DiagHex(Token(2)));
  const u8 data = static_cast<u8>(DiagHex(Token(3)));
  // The block is not a token: each repeat writes to m_Block, which is 0 at first or else the block
  // of the latest Write or Read.
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 3), [&](u32) { Write(card, m_Block, reg, data); });
  return 0;
}

bool cCMixHostRegisterTool::Checked(u16 card, u16 block) {
  if (!CheckCardId(*this, card, true)) return false;
  if (block >= FENN_CMIX_BLOCKS) {
    m_QuietOutput("CMix ID out of range\r");
    return false;
  }
  return true;
}

ERRVAL cCMixHostRegisterTool::Write(u16 card, u16 block, u8 reg, u8 data) {
  // The request is stored before any check, so the members hold it even when the card is closed or
  // the write fails.
  m_Card = card;
  m_Block = block;
  m_Register = reg;
  m_Data = data;
  if (!DiagCardOpen(m_CardObject)) return ERRVAL_OK;
  if (!Checked(card, block)) return ERRVAL_UNDEFINED;
  if (const ERRVAL error = m_CardObject->WriteCMIXRegister(card, block, reg, data)) {
    m_Output("Error setting CMix Host Register");
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

ERRVAL cCMixHostRegisterTool::Read(u16 card, u16 block, u8 reg) {
  m_Card = card;
  m_Block = block;
  m_Register = reg;
  if (!DiagCardOpen(m_CardObject)) return ERRVAL_OK;
  if (!Checked(card, block)) return ERRVAL_UNDEFINED;
  // On success the byte read lands in m_Data.
  if (const ERRVAL error = m_CardObject->ReadCMIXRegister(card, block, reg, &m_Data)) {
    m_Output("Error reading CMix Host Register");
    m_OutputErrval(error);
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}
