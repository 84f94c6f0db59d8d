#pragma once
// Records shared by the mixer-block programmer and the card mixer: the 128-byte
// routing map of one mixer block, a unit's input and output maps, and the AES input
// validity that the I/O manager reports for the card mixers.
#include "platform/os/Types.h"

#include <array>

// One byte per slot of a mixer block; 255 marks an unused slot.
constexpr u32 kCMIXmapSize = 128;
using CMIX_MAP = std::array<u8, kCMIXmapSize>;

constexpr u32 kCMIXcards = 3;        // card index 0 to 2
constexpr u32 kCMIXbusses = 6;       // bus position tables 0 to 5
constexpr u32 kCMIXlinks = 6;        // links between cards 0 to 5
constexpr u32 kCMIXlinkSlots = 8;    // slots 0 to 7 of one link
constexpr u32 kCMIXchipPositions = 4;
constexpr u32 kUnitChannels = 8;     // unit inputs and outputs

// Slot codes.
constexpr u8 kSlotUnused = 255;
constexpr u8 kSlotMuted = 254;
constexpr u8 kCodeInputMap = 128;      // 128 + n, second half 136 + n
constexpr u8 kCodeLink = 144;          // 144 + n and 152 + n
constexpr u8 kCodeLinkedOutput = 160;  // 160 + n, second half 168 + n
constexpr u8 kCodeRoutedOutput = 192;  // 192 + n

// An input source bus of 6 means the input has no source.
constexpr u32 kNoSourceBus = 6;
// An output without a destination carries this slot.
constexpr u32 kNoDestination = 0xFFFFFFFF;

// One input of a unit: where its signal comes from. value names the input whose
// level the meters show for it (its own index unless it shares an earlier source).
struct CMIX_INPUT_ENTRY {
  u32 sourceBus;
  u32 channel;
  u8 valid;
  u32 value;
};
using CMIX_INPUT_MAP = std::array<CMIX_INPUT_ENTRY, kUnitChannels>;
constexpr u32 kInputMapWords = 4 * kUnitChannels;

// One output of a unit: the link and slot it goes out on.
struct CMIX_OUTPUT_ENTRY {
  u32 link;
  u32 slot;
  u8 valid;
  u32 value;
  u8 placed;
};
using CMIX_OUTPUT_MAP = std::array<CMIX_OUTPUT_ENTRY, kUnitChannels>;
constexpr u32 kOutputMapWords = 5 * kUnitChannels;

// Validity of one AES/EBU input card as reported on every poll: bits 2i and 2i + 1 of
// channelMask are set while receiver i is valid; changed is set in the poll in which
// the mask changed.
struct AES_VALIDITY_RECORD {
  u32 aesIndex;
  u32 cardIdentifier;
  u32 inputBus;
  u8 channelMask;
  u8 changed;
};
constexpr u32 kAESinputs = 3;
