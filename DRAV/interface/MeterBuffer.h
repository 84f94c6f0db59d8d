#pragma once
// Meter data of one DSP unit as the core hands it to a user interface: between two fetches
// the core accumulates status and over counts and keeps each channel's highest level.
#include "platform/os/Types.h"

constexpr u32 METER_CHANNEL_COUNT = 8;

struct METER_CHANNEL {
    s32 level;     // 0 to 29
    u32 overCount; // passes in which the level reached 28 or more
};

struct METER_BUFFER {
    u32 statusCount;
    METER_CHANNEL channels[METER_CHANNEL_COUNT];
};

static_assert(sizeof(METER_BUFFER) == 68);
