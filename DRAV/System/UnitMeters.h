#pragma once
// The meter record of one DSP unit, derived from the card's 80-byte periodic data after
// the card mixer has smoothed its first eight bytes, and the way a record that a user
// interface has not fetched yet takes in the next one.
#include "DRAV/interface/MeterBuffer.h"
#include "platform/os/Types.h"

// Channel levels run from 0 to 29; from this level on a channel counts as over.
constexpr s32 METER_OVER_LEVEL = 28;

// The level a periodic byte shows (0 to 29; no byte gives 26).
s32 MeterLevel(u8 periodicByte);

// Status count 1 when any DSP-chip block of the data reports a status, each channel's
// level from bytes 0 to 7 and an over count of 1 at METER_OVER_LEVEL or more.
void BuildUnitMeters(const u8* periodicData, METER_BUFFER* meters);

// Adds the status and over counts and keeps each channel's higher level.
void AccumulateMeters(METER_BUFFER* into, const METER_BUFFER& next);
