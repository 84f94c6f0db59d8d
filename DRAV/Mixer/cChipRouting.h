#pragma once
// Turns an algorithm's routing record into the card codes of its chips' slots in the
// daughter-card map, using the machine descriptor of the partition.
#include "DRAV/Algorithm/ALG_INIT_STRUCT.h"
#include "DRAV/Mixer/CMIXmapTypes.h"
#include "DRAV/Partition/MachineDescriptorWords.h"

// Card codes of one chip: 126 marks an unused input, 127 an unused output.
struct CHIP_ROUTING {
  u8 inputs[8];
  u8 outputs[8];
};
constexpr u32 kMaxMachineChips = 4;
constexpr u8 kUnusedChipInput = 126;
constexpr u8 kUnusedChipOutput = 127;

class cChipRouting {
 public:
  // Checks the descriptor's line and chip counts against the card's tables (6 when one
  // lies outside) and gives the chip count and first chip position.
  static ERRVAL CheckDescriptor(const u32* descriptor, u32* chips, u32* firstPosition);
  // Converts the routing record rows (8 input and 8 output codes) of every chip of the
  // machine; an output code that names no line, link or 255 gives 6. With the double-speed
  // mixer only codes 0 to 3 of each list are read and each fills entries k and k + 4.
  static ERRVAL Convert(const u32* descriptor, const ALG_ROUTING_RECORD* routing,
                        bool doubleSpeedMixer, CHIP_ROUTING entries[kMaxMachineChips]);
  // Every input unused, every output unused.
  static CHIP_ROUTING Released();

 private:
  enum CODE_KIND { kBus, kLink, kUnused };
  static CODE_KIND mInputCode(const u32* descriptor, u32 code, u8* card);
  static ERRVAL mOutputCode(const u32* descriptor, u32 code, CODE_KIND* kind, u8* card);
  static void mFill(u8* list, u32 k, CODE_KIND kind, u8 card, u8 unused, bool doubleSpeedMixer);
};
