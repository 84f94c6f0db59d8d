/*
 * Puts one gate in front of the card library object. Each pass-through call names an Op, and Check
 * looks up that Op's bits in kChecks and refuses before the library is touched. Only then is the
 * library called, some calls with extra fixed arguments. Open creates and initialises the object
 * once and sets the code-loaded flag; Close shuts the object down and drops it, and the destructor
 * closes too. The backplane helpers read each slot's identity byte, whose high nibble is the board
 * type and low nibble its version.
 */
#include "diagnostics/card/cReverbCard.h"

#include "platform/fennapi/FennAPIFactory.h"

namespace {

// These bits are OR-ed into each kChecks row. Check tests them in its own order, so a missing
// object is reported before a bad index.
enum CHECK : u32 {
  CHECK_OPEN = 1,   // the card object exists
  CHECK_CARD = 2,   // card index 0 to 2
  CHECK_SPACE = 4,  // memory space 0 to 2
  CHECK_COUNT = 8,  // Z80 transfer of at most 32 bytes (else the card's own format error)
  CHECK_BLOCK = 16  // mixer block 0 to 2
};

// Slots are 0x200 apart, so slot 3 is at 0x600.
constexpr u32 kSlotAddress[FENN_BACKPLANE_SLOTS] = {0x000, 0x200, 0x400, 0x600, 0x800};
// The index is the board type 0 to 3; DisplayIOCardInfo bounds the type by IO_BOARD_AES before
// indexing.
constexpr const char* kBoardName[] = {"Clock", "Analog In", "Analog Out", "AES"};

}  // namespace

// Count is not an operation; it sizes kChecks through the static_assert in Check.
enum class cReverbCard::Op {
  EnableCMIXEngine,
  ReadZ80Memory,
  WriteZ80Memory,
  Z80Reset,
  StartZ80Program,
  ReadCardMemory,
  WriteCardMemory,
  SetIOMaster,
  Backplane,
  CMIXWrite,
  ReadCMIXRegister,
  Count
};

namespace {

// The checks of each operation, in the order of cReverbCard::Op.
constexpr u32 kChecks[] = {
    CHECK_OPEN,                             // EnableCMIXEngine
    CHECK_OPEN | CHECK_CARD | CHECK_COUNT,  // ReadZ80Memory
    CHECK_OPEN | CHECK_CARD | CHECK_COUNT,  // WriteZ80Memory
    CHECK_OPEN | CHECK_CARD,                // Hold/Release Z80 and chip reset
    CHECK_OPEN | CHECK_CARD,                // StartZ80Program
    CHECK_OPEN | CHECK_SPACE,               // ReadCardMemory: the card index is the library's to refuse
    CHECK_OPEN | CHECK_CARD | CHECK_SPACE,  // WriteCardMemory
    CHECK_OPEN,                             // SetIOMaster
    CHECK_OPEN | CHECK_CARD,                // Read/WriteIOBackplane
    CHECK_OPEN,                             // WriteCMIXRegister, WriteCMIXMap, WriteCMIXMemory
    CHECK_OPEN | CHECK_BLOCK,               // ReadCMIXRegister
};

}  // namespace

// Used when no print function is given, so mPrint is never null and every print call can be made
// without a test.
static int PrintNothing(const char*, ...) { return 0; }

cReverbCard::cReverbCard(FENN_PRINTF print, u32 cardCount)
    : mPrint(print != nullptr ? print : &PrintNothing), mCardCount(cardCount) {}

cReverbCard::~cReverbCard() { Close(); }

ERRVAL cReverbCard::Check(Op op, u16 card, u16 space, u32 count, u16 block) const {
  // An Op added without its kChecks row stops the build here. The rows must also stay in enum
  // order, because the Op value is the index.
  static_assert(sizeof(kChecks) / sizeof(kChecks[0]) == static_cast<std::size_t>(Op::Count));
  const u32 checks = kChecks[static_cast<u32>(op)];
  if ((checks & CHECK_OPEN) != 0 && mApi == nullptr) return ERRVAL_UNDEFINED;
  if ((checks & CHECK_CARD) != 0 && card > DIAG_HIGHEST_CARD) return ERRVAL_UNDEFINED;
  if ((checks & CHECK_SPACE) != 0 && space >= FENN_MEMORY_SPACES) return ERRVAL_UNDEFINED;
  if ((checks & CHECK_BLOCK) != 0 && block >= FENN_CMIX_BLOCKS) return ERRVAL_UNDEFINED;
  // The size check comes last and gives its own error, so an over-long transfer to a bad card
  // index reports the index.
  if ((checks & CHECK_COUNT) != 0 && count > FENN_MAX_Z80_TRANSFER) return ERRVAL_FENNOC_Z80_FORMAT;
  return ERRVAL_OK;
}

// Opening again while open keeps the existing object and only sets the code-loaded flag again.
ERRVAL cReverbCard::Open() {
  if (mApi == nullptr) {
    mApi = CreateFennAPI(mPrint, mCardCount);
    if (mApi == nullptr) {
      mPrint("Error opening Reverb card driver");
      return ERRVAL_UNDEFINED;
    }
    // Only -1 is a failed initialisation; other answers leave a card that may work.
    if (mApi->Init() == ERRVAL_UNDEFINED) {
      mPrint("Error initializing Reverb card");
      // Dropping the object makes IsOpen and Check see the card as closed, so a later Open starts
      // afresh.
      mApi.reset();
      return ERRVAL_UNDEFINED;
    }
  }
  // This is set on every successful Open, so LoadCode skips its download until ClearCodeLoaded is
  // called.
  mCodeLoaded = true;
  return ERRVAL_OK;
}

void cReverbCard::Close() {
  if (mApi == nullptr) return;
  mApi->Shutdown();
  mApi.reset();
}

bool cReverbCard::IsOpen() {
  if (mApi != nullptr) return true;
  mPrint("Reverb card is NOT open");
  return false;
}

ERRVAL cReverbCard::LoadCode(u16 card) {
  if (mApi == nullptr) return ERRVAL_UNDEFINED;
  if (mCodeLoaded) return ERRVAL_OK;
  return mApi->DownloadCode(card);
}

ERRVAL cReverbCard::EnableCMIXEngine(u16 card, u16 on) {
  if (const ERRVAL refused = Check(Op::EnableCMIXEngine, card)) return refused;
  // Any value of on other than 1 turns the engine off; the 1, 1 and -1 go to the library
  // unchanged.
  u32 flag = on == 1 ? 1 : 0;
  return mApi->EnableCMIXEngine(card, 1, 1, &flag, -1);
}

ERRVAL cReverbCard::ReadZ80Memory(u16 card, u16 z80, u16 bank, u16 address, u32 count, u8* buffer) {
  // The space argument is unused here; 0 is passed only to reach the count argument.
  if (const ERRVAL refused = Check(Op::ReadZ80Memory, card, 0, count)) return refused;
  return mApi->ReadZ80Memory(card, z80, bank, address, count, buffer);
}

ERRVAL cReverbCard::WriteZ80Memory(u16 card, u16 z80, u16 bank, u16 address, u32 count, const u8* data) {
  if (const ERRVAL refused = Check(Op::WriteZ80Memory, card, 0, count)) return refused;
  return mApi->WriteZ80Memory(card, z80, bank, address, count, data);
}

ERRVAL cReverbCard::HoldZ80Reset(u16 card, u16 z80) {
  // All four reset calls share Op::Z80Reset, so only the open object and the card index are
  // checked, never the Z80 number.
  if (const ERRVAL refused = Check(Op::Z80Reset, card)) return refused;
  return mApi->HoldZ80Reset(card, z80);
}

ERRVAL cReverbCard::ReleaseZ80Reset(u16 card, u16 z80) {
  if (const ERRVAL refused = Check(Op::Z80Reset, card)) return refused;
  return mApi->ReleaseZ80Reset(card, z80);
}

ERRVAL cReverbCard::HoldChipReset(u16 card, u16 z80) {
  if (const ERRVAL refused = Check(Op::Z80Reset, card)) return refused;
  return mApi->HoldChipReset(card, z80);
}

ERRVAL cReverbCard::ReleaseChipReset(u16 card, u16 z80) {
  if (const ERRVAL refused = Check(Op::Z80Reset, card)) return refused;
  return mApi->ReleaseChipReset(card, z80);
}

ERRVAL cReverbCard::StartZ80Program(u16 card, u16 z80, u32 startAddress) {
  if (const ERRVAL refused = Check(Op::StartZ80Program, card)) return refused;
  return mApi->StartZ80Program(card, z80, startAddress, 0, 0, 0);
}

ERRVAL cReverbCard::ReadCardMemory(u16 card, u16 space, u32 address, u32* value) {
  if (const ERRVAL refused = Check(Op::ReadCardMemory, card, space)) return refused;
  return mApi->ReadCardMemory(card, space, address, value);
}

ERRVAL cReverbCard::WriteCardMemory(u16 card, u16 space, u32 address, u32 value) {
  if (const ERRVAL refused = Check(Op::WriteCardMemory, card, space)) return refused;
  return mApi->WriteCardMemory(card, space, address, value);
}

ERRVAL cReverbCard::SetIOMaster(u16 card) {
  if (const ERRVAL refused = Check(Op::SetIOMaster, card)) return refused;
  return mApi->SetIOMaster(card);
}

ERRVAL cReverbCard::ReadIOBackplane(u16 card, u32 address, u8* value) {
  if (const ERRVAL refused = Check(Op::Backplane, card)) return refused;
  return mApi->ReadIOBackplane(card, address, value);
}

ERRVAL cReverbCard::WriteIOBackplane(u16 card, u32 address, u32 value) {
  if (const ERRVAL refused = Check(Op::Backplane, card)) return refused;
  return mApi->WriteIOBackplane(card, address, value);
}

ERRVAL cReverbCard::WriteCMIXRegister(u16 card, u16 block, u16 reg, u32 value) {
  if (const ERRVAL refused = Check(Op::CMIXWrite, card)) return refused;
  return mApi->WriteCMIXRegister(card, block, reg, value, 300);
}

ERRVAL cReverbCard::WriteCMIXMap(u16 card, u16 block, const u8* data, u32 count, u32 mapAddress) {
  if (const ERRVAL refused = Check(Op::CMIXWrite, card)) return refused;
  // count and mapAddress go to the library in the reverse of this method's order.
  return mApi->WriteCMIXMap(card, block, data, mapAddress, count, -1);
}

ERRVAL cReverbCard::WriteCMIXMemory(u16 card, u16 block, u32 address, u32 value) {
  if (const ERRVAL refused = Check(Op::CMIXWrite, card)) return refused;
  return mApi->WriteCMIXMemory(card, block, address, value, 100);
}

ERRVAL cReverbCard::ReadCMIXRegister(u16 card, u16 block, u16 reg, u8* value) {
  if (const ERRVAL refused = Check(Op::ReadCMIXRegister, card, 0, 0, block)) return refused;
  // The register number goes to the block's address port, and the register's value is then read
  // from the port one above it.
  const u32 addressPort = FENN_CMIX_PORT_BLOCK_0 + FENN_CMIX_PORT_STRIDE * block;
  // A failed write gives ERRVAL_UNDEFINED rather than the library's error, while a failed read
  // passes its error through.
  if (WriteCardMemory(card, 0, addressPort, reg) != ERRVAL_OK) return ERRVAL_UNDEFINED;
  u32 word = 0;
  if (const ERRVAL error = ReadCardMemory(card, 0, addressPort + 1, &word)) return error;
  *value = static_cast<u8>(word);
  return ERRVAL_OK;
}

ERRVAL cReverbCard::DisplayIOCardInfo(u16 card) {
  if (mApi == nullptr) return ERRVAL_UNDEFINED;
  mPrint("IO Card Info:");
  if (SetIOMaster(card) != ERRVAL_OK) {
    mPrint("Error setting the IO Master\n");
    return ERRVAL_UNDEFINED;
  }
  // A failed slot read ends the listing at that slot, after the earlier slots have been printed.
  for (u32 slot = 0; slot < FENN_BACKPLANE_SLOTS; ++slot) {
    u8 id = 0;
    if (const ERRVAL error = ReadIOBackplane(card, kSlotAddress[slot], &id)) {
      mPrint("Error peeking IO card in DisplayIOCardInfo");
      return error;
    }
    // For example, id 0x32 is type 3 (AES) version 2, and id 0x52 prints as unknown.
    const u32 type = id >> 4;
    if (type <= IO_BOARD_AES) {
      mPrint("   Card %u: %s Version %u", slot, kBoardName[type], static_cast<u32>(id & 0x0F));
    } else {
      mPrint("   Card %u: %s", slot, "unknown");
    }
  }
  return ERRVAL_OK;
}

// Unlike DisplayIOCardInfo, this does not select the IO master first; AesSetup does that before
// calling it.
u16 cReverbCard::GetIOCardAddress(u16 card, u16 type) {
  if (mApi == nullptr) return DIAG_NO_IO_CARD;
  for (u32 address : kSlotAddress) {
    u8 id = 0;
    if (ReadIOBackplane(card, address, &id) != ERRVAL_OK) {
      mPrint("Error peeking IO card in GetIOCardAddress");
      return DIAG_NO_IO_CARD;
    }
    // The first matching slot wins: with AES boards in slots 1 and 3, it returns 0x200.
    if ((id >> 4) == type) return static_cast<u16>(address);
  }
  // A type above 15 can never equal the 4-bit nibble, so it always ends here.
  return DIAG_NO_IO_CARD;
}
