/*
 * Implements PEEKZ80 and POKEZ80, which read and write a Z80's banked memory through cReverbCard.
 * Each tool stores its arguments in the cDiagTool members before the shared ready check, so the
 * next run and the dialogs see them. PEEKZ80 reads in chunks of eight bytes and prints each as a
 * hex line. POKEZ80 writes a single byte. Both accept a capture string for dialog output.
 */
#include "diagnostics/card/Z80MemoryTools.h"

#include "diagnostics/card/CardArguments.h"
#include "diagnostics/engine/DiagFormat.h"

#include <algorithm>

namespace {

// Bytes per read and per printed line, and PEEKZ80's default count.
constexpr u16 kBytesPerLine = 8;

// The checks both tools make before their access; downloads the standard code when a test
// replaced it.
bool ReadyForZ80Access(cDiagTool& tool, cReverbCard* card, u16 cardIndex, u16 z80) {
  if (!DiagCardOpen(card) || !CheckCardId(tool, cardIndex) || !CheckZ80Id(tool, z80)) return false;
  if (!card->CodeLoaded()) card->LoadCode(cardIndex);
  return true;
}

}  // namespace

cPeekZ80::cPeekZ80(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagTool(console, commandLine, "PEEKZ80", "PEEKZ80 Card Z80Index Bank [0xAddress 0xCount]",
                "ReverbCard\\PeekZ80.htm", DIAG_FUNCTION, 3) {
  m_CardObject = card;
  // Without a count token the first run prints one line of eight bytes.
  m_ByteCount = kBytesPerLine;
}

s32 cPeekZ80::m_LocalCommandHandler() {
  // Token 4 exists only when there are more than four tokens; otherwise the previous run's start
  // address is reused.
  const u16 address = TokenCount() > 4 ? static_cast<u16>(DiagHex(Token(4))) : static_cast<u16>(m_StartAddress);
  const u16 count = TokenCount() > 5 ? static_cast<u16>(DiagHex(Token(5))) : m_ByteCount;
  PeekZ80(static_cast<u16>(DiagDecimal(Token(1))), static_cast<u16>(DiagDecimal(Token(2))),
          static_cast<u8>(DiagDecimal(Token(3))), address, count);
  return 0;
}

void cPeekZ80::PeekZ80(u16 card, u16 z80, u8 bank, u16 address, u16 count, std::string* capture) {
  cCaptureScope scope(*this, capture);
  // Stored before the ready check, so failed runs still update the remembered values.
  m_CardIndex = card;
  m_Z80Index = z80;
  m_Bank = bank;
  m_StartAddress = address;
  m_ByteCount = count;
  if (!ReadyForZ80Access(*this, m_CardObject, card, z80)) return;
  // Kept as u32, so min with eight cannot overflow: count 0x14 gives lines of 8, 8 and 4 bytes.
  u32 left = count;
  u16 at = address;
  while (left > 0) {
    const u16 n = static_cast<u16>(std::min<u32>(kBytesPerLine, left));
    // Zeroed because a short last chunk fills only its first n bytes.
    u8 bytes[kBytesPerLine] = {};
    if (Card().ReadZ80Memory(card, z80, bank, at, n, bytes) != ERRVAL_OK) {
      m_Output("PeekZ80 Command: Error peeking Z80 on card\r");
      return;
    }
    std::string line = DiagFormat("%04x: ", at);
    for (u16 i = 0; i < n; ++i) {
      line += DiagFormat(" %02x", bytes[i]);
      // The extra space comes only after a full line's eighth byte; a short line has none.
      if (i == kBytesPerLine - 1) line += ' ';
    }
    m_Output(line + "\n");
    // at is u16, so reading past 0xFFFF wraps to 0x0000.
    at = static_cast<u16>(at + n);
    left -= n;
  }
}

cPokeZ80::cPokeZ80(cDiagConsole& console, cCommandLine* commandLine, cReverbCard* card)
    : cDiagTool(console, commandLine, "POKEZ80", "PokeZ80 Card Z80Index Bank 0xAddress 0xData",
                "ReverbCard\\PokeZ80.htm", DIAG_FUNCTION, 5) {
  m_CardObject = card;
}

s32 cPokeZ80::m_LocalCommandHandler() {
  PokeZ80(static_cast<u16>(DiagDecimal(Token(1))), static_cast<u16>(DiagDecimal(Token(2))),
          static_cast<u8>(DiagDecimal(Token(3))), static_cast<u16>(DiagHex(Token(4))),
          static_cast<u8>(DiagHex(Token(5))));
  return 0;
}

void cPokeZ80::PokeZ80(u16 card, u16 z80, u8 bank, u16 address, u8 data, std::string* capture) {
  cCaptureScope scope(*this, capture);
  m_CardIndex = card;
  m_Z80Index = z80;
  m_Bank = bank;
  m_StartAddress = address;
  if (!ReadyForZ80Access(*this, m_CardObject, card, z80)) return;
  // Writes exactly one byte at the address in the given bank.
  if (Card().WriteZ80Memory(card, z80, bank, address, 1, &data) != ERRVAL_OK) {
    m_Output("PokeZ80 Command: Error poking Z80 on card\r");
  } else {
    m_Output("Z80 poked.\r");
  }
}
