/*
 * Turns a unit's input or output request into mixer map words. For each of the UNIT_BUS_COUNT
 * entries, Resolve looks up the source through the context's choice table, by card position or by
 * card identifier, and writes the other key back into the request. Merge then marks repeated
 * sources so each one is routed only once. The Build functions pack the result into four words per
 * input or five per output.
 */
#include "DRAV/Unit/UnitIOResolution.h"

#include "DRAV/interface/DravTypes.h"
#include "platform/enums/Errval.h"

namespace {
constexpr u32 kNoChannel = 8;
// A position that names no card: an entry selected by an identifier that has none.
constexpr u32 kNoPosition = 0xFF;

// One entry's resolved bus and channel; used is false when there is no source or when the entry
// repeats an earlier one.
struct RESOLVED {
  u32 bus, channel;
  bool used;
};

// Gives each used entry the row of the first entry with the same source.
template <typename Request, typename Resolve>
ERRVAL Merge(const UNIT_IO_CONTEXT& context, Request* request, Resolve resolve,
             RESOLVED resolved[UNIT_BUS_COUNT], u32 busses[UNIT_BUS_COUNT]) {
  // If entries 0 and 2 both resolve to bus 5, channel 3, busses[2] becomes 0 and entry 2 is
  // unused. Only earlier entries that kept their own row are compared, and the first match stops
  // the scan. A resolve error returns at once and leaves the later entries unfilled.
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

// One entry through the choice lookups: by position (flag 0) or by identifier.
template <typename Request, typename Get, typename Find>
ERRVAL Resolve(const UNIT_IO_CONTEXT& context, Request* request, u32 entry, u32* bus, u32* channel,
               Get get, Find find) {
  if (context.unit >= context.unitCount || context.choices == nullptr) return ERRVAL_NOT_FOUND;
  *channel = request->channel[entry];
  // By position, the identifier found (IO_CARD_NONE if the lookup sets none) is written back into
  // the request.
  if (context.flag == 0) {
    IO_CARD_IDENTIFIER identifier = IO_CARD_NONE;
    (context.choices->*get)(context.unit, request->cardPosition[entry], *channel, &identifier, bus);
    request->cardIdentifier[entry] = identifier;
    return 0;
  }
  // By identifier, a failed lookup still returns 0: the entry gets no bus, and position 0xFF is
  // written back.
  u32 position = kNoPosition;
  if ((context.choices->*find)(context.unit, request->cardIdentifier[entry], *channel, &position,
                               bus) != 0) {
    *bus = IO_CHOICE_NO_BUS;
    position = kNoPosition;
  }
  request->cardPosition[entry] = position;
  return 0;
}
}  // namespace

ERRVAL ResolveUnitInput(const UNIT_IO_CONTEXT& context, UNIT_INPUT_REQUEST* request, u32 entry,
                        u32* bus, u32* channel) {
  return Resolve(context, request, entry, bus, channel, &iIOChoices::GetUnitInputChoice,
                 &iIOChoices::FindUnitInputChoice);
}

ERRVAL ResolveUnitOutput(const UNIT_IO_CONTEXT& context, UNIT_OUTPUT_REQUEST* request, u32 entry,
                         u32* bus, u32* channel) {
  return Resolve(context, request, entry, bus, channel, &iIOChoices::GetOutputChoice,
                 &iIOChoices::FindOutputChoice);
}

ERRVAL BuildInputSelection(const UNIT_IO_CONTEXT& context, UNIT_INPUT_REQUEST* request,
                           UNIT_INPUT_SELECTION* selection) {
  RESOLVED resolved[UNIT_BUS_COUNT] = {};
  const ERRVAL error = Merge(context, request, ResolveUnitInput, resolved, selection->busses);
  if (error != 0) return error;
  for (u32 i = 0; i < UNIT_BUS_COUNT; ++i) {
    // Each input gets four words: source bus, channel, enabled and meter input. Unused entries get
    // kNoSourceBus, channel 8 and 0.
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

ERRVAL BuildOutputSelection(const UNIT_IO_CONTEXT& context, UNIT_OUTPUT_REQUEST* request,
                            UNIT_OUTPUT_SELECTION* selection) {
  RESOLVED resolved[UNIT_BUS_COUNT] = {};
  const ERRVAL error = Merge(context, request, ResolveUnitOutput, resolved, selection->busses);
  if (error != 0) return error;
  for (u32 i = 0; i < UNIT_BUS_COUNT; ++i) {
    // Each output gets five words: bus, channel, enabled, its own index and a link word. Unused
    // entries get bus 0 and kNoDestination.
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
