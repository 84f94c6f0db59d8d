#pragma once
// The DSP-card interface: one object serves every DSP card of the machine (card index 0 to 2).
// Every operation returns an ERRVAL: 0 on success or one of the card errors (ERRVAL_FENNOC_*). Every
// operation but GetConfiguration, GetDoublespeedMixer and GetAlgLineCount names the card first.
// The object may be called from several threads at once without a common lock.
#include <cstddef>

#include "platform/enums/Errval.h"
#include "platform/os/Types.h"

// Sizes and ranges of the card.
constexpr u32 FENN_MAX_CARDS = 3;
constexpr u32 FENN_Z80_COUNT = 2;              // Z80 0 and 1 per card
constexpr u32 FENN_Z80_BANKS = 4;              // banks 0 to 3 per Z80
constexpr u32 FENN_MAX_Z80_TRANSFER = 32;      // bytes per Z80 memory or command transfer
constexpr u32 FENN_CMIX_BLOCKS = 3;            // mixer block 0, 1 and the daughter card's 2
constexpr u32 FENN_CMIX_REGISTERS = 256;
constexpr u32 FENN_CMIX_MAP_BYTES = 128;       // one byte per slot; map addresses 0x80 to 0xFF
constexpr u32 FENN_CMIX_MAP_ADDRESS = 0x80;    // map address of slot 0 (WriteCMIXMap)
constexpr u32 FENN_CMIX_MEMORY_WORDS = 1024;   // DSP RAM 0x000-0x2FF, ping-pong RAM 0x300-0x3FF
constexpr u32 FENN_MEMORY_SPACES = 3;
constexpr u32 FENN_MAX_ADDRESS = 0xFFFFFF;     // 24-bit card addresses and words
constexpr u32 FENN_MIXER_HALVES = 2;
constexpr u32 FENN_MIXER_INPUTS = 8;
constexpr u32 FENN_MIXER_OUTPUTS = 16;
constexpr u32 FENN_BACKPLANE_SLOTS = 5;
constexpr u32 FENN_BACKPLANE_SLOT_SIZE = 0x200;  // slot s at backplane address 0x200 * s
constexpr u8 FENN_EMPTY_SLOT_ID = 0xF0;

// Card memory map (memory space 0 unless said otherwise).
constexpr u32 FENN_DPRAM_WINDOW_Z80_0 = 0x9D0000;  // byte-wide, seen in spaces 0 and 1
constexpr u32 FENN_DPRAM_WINDOW_Z80_1 = 0x9D1000;
constexpr u32 FENN_DPRAM_BYTES = 0x800;            // the Z80 sees its window at 0x0000-0x07FF
constexpr u32 FENN_HOST_STATUS_SPACE = 1;          // the 56k's host-status word: space 1, address 1
constexpr u32 FENN_HOST_STATUS_ADDRESS = 1;
constexpr u32 FENN_HOST_STATUS_Z80_0 = 0x40;       // raised when Z80 0 writes its address 0x07FF
constexpr u32 FENN_HOST_STATUS_Z80_1 = 0x80;       // raised when Z80 1 writes its address 0x07FF
constexpr u32 FENN_CMIX_PORT_BLOCK_0 = 0x9D2000;   // address port; the data port is the next word
constexpr u32 FENN_CMIX_PORT_STRIDE = 0x1000;      // block b's ports at 0x9D2000 + 0x1000 * b
constexpr u32 FENN_CMIX_RAM_BLOCK_0 = 0x83C000;    // block memories: 0x83C000, 0x83A000, 0x838000
constexpr u32 FENN_CMIX_RAM_STRIDE = 0x2000;       // block b's memory at 0x83C000 - 0x2000 * b
constexpr u32 FENN_POLL_SPACE = 2;                 // backplane poll list: space 2,
constexpr u32 FENN_POLL_COUNT_WORD = 15;           //   word 15 the count,
constexpr u32 FENN_POLL_LIST_WORD = 16;            //   words 16 onward the backplane addresses
constexpr u32 FENN_POLL_MAX = 13;

// The 80-byte periodic data record of one card (GetPeriodicData).
constexpr u32 FENN_PERIODIC_BYTES = 80;
constexpr u32 FENN_PD_METERS = 0;          // 8 meter levels, one byte each
constexpr u32 FENN_PD_POLL_COUNT = 8;      // u16: number of backplane status bytes reported
constexpr u32 FENN_PD_POLL_BYTES = 10;     // 13 status bytes in poll-list order
constexpr u32 FENN_PD_WORDCLOCK = 24;      // u32: measured word-clock period count (40 MHz ticks)
// Per DSP chip (Z80 z, chip c) a block at 34 + 24z + 11c: bytes 0 and 1 status (the status is
// raised when their AND is non-zero), byte 2 the invalid-opcode flag, byte 3 the opcode (signed).
constexpr u32 FENN_PD_CHIP_BLOCK_0 = 34;
constexpr u32 FENN_PD_CHIP_Z80_STRIDE = 24;
constexpr u32 FENN_PD_CHIP_STRIDE = 11;
constexpr u32 FENN_PD_CHIP_ERROR = 2;
constexpr u32 FENN_PD_CHIP_OPCODE = 3;

#pragma pack(push, 1)
// One card's entry of the configuration record (20 bytes).
struct FENN_UNIT_ENTRY {
  u32 cardIndex;         // 0 to 2
  u32 cardType;          // FENN_CARD_TYPE_REVERB
  u16 z80Count;          // 2
  u16 chipCount;         // 4 DSP chips
  u16 cmixBlockCount;    // 3
  u16 dpramWindowBytes;  // 0x800
  u32 firmwareRevision;
};
// The configuration record: u16 unit count at offset 2, then the 20-byte unit entries of the
// cards present, in card order.
struct _fennconfig_ {
  u16 maxUnits;  // FENN_MAX_CARDS
  u16 unitCount;
  FENN_UNIT_ENTRY unit[FENN_MAX_CARDS];
};
#pragma pack(pop)
static_assert(sizeof(FENN_UNIT_ENTRY) == 20);
static_assert(offsetof(_fennconfig_, unitCount) == 2);
static_assert(offsetof(_fennconfig_, unit) == 4);
static_assert(sizeof(_fennconfig_) == 64);

constexpr u32 FENN_CARD_TYPE_REVERB = 1;

class iFennocStandard {
 public:
  virtual ~iFennocStandard() = default;

  virtual ERRVAL GetConfiguration(_fennconfig_* config) = 0;
  virtual ERRVAL GetPeriodicData(u32 card, u8* buffer /* FENN_PERIODIC_BYTES */) = 0;
  virtual ERRVAL WriteCardMemory(u32 card, u32 space, u32 address, u32 value) = 0;
  virtual ERRVAL ReadCardMemory(u32 card, u32 space, u32 address, u32* value) = 0;
  virtual ERRVAL WriteIOBackplane(u32 card, u32 offset, u32 value /* low byte */) = 0;
  virtual ERRVAL ReadIOBackplane(u32 card, u32 offset, u8* value) = 0;
  virtual ERRVAL SetIOMaster(u32 card) = 0;
  virtual ERRVAL WriteCMIXRegister(u32 card, u32 block, u32 reg, u32 value, s32 timeoutMs) = 0;
  virtual ERRVAL WriteCMIXMemory(u32 card, u32 block, u32 address, u32 value, s32 timeoutMs) = 0;
  virtual ERRVAL UpdateCMIXInputMap(u32 card, u32 block, const u8* map /* 128 */, s32 timeoutMs) = 0;
  virtual ERRVAL SendCMIXMap(u32 card, u32 block, const u8* map /* 128 */) = 0;
  virtual bool GetDoublespeedMixer() = 0;
  virtual u32 GetAlgLineCount() = 0;  // 8 with the double-speed mixer, else 16
  virtual ERRVAL WriteMixerCoefficient(u32 card, u32 half, u32 input, u32 output, double gain) = 0;
  virtual ERRVAL ApplyMuteMask(u32 card, u32 channelMask, u32 reasons) = 0;
  virtual ERRVAL ApplyUnmuteMask(u32 card, u32 channelMask, u32 reasons) = 0;
  virtual ERRVAL EnableWordclockProcessing(u32 card, u32 enable) = 0;
  // chip 0, 1: the DSP chips of the Z80; 2, 3: their extension kernels.
  virtual ERRVAL SendZ80Command(u32 card, u32 z80, u32 chip, const u8* message, u32 length) = 0;
  virtual ERRVAL RunBootDiagnostics(u32 card) = 0;
  virtual ERRVAL InitAudioKernel(u32 card) = 0;
  virtual ERRVAL LoadChipProgram(u32 card, u32 z80, u32 chip, const void* programSource) = 0;
  virtual ERRVAL LoadExtensionKernel(u32 card, u32 z80, u32 chip, const void* kernel) = 0;
  virtual ERRVAL StopBackground(u32 card, u32 z80, u32 chip) = 0;
  virtual ERRVAL ReadZ80Memory(u32 card, u32 z80, u32 bank, u32 address, u32 count, u8* data) = 0;
  virtual ERRVAL WriteZ80Memory(u32 card, u32 z80, u32 bank, u32 address, u32 count,
                                const u8* data) = 0;
  virtual ERRVAL StartZ80Program(u32 card, u32 z80, u32 startAddress, u32 reserved1, u32 reserved2,
                                 u32 reserved3) = 0;
  virtual ERRVAL SetDoubleSpeed(u32 card, u32 doubleSpeed) = 0;
  virtual ERRVAL WriteCMIXMap(u32 card, u32 block, const u8* data, u32 mapAddress, u32 count,
                              s32 timeoutMs) = 0;
  virtual ERRVAL HoldZ80Reset(u32 card, u32 z80) = 0;
  virtual ERRVAL ReleaseZ80Reset(u32 card, u32 z80) = 0;
  virtual ERRVAL HoldChipReset(u32 card, u32 z80) = 0;
  virtual ERRVAL ReleaseChipReset(u32 card, u32 z80) = 0;
  virtual ERRVAL EnableCMIXEngine(u32 card, u32 engine, u32 clocks, u32* flag, s32 timeoutMs) = 0;
};
