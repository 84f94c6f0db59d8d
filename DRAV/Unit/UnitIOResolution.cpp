#include "DRAV/Unit/UnitIOResolution.h"

#include "DRAV/interface/DravTypes.h"
#include "foundation/Errval.h"

namespace {
constexpr u32 kFirstOwnBus = 2;      // DSP card k's own bus is 2 + k
constexpr u32 kUnusedOutputBus = 6;  // output buses of 6 or more are unused
constexpr u32 kNoChannel = 8;

struct RESOLVED {
  u32 bus, channel;
  bool used;
};

// Gives each used entry the row of the first entry with the same source.
template <typename Request, typename Resolve>
ERRVAL Merge(const UNIT_IO_CONTEXT& context, const Request& request, Resolve resolve,
             RESOLVED resolved[UNIT_BUS_COUNT], u32 busses[UNIT_BUS_COUNT]) {
  for (u32 i = 0; i < UNIT_BUS_COUNT; ++i) {
    RESOLVED& entry = resolved[i];
    const ERRVAL error = resolve(context, request, i, &entry.bus, &entry.channel);
    if (error != 0) return error;
    entry.used = entry.bus < kNoSourceBus && entry.channel < kNoChannel;
    busses[i] = entry.used ? i : UNIT_BUS_NONE;
    for (u32 j = 0; j < i && entry.used; ++j) {
      if (busses[j] == j && resolved[j].bus == entry.bus && resolved[j].channel == entry.channel) {
        busses[i] = j;
        entry.used = false;
      }
    }
  }
  return 0;
}
}  // namespace

ERRVAL ResolveUnitInput(const UNIT_IO_CONTEXT& context, const UNIT_INPUT_REQUEST& request,
                        u32 entry, u32* bus, u32* channel) {
  if (context.unit >= MAX_DSP_UNITS) return ERRVAL_NOT_FOUND;
  *bus = kNoSourceBus;
  *channel = request.channel[entry];
  const u32 identifier = request.cardIdentifier[entry];
  if (identifier >= IO_CARD_DSP_1 && identifier <= IO_CARD_DSP_3) {
    const u32 card = identifier - IO_CARD_DSP_1;
    if (card != context.unit && card < context.unitCount) *bus = kFirstOwnBus + card;
  }
  return 0;
}

ERRVAL ResolveUnitOutput(const UNIT_IO_CONTEXT& context, const UNIT_OUTPUT_REQUEST& request,
                         u32 entry, u32* bus, u32* channel) {
  if (context.unit >= MAX_DSP_UNITS) return ERRVAL_NOT_FOUND;
  *bus = kUnusedOutputBus;
  *channel = request.channel[entry];
  return 0;
}

ERRVAL BuildInputSelection(const UNIT_IO_CONTEXT& context, const UNIT_INPUT_REQUEST& request,
                           UNIT_INPUT_SELECTION* selection) {
  RESOLVED resolved[UNIT_BUS_COUNT] = {};
  const ERRVAL error = Merge(context, request, ResolveUnitInput, resolved, selection->busses);
  if (error != 0) return error;
  for (u32 i = 0; i < UNIT_BUS_COUNT; ++i) {
    u32* words = selection->mapWords + 4 * i;
    const bool used = resolved[i].used;
    words[0] = used ? resolved[i].bus : kNoSourceBus;
    words[1] = used ? resolved[i].channel : kNoChannel;
    words[2] = used ? 1 : 0;
    // The meters of an input show the level of the input that carries its source.
    words[3] = selection->busses[i] != UNIT_BUS_NONE ? selection->busses[i] : i;
  }
  return 0;
}

ERRVAL BuildOutputSelection(const UNIT_IO_CONTEXT& context, const UNIT_OUTPUT_REQUEST& request,
                            UNIT_OUTPUT_SELECTION* selection) {
  RESOLVED resolved[UNIT_BUS_COUNT] = {};
  const ERRVAL error = Merge(context, request, ResolveUnitOutput, resolved, selection->busses);
  if (error != 0) return error;
  for (u32 i = 0; i < UNIT_BUS_COUNT; ++i) {
    u32* words = selection->mapWords + 5 * i;
    const bool used = resolved[i].used;
    words[0] = used ? resolved[i].bus : 0;
    words[1] = used ? resolved[i].channel : kNoDestination;
    words[2] = used ? 1 : 0;
    words[3] = i;
    words[4] = 0;  // not yet placed on a link
  }
  return 0;
}
