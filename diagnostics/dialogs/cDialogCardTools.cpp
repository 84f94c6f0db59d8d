#include "diagnostics/dialogs/cDialogCardTools.h"

cDialogCardTools::cDialogCardTools(cDiagConsole& console, cReverbCard* card)
    : mPeekZ80(console, nullptr, card), mPokeZ80(console, nullptr, card), mPeek56k(console, nullptr, card),
      mPoke56k(console, nullptr, card),
      mClockBoard(console, nullptr, card, DIAG_IO_BOARD_TOOLS[0]),
      mAesBoard(console, nullptr, card),
      mCMix(console, nullptr, card),
      mAdf(console, nullptr, card) {}

bool cDialogCardTools::Provides(DiagToolGroup group) const {
  return group != DiagToolGroup::SerialAudio && group != DiagToolGroup::Dram;
}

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

u8 cDialogCardTools::ReadClockControl() {
  mClockBoard.ReadRegisters(0);
  return mClockBoard.m_Data;
}

u8 cDialogCardTools::ReadClockVersion() {
  mClockBoard.ReadRegisters(0);
  return mClockBoard.m_Id;
}

void cDialogCardTools::WriteClockControl(u8 value) { mClockBoard.Write(0, value); }

void cDialogCardTools::SetCMixHostRegister(s32 card, s32 block, u32 reg, u32 value) {
  mCMix.Write(static_cast<u16>(card), static_cast<u16>(block), static_cast<u8>(reg), static_cast<u8>(value));
}

u32 cDialogCardTools::GetCMixHostRegister(s32 card, s32 block, u32 reg) {
  mCMix.Read(static_cast<u16>(card), static_cast<u16>(block), static_cast<u8>(reg));
  return mCMix.m_Data;
}

u32 cDialogCardTools::GetAesRegister(u32 reg) {
  mAesBoard.ReadRegister(0, static_cast<u8>(reg));
  return mAesBoard.m_Data;
}

void cDialogCardTools::SetAesRegister(u32 reg, u32 value) {
  mAesBoard.Write(0, static_cast<u8>(reg), static_cast<u8>(value));
}

u32 cDialogCardTools::ReadAdf(s32 card, s32 chip, u32 location) {
  mAdf.AdfReadStep(static_cast<u16>(card), static_cast<u8>(chip), static_cast<u8>(location));
  return mAdf.m_AdfRead;
}

void cDialogCardTools::WriteAdf(s32 card, s32 chip, u32 location, u32 data) {
  mAdf.AdfWriteStep(static_cast<u16>(card), static_cast<u8>(chip), static_cast<u8>(location), data);
}

void cDialogCardTools::Poke56k(const DIAG_MEMORY_ACCESS& access, std::string* capture) {
  mPoke56k.Poke56k(static_cast<u16>(access.card), static_cast<u16>(access.space), access.address, access.data, capture);
}
