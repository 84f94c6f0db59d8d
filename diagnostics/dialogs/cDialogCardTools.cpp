#include "diagnostics/dialogs/cDialogCardTools.h"

cDialogCardTools::cDialogCardTools(cDiagConsole& console, cReverbCard* card)
    : mPeekZ80(console, nullptr, card), mPokeZ80(console, nullptr, card), mPeek56k(console, nullptr, card),
      mPoke56k(console, nullptr, card) {}

void cDialogCardTools::PeekZ80(const DIAG_MEMORY_ACCESS& access, std::string* capture) {
  mPeekZ80.PeekZ80(static_cast<u16>(access.card), static_cast<u16>(access.z80), static_cast<u8>(access.bank),
                   static_cast<u16>(access.address), static_cast<u16>(access.count), capture);
}

void cDialogCardTools::PokeZ80(const DIAG_MEMORY_ACCESS& access, std::string* capture) {
  mPokeZ80.m_ByteCount = static_cast<u16>(access.count);  // kept in the tool's field; a poke writes one byte
  mPokeZ80.PokeZ80(static_cast<u16>(access.card), static_cast<u16>(access.z80), static_cast<u8>(access.bank),
                   static_cast<u16>(access.address), static_cast<u8>(access.data), capture);
}

void cDialogCardTools::Peek56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) {
  mPeek56k.Peek56k(static_cast<u16>(access.card), static_cast<u16>(access.space), access.address,
                   static_cast<u32>(access.count), capture);
}

void cDialogCardTools::Poke56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) {
  mPoke56k.Poke56k(static_cast<u16>(access.card), static_cast<u16>(access.space), access.address, access.data, capture);
}
