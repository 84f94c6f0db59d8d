/*
 * Adapts the dialogs' calls to the console's card tool objects, all built on one card pointer.
 * Arguments are narrowed by static_cast before each call, so an address of 0x12345 reaches the Z80
 * tools as 0x2345. Reads return a field the tool fills, such as m_Data, m_AdfRead or m_State,
 * right after the call that fills it. The serial and DRAM tools take their targets through fields,
 * which persist until set again.
 */
#include "diagnostics/dialogs/cDialogCardTools.h"

#include <string_view>

// Of all the tools, only the clock board tool also takes an entry of DIAG_IO_BOARD_TOOLS, the
// first one.
cDialogCardTools::cDialogCardTools(cDiagConsole& console, cReverbCard* card)
    : mPeekZ80(console, nullptr, card), mPokeZ80(console, nullptr, card), mPeek56k(console, nullptr, card),
      mPoke56k(console, nullptr, card),
      mClockBoard(console, nullptr, card, DIAG_IO_BOARD_TOOLS[0]),
      mAesBoard(console, nullptr, card),
      mCMix(console, nullptr, card),
      mAdf(console, nullptr, card),
      mSerial(console, nullptr, card),
      mDram(console, nullptr, card) {}

// Every group is reported present, so the dialogs' availability checks pass whenever this adapter
// is installed.
bool cDialogCardTools::Provides(DiagToolGroup) const { return true; }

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

// Each read, here and in ReadClockVersion, reads board 0's registers afresh rather than reusing an
// earlier read.
u8 cDialogCardTools::ReadClockControl() {
  mClockBoard.ReadRegisters(0);
  return mClockBoard.m_Data;
}

u8 cDialogCardTools::ReadClockVersion() {
  mClockBoard.ReadRegisters(0);
  return mClockBoard.m_Id;
}

void cDialogCardTools::WriteClockControl(u8 value) { mClockBoard.Write(0, value); }

// A register number or value above 0xFF keeps only its low byte.
void cDialogCardTools::SetCMixHostRegister(s32 card, s32 block, u32 reg, u32 value) {
  mCMix.Write(static_cast<u16>(card), static_cast<u16>(block), static_cast<u8>(reg), static_cast<u8>(value));
}

u32 cDialogCardTools::GetCMixHostRegister(s32 card, s32 block, u32 reg) {
  mCMix.Read(static_cast<u16>(card), static_cast<u16>(block), static_cast<u8>(reg));
  return mCMix.m_Data;
}

// The AES board is always board 0 here, and reg is narrowed to a byte.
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

// The serial send and receive calls take no arguments, so the route goes in through the tool's
// fields, each narrowed: a channel of 258 becomes 2.
void cDialogCardTools::TakeRoute(const DIAG_SERIAL_ROUTE& route) {
  mSerial.m_CardIndex = static_cast<u16>(route.card);
  mSerial.m_Channel = static_cast<u8>(route.channel);
  mSerial.m_SendDevice = static_cast<u8>(route.sendDevice);
  mSerial.m_SendPort = static_cast<u8>(route.sendPort);
  mSerial.m_ReceiveDevice = static_cast<u8>(route.receiveDevice);
  mSerial.m_ReceivePort = static_cast<u8>(route.receivePort);
}

// Sets only the card index; the channel, device and port fields keep the last route taken.
void cDialogCardTools::SetCMixPortModes(s32 card, s32 block) {
  mSerial.m_CardIndex = static_cast<u16>(card);
  mSerial.SetCMixPortModes(static_cast<u16>(block));
}

void cDialogCardTools::SendSerialAudio(const DIAG_SERIAL_ROUTE& route, u32 value) {
  TakeRoute(route);
  // The value to send goes in m_AdfWritten; ReceiveSerialAudio returns the value left in
  // m_AdfRead.
  mSerial.m_AdfWritten = value;
  mSerial.SendSerialData();
}

u32 cDialogCardTools::ReceiveSerialAudio(const DIAG_SERIAL_ROUTE& route) {
  TakeRoute(route);
  mSerial.ReceiveSerialData();
  return mSerial.m_AdfRead;
}

// Each new target resets the bank to 0; the chip is kept here because RunDramPass passes it as an
// argument.
void cDialogCardTools::SetDramTarget(s32 card, s32 chip, s32 z80) {
  mDram.m_CardIndex = static_cast<u16>(card);
  mDram.m_Z80Index = static_cast<u16>(z80);
  mDram.m_Bank = 0;
  mDramChip = static_cast<u8>(chip);
}

// True only when the pass returns ERRVAL_OK, with the card and Z80 set by SetDramTarget.
bool cDialogCardTools::RunDramPass() {
  return mDram.RunPass(mDram.m_CardIndex, mDram.m_Z80Index, mDramChip) == ERRVAL_OK;
}

// Unknown names do nothing; a state of 0x105 is narrowed and pokes 0x05.
void cDialogCardTools::PokeDramField(const char* field, u32 value) {
  const std::string_view name = field;
  if (name == "state") mDram.PokeState(static_cast<u8>(value));
  if (name == "write_data") mDram.PokeWriteData(value);
  if (name == "cpc_value") mDram.PokeCpcValue(value);
}

// Each known name first peeks its field from the card, then returns the tool's copy; any other
// name returns 0 and peeks nothing.
u32 cDialogCardTools::PeekDramField(const char* field) {
  const std::string_view name = field;
  if (name == "state") {
    mDram.PeekState();
    return mDram.m_State;
  }
  if (name == "test_results") {
    mDram.PeekTestResults();
    return mDram.m_TestResults;
  }
  if (name == "write_data") {
    mDram.PeekWriteData();
    return mDram.m_WriteData;
  }
  if (name == "read_data") {
    mDram.PeekReadData();
    return mDram.m_ReadData;
  }
  return 0;
}

void cDialogCardTools::Delay(u32 steps) { mDram.m_Delay(steps); }
