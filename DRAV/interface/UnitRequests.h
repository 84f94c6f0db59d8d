#pragma once
// The 96-byte input and output selections of one DSP unit. They are stored in System.cfg,
// session configurations and registers, so their layout is fixed byte for byte.
#include "platform/os/Types.h"

#include <cstddef>

constexpr u32 UNIT_CHANNEL_COUNT = 8;

// For each of the unit's eight inputs: the card position, the channel on that card (0 to 7)
// and the card identifier. A position at or above the card count, or a channel of 8 or
// more, switches the input off.
struct UNIT_INPUT_REQUEST {
    u32 cardPosition[UNIT_CHANNEL_COUNT];
    u32 channel[UNIT_CHANNEL_COUNT];
    u32 cardIdentifier[UNIT_CHANNEL_COUNT];
};

// The same for the unit's eight outputs.
struct UNIT_OUTPUT_REQUEST {
    u32 cardPosition[UNIT_CHANNEL_COUNT];
    u32 channel[UNIT_CHANNEL_COUNT];
    u32 cardIdentifier[UNIT_CHANNEL_COUNT];
};

static_assert(sizeof(UNIT_INPUT_REQUEST) == 96);
static_assert(offsetof(UNIT_INPUT_REQUEST, channel) == 32);
static_assert(offsetof(UNIT_INPUT_REQUEST, cardIdentifier) == 64);
static_assert(sizeof(UNIT_OUTPUT_REQUEST) == 96);
static_assert(offsetof(UNIT_OUTPUT_REQUEST, channel) == 32);
static_assert(offsetof(UNIT_OUTPUT_REQUEST, cardIdentifier) == 64);
