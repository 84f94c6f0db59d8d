/*
 * Writes one ADF location of a selected chip and reads it back. Each pass runs a write step and a
 * read step, and each step first runs the full preparation. That preparation checks that the card
 * is open, the card ID and the device and location ranges, loads the card code when it is not
 * loaded, selects the device and sets it up for ADF work. The written and read values are kept in
 * members, masked to FENN_MAX_ADDRESS, and reported together.
 */
#include "diagnostics/card/cDorazadovAdfTool.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/CardTestRun.h"
#include "diagnostics/engine/DiagFormat.h"

cDorazadovAdfTool::cDorazadovAdfTool(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card,
                                     const char* keyword, const char* usage, const char* helpPath, s32 count)
    : cDorazadovTool(console, commandLine, card, keyword, usage, helpPath, count) {}

s32 cDorazadovAdfTool::m_LocalCommandHandler() {
  // Card and device are read as decimal, location and data as hexadecimal.
  const u16 card = static_cast<u16>(DiagDecimal(Token(1)));
  const u8 device = static_cast<u8>(DiagDecimal(Token(2)));
  const u8 location = static_cast<u8>(DiagHex(Token(3)));
  const u32 data = DiagHex(Token(4));
  m_QuietOutput("Dorazadov ADF Tool: ");
  RunDiagTestPasses(*this, DiagRepeatCount(*m_CommandLine, 4), [&](u32) { RunPass(card, device, location, data); });
  return 0;
}

bool cDorazadovAdfTool::PrepareAdfAccess(u16 card, u8 device, u8 location) {
  // The request is stored before the checks, so the members hold it even when a check fails.
  m_CardIndex = card;
  m_Device = device;
  m_Location = location;
  if (!DiagCardOpen(m_CardObject)) {
    m_QuietOutput("Reverb card Not open\r");
    return false;
  }
  if (!CheckCardId(*this, card, true)) return false;
  if (device >= DORAZADOV_DEVICES) {
    m_QuietOutput(DiagFormat("DeviceID must be less than %d\r", DORAZADOV_DEVICES));
    return false;
  }
  if (location >= DORAZADOV_ADF_LOCATIONS) {
    m_QuietOutput(DiagFormat("Location must be less than %u\r", DORAZADOV_ADF_LOCATIONS));
    return false;
  }
  if (!Card().CodeLoaded()) Card().LoadCode(card);
  SelectDevice();
  if (SetAdfWork() != ERRVAL_OK) {
    m_QuietOutput("Error setting Dorazadov for ADF work\r");
    return false;
  }
  return true;
}

ERRVAL cDorazadovAdfTool::AdfWriteStep(u16 card, u8 device, u8 location, u32 data) {
  // Masked before the checks, so m_AdfWritten holds the masked value even when the step fails.
  m_AdfWritten = data & FENN_MAX_ADDRESS;
  if (!PrepareAdfAccess(card, device, location)) return ERRVAL_UNDEFINED;
  if (WriteAdfLocation(location, m_AdfWritten) != ERRVAL_OK) {
    m_QuietOutput("Error setting Dorazadov ADF location\r");
    return ERRVAL_UNDEFINED;
  }
  return ERRVAL_OK;
}

ERRVAL cDorazadovAdfTool::AdfReadStep(u16 card, u8 device, u8 location) {
  if (!PrepareAdfAccess(card, device, location)) return ERRVAL_UNDEFINED;
  u32 value = 0;
  if (ReadAdfLocation(location, &value) != ERRVAL_OK) {
    m_QuietOutput("Error getting Dorazadov ADF location\r");
    return ERRVAL_UNDEFINED;
  }
  // m_AdfRead changes only when the read worked.
  m_AdfRead = value & FENN_MAX_ADDRESS;
  return ERRVAL_OK;
}

ERRVAL cDorazadovAdfTool::RunPass(u16 card, u8 device, u8 location, u32 data, std::string* capture) {
  cCaptureScope scope(*this, capture);
  // The read step runs only after a successful write step.
  if (AdfWriteStep(card, device, location, data) != ERRVAL_OK || AdfReadStep(card, device, location) != ERRVAL_OK) {
    return ERRVAL_UNDEFINED;
  }
  m_QuietOutput(DiagFormat("Wrote: 0x%06X and Read 0x%06X from ADF location 0x%02X\r", m_AdfWritten, m_AdfRead, location));
  m_QuietOutput("Passed\r");
  return ERRVAL_OK;
}
