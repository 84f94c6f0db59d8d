#pragma once
// One slot of a partition's soft row: slots 0 to 7 are the V-Page faders, 8 the joystick
// X axis and 9 its Y axis.
#include "DRAV/interface/CommandCodes.h"

constexpr u32 SOFT_ROW_SLOT_COUNT = 10;
constexpr u32 SOFT_ROW_EMPTY_OWNER = 0xFFFF;

struct SOFT_ROW_SLOT {
    u32 ownerClass;     // TARGET_ALGORITHM, TARGET_INPUT_SHELL, TARGET_OUTPUT_SHELL or SOFT_ROW_EMPTY_OWNER
    u32 ownerWord;
    u32 parameterIndex;
};

static_assert(sizeof(SOFT_ROW_SLOT) == 12);
