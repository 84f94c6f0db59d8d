#pragma once
// Turns a unit's 96-byte input or output selection into the card mixer's map and the
// mixer row of each unit input or output. Entries that name the same source (or
// destination) as an earlier entry share its row; unused entries are cleared.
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

// Which unit asks and how many DSP cards the machine has.
struct UNIT_IO_CONTEXT {
  u32 unit;
  u32 unitCount;
};

// The source bus and channel of one entry of a unit's input selection; bus 6 for an
// entry without a source. The other DSP cards (identifiers 256 to 258, never the unit's
// own) give their own buses 2 to 4. The backplane's I/O cards give no source until the
// I/O manager reports the buses it gave them. 5 for a unit of 3 or more.
ERRVAL ResolveUnitInput(const UNIT_IO_CONTEXT& context, const UNIT_INPUT_REQUEST& request,
                        u32 entry, u32* bus, u32* channel);
// The output bus (link) and channel of one entry; a bus of 6 or more means unused (so
// far every output: only the I/O manager's output cards take a unit's outputs).
ERRVAL ResolveUnitOutput(const UNIT_IO_CONTEXT& context, const UNIT_OUTPUT_REQUEST& request,
                         u32 entry, u32* bus, u32* channel);

// The first resolution error ends the selection and is returned.
ERRVAL BuildInputSelection(const UNIT_IO_CONTEXT& context, const UNIT_INPUT_REQUEST& request,
                           UNIT_INPUT_SELECTION* selection);
ERRVAL BuildOutputSelection(const UNIT_IO_CONTEXT& context, const UNIT_OUTPUT_REQUEST& request,
                            UNIT_OUTPUT_SELECTION* selection);
