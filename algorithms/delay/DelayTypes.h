#pragma once
// The enumerations of the delay library's interface and the numbers of the values its
// stand-in sends as stand-in commands (see cDelay.h).
#include "platform/os/Types.h"

enum CHORUS_TYPE : u32 {
  CHORUS_SLOW_RANDOM = 0,
  CHORUS_FAST_RANDOM = 1,
  CHORUS_GATE = 2,
  CHORUS_INVERSE_GATE = 3,
};

enum FRAME_DISPLAY_TYPE : u32 {
  FRAME_24 = 0,
  FRAME_25 = 1,
  FRAME_29_97 = 2,
  FRAME_30 = 3,
  FRAME_DISPLAY_TYPES = 4,
};

enum ZONE_DISPLAY_TYPE : u32 {
  ZONE_ENGLISH = 0,
  ZONE_METRIC = 1,
  ZONE_TIME = 2,
  ZONE_DISPLAY_TYPES = 3,
};

// An opcode the chip programs of the base do not use (1, 5 to 10, 23, 25, 33; the reverb
// stand-in uses 0x70).
constexpr u8 DELAY_VALUE_OPCODE = 0x71;

// Stand-in value numbers: a per-index kind k at k * DELAY_INDEXED + index, then the
// single values.
constexpr u32 DELAY_INDEXED = 16;  // voices, elements and buses per kind
enum DELAY_VALUE_KIND : u32 {
  DELAY_SPIN = 0,              // per voice: spin value
  DELAY_CHORUS_TYPE = 1,       // per voice: CHORUS_TYPE
  DELAY_RANDOMIZER = 2,        // per voice: randomizer number
  DELAY_RANDOMIZER_ON = 3,     // per voice: 1 on, 0 off
  DELAY_WANDER = 4,            // per voice: milliseconds
  DELAY_X_PAN = 5,             // per voice: X position
  DELAY_Y_PAN = 6,             // per voice: Y position sent (maximum - value)
  DELAY_X_BUS_COUNT = 7,       // per voice
  DELAY_X_BUS_OFFSET = 8,      // per voice
  DELAY_FRAME_TRIM = 9,        // per element: quarter frames
  DELAY_VOICE_DELAY = 10,      // per voice without a delay of the base: samples
  DELAY_VOICE_LEVEL = 11,      // per voice without a delay of the base: coefficient
  DELAY_VOICE_LEVEL_FLAGS = 12,  // per voice without a delay of the base
  DELAY_INDEXED_KINDS = 13,
};
constexpr u32 DelayValueNumber(DELAY_VALUE_KIND kind, u32 index) {
  return kind * DELAY_INDEXED + index;
}

enum DELAY_SINGLE_VALUE : u32 {
  DELAY_INFINITE = DELAY_INDEXED_KINDS * DELAY_INDEXED,
  DELAY_EARLY_DIFFUSION,         // thousandths
  DELAY_FEEDBACK_DIFFUSION,      // thousandths
  DELAY_EARLY_DIFFUSOR_SCALE,    // thousandths
  DELAY_FEEDBACK_DIFFUSOR_SCALE, // thousandths
  DELAY_FRAMES,
  DELAY_FRAME_DISPLAY,
  DELAY_TEMPERATURE,             // degrees Celsius, thousandths
  DELAY_HUMIDITY,                // percent
  DELAY_ZONE_DISPLAY,
  DELAY_VALUE_COUNT,
};
static_assert(DELAY_VALUE_COUNT <= 256, "value numbers are one byte");
