#pragma once
// The law that turns a gain parameter's value (-47 to 47 in the tables) into an index of
// the system's half-decibel table (199 is 0 dB): coarse steps near silence, 0.5 dB steps
// from value 11 up. The sign of the value is kept (a negative index is an inverted gain).
#include "platform/os/Types.h"

s32 DecibelIndex(s32 value);
