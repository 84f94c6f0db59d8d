/*
 * Console commands that read and write words of a card memory space through the card object. Each
 * command handler parses its tokens and calls Peek56k or Poke56k, which a dialog can also call
 * directly with a capture text. Every call stores its arguments in the public fields before
 * checking the card, so the fields hold the last request even when it was refused.
 */
#include "diagnostics/card/CardMemoryTools.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/DiagFormat.h"

cPeek56k::cPeek56k(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagTest(console, commandLine, "PEEK56K", "Peek56k CardID MemSpace 0xAddress Count", "ReverbCard\\Peek56k.htm",
                DIAG_FUNCTION, 3) {
  m_CardObject = card;
}

s32 cPeek56k::m_LocalCommandHandler() {
  // The count token is hex and optional: without a fifth token one word is read, and a count of 0
  // prints nothing.
  const u32 count = TokenCount() > 4 ? DiagHex(Token(4)) : 1;
  Peek56k(static_cast<u16>(DiagDecimal(Token(1))), static_cast<u16>(DiagDecimal(Token(2))),
          DiagHex(Token(3)), count);
  return 0;
}

void cPeek56k::Peek56k(u16 card, u16 space, u32 address, u32 count, std::string* capture) {
  // Restores the previous capture target on every return path, the early refusals included.
  cCaptureScope scope(*this, capture);
  m_Card = card;
  m_Space = space;
  m_Address = address;
  m_WordCount = count;
  if (!DiagCardOpen(m_CardObject) || !CheckCardId(*this, card)) return;
  if (space >= FENN_MEMORY_SPACES) {
    m_Output("Memory space must be 0, 1 or 2\r");
    return;
  }
  // Reading stops at the first failing word, and lines already printed stay printed. Example:
  // address 0x100 with count 3 reads 0x100, 0x101 and 0x102.
  for (u32 i = 0; i < count; ++i) {
    u32 value = 0;
    if (m_CardObject->ReadCardMemory(card, space, address + i, &value) != ERRVAL_OK) {
      m_Output("Peek56k Command: Error peeking 56k on card\r");
      return;
    }
    m_Output(DiagFormat("%08X:  %06X\n", address + i, value & FENN_MAX_ADDRESS));
  }
}

cPoke56k::cPoke56k(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagTest(console, commandLine, "POKE56K", "Poke56k CardID MemSpace Address Data", "ReverbCard\\Poke56k.htm",
                DIAG_FUNCTION, 4) {
  m_CardObject = card;
}

s32 cPoke56k::m_LocalCommandHandler() {
  // The whole 24-bit address is kept, as PEEK56K does (the dialog's default 9D0000 among them).
  Poke56k(static_cast<u16>(DiagDecimal(Token(1))), static_cast<u16>(DiagDecimal(Token(2))),
          DiagHex(Token(3)) & FENN_MAX_ADDRESS, DiagHex(Token(4)));
  return 0;
}

void cPoke56k::Poke56k(u16 card, u16 space, u32 address, u32 data, std::string* capture) {
  cCaptureScope scope(*this, capture);
  m_Card = card;
  m_Space = space;
  m_Address = address;
  m_Data = data;
  if (!DiagCardOpen(m_CardObject) || !CheckCardId(*this, card)) return;
  // A nonzero ERRVAL counts as the failure, and its value is printed after the message.
  if (const ERRVAL error = m_CardObject->WriteCardMemory(card, space, address, data)) {
    m_Output("Error Poking 56k\r");
    m_OutputErrval(error);
  } else {
    m_Output("56k Poked\r");
  }
}
