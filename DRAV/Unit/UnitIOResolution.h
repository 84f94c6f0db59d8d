#pragma once
// Turns a unit's 96-byte input or output selection into the card mixer's map and the
// mixer row of each unit input or output. Entries that name the same source (or
// destination) as an earlier entry share its row; unused entries are cleared.
#include "DRAV/IO/iIOChoices.h"
#include "DRAV/Mixer/CMIXmapTypes.h"
#include "DRAV/Unit/iUnitPartition.h"
#include "DRAV/interface/UnitRequests.h"
#include "platform/os/Types.h"

struct UNIT_INPUT_SELECTION {
  u32 mapWords[kInputMapWords];   // for cCardMixer::RequestInputMap
  u32 busses[UNIT_BUS_COUNT];     // row of each input, UNIT_BUS_NONE when unused
};

struct UNIT_OUTPUT_SELECTION {
  u32 mapWords[kOutputMapWords];  // for cCardMixer::RequestOutputMap
  u32 busses[UNIT_BUS_COUNT];
};

// Which unit asks, how many DSP cards the machine has, whose choices it takes and how the
// request names them: flag 0 by card position (user interfaces, the restore), any other
// value by card identifier.
struct UNIT_IO_CONTEXT {
  u32 unit;
  u32 unitCount;
  const iIOChoices* choices;
  u32 flag;
};

// The source bus and channel of one entry of a unit's input selection (bus 6: none); the
// entry gets both its card position and its identifier. ERRVAL_NOT_FOUND for an unknown
// unit.
ERRVAL ResolveUnitInput(const UNIT_IO_CONTEXT& context, UNIT_INPUT_REQUEST* request, u32 entry,
                        u32* bus, u32* channel);
// The output bus and channel of one entry; a bus of 6 or more means unused.
ERRVAL ResolveUnitOutput(const UNIT_IO_CONTEXT& context, UNIT_OUTPUT_REQUEST* request, u32 entry,
                         u32* bus, u32* channel);

// The first resolution error ends the selection and is returned. The request's entries
// are completed (position and identifier) on the way.
ERRVAL BuildInputSelection(const UNIT_IO_CONTEXT& context, UNIT_INPUT_REQUEST* request,
                           UNIT_INPUT_SELECTION* selection);
ERRVAL BuildOutputSelection(const UNIT_IO_CONTEXT& context, UNIT_OUTPUT_REQUEST* request,
                            UNIT_OUTPUT_SELECTION* selection);
