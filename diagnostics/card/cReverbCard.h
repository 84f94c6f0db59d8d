#pragma once
// The console's one way to the DSP cards and the I/O backplane: it owns the card library's
// object, checks card index, memory space, transfer size and mixer block before it passes a
// call on, keeps the code-loaded flag, lists the backplane's boards, finds a board by type
// and reads mixer registers through a block's address and data ports.
#include "platform/fennapi/cFennAPI.h"

#include <memory>

// GetIOCardAddress: no board of that type, or the backplane could not be read.
constexpr u16 DIAG_NO_IO_CARD = 0xFFFF;
constexpr u16 DIAG_HIGHEST_CARD = FENN_MAX_CARDS - 1;

// The board types in the high nibble of a slot's identity byte.
enum IO_BOARD_TYPE : u16 { IO_BOARD_CLOCK = 0, IO_BOARD_ANALOG_IN = 1, IO_BOARD_ANALOG_OUT = 2, IO_BOARD_AES = 3 };

class cReverbCard {
 public:
  // print: the console's print function, handed to the card library too.
  cReverbCard(FENN_PRINTF print, u32 cardCount);
  ~cReverbCard();
  cReverbCard(const cReverbCard&) = delete;
  cReverbCard& operator=(const cReverbCard&) = delete;

  ERRVAL Open();
  void Close();
  // False (with "Reverb card is NOT open" printed) while there is no card object.
  bool IsOpen();
  // Downloads the standard Z80 code unless it is known to be in place.
  ERRVAL LoadCode(u16 card);
  bool CodeLoaded() const { return mCodeLoaded; }
  // A test has put a program of its own into Z80 memory.
  void ClearCodeLoaded() { mCodeLoaded = false; }

  ERRVAL EnableCMIXEngine(u16 card, u16 on);
  ERRVAL ReadZ80Memory(u16 card, u16 z80, u16 bank, u16 address, u32 count, u8* buffer);
  ERRVAL WriteZ80Memory(u16 card, u16 z80, u16 bank, u16 address, u32 count, const u8* data);
  ERRVAL HoldZ80Reset(u16 card, u16 z80);
  ERRVAL ReleaseZ80Reset(u16 card, u16 z80);
  ERRVAL HoldChipReset(u16 card, u16 z80);
  ERRVAL ReleaseChipReset(u16 card, u16 z80);
  ERRVAL StartZ80Program(u16 card, u16 z80, u32 startAddress);
  ERRVAL ReadCardMemory(u16 card, u16 space, u32 address, u32* value);
  ERRVAL WriteCardMemory(u16 card, u16 space, u32 address, u32 value);
  ERRVAL SetIOMaster(u16 card);
  ERRVAL ReadIOBackplane(u16 card, u32 address, u8* value);
  ERRVAL WriteIOBackplane(u16 card, u32 address, u32 value);
  ERRVAL WriteCMIXRegister(u16 card, u16 block, u16 reg, u32 value);
  ERRVAL WriteCMIXMap(u16 card, u16 block, const u8* data, u32 count, u32 mapAddress);
  ERRVAL WriteCMIXMemory(u16 card, u16 block, u32 address, u32 value);
  ERRVAL ReadCMIXRegister(u16 card, u16 block, u16 reg, u8* value);

  // Prints the board of each backplane slot.
  ERRVAL DisplayIOCardInfo(u16 card);
  // The backplane address of the first slot holding a board of the type, or DIAG_NO_IO_CARD.
  u16 GetIOCardAddress(u16 card, u16 type);

  // The card library's object, or null while closed.
  cFennAPI* Api() const { return mApi.get(); }

 private:
  enum class Op;
  // 0 when the operation may call the card with these arguments, else its refusal.
  ERRVAL Check(Op op, u16 card, u16 space = 0, u32 count = 0, u16 block = 0) const;

  FENN_PRINTF mPrint;
  u32 mCardCount;
  bool mCodeLoaded = false;
  std::unique_ptr<cFennAPI> mApi;
};
