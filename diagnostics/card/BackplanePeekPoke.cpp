/*
 * PEEKIO and POKEIO make the given card the backplane's I/O master and then read or write one
 * backplane byte through it. The command handlers parse the card as decimal and the address and
 * data as hex from the command tokens. Both share MasterReady, which stops the command with a
 * message when the card is not open or cannot be made master.
 */
#include "diagnostics/card/BackplanePeekPoke.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/card/cReverbCard.h"
#include "diagnostics/engine/DiagFormat.h"

namespace {

// The card open and made the I/O master (else its message).
bool MasterReady(cDiagCommand& command, cReverbCard* card, u16 cardIndex) {
  // The open check comes first, so SetIOMaster is never called on a card that is not open.
  if (!DiagCardOpen(card)) return false;
  if (const ERRVAL error = card->SetIOMaster(cardIndex)) {
    command.m_Output(DiagFormat("Error: %d selecting card %d as the IO Master", error, cardIndex));
    return false;
  }
  return true;
}

}  // namespace

cPeekIO::cPeekIO(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagCommand(console, commandLine, "PEEKIO", "PeekIO CardID 0xAddress", "IOBackPlane\\PeekIO.htm",
                   DIAG_FUNCTION, 2) {
  m_CardObject = card;
}

s32 cPeekIO::m_LocalCommandHandler() {
  // Token 1 is the decimal card index and token 2 the hex address.
  PeekIO(static_cast<u16>(DiagDecimal(Token(1))), DiagHex(Token(2)));
  return 0;
}

void cPeekIO::PeekIO(u16 card, u32 address, std::string* capture) {
  // The scope covers the whole call, so MasterReady's messages fall under the capture as well as
  // the result.
  cCaptureScope scope(*this, capture);
  if (!MasterReady(*this, m_CardObject, card)) return;
  u8 value = 0;
  if (m_CardObject->ReadIOBackplane(card, address, &value) != ERRVAL_OK) {
    m_Output("PeekIO Command: Error peeking IO through card\r");
  } else {
    // Only the low 16 bits of the address are printed: address 0x12345 with value 7 prints "2345:
    // 07".
    m_Output(DiagFormat("%04X: %02X\r", address & 0xFFFF, value));
  }
}

cPokeIO::cPokeIO(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagCommand(console, commandLine, "POKEIO", "PokeIO CardID Offset Data", "IOBackPlane\\PokeIO.htm",
                   DIAG_FUNCTION, 3) {
  m_CardObject = card;
}

s32 cPokeIO::m_LocalCommandHandler() {
  // The data is cast to u8, so hex 0x1FF pokes 0xFF.
  PokeIO(static_cast<u16>(DiagDecimal(Token(1))), DiagHex(Token(2)), static_cast<u8>(DiagHex(Token(3))));
  return 0;
}

void cPokeIO::PokeIO(u16 card, u32 address, u8 data, std::string* capture) {
  cCaptureScope scope(*this, capture);
  if (!MasterReady(*this, m_CardObject, card)) return;
  if (const ERRVAL error = m_CardObject->WriteIOBackplane(card, address, data)) {
    m_Output(DiagFormat("Error: %d poking IO", error));
  }
}
