#pragma once
// The user's edits of one event of a machine's program file: moving it to another time,
// or deleting it. Each edit gives the whole file again with the one event changed or left
// out, as a pass over the whole automation would write it. Pure: a checked file in, the
// edited file and the index at which the edited event now stands out.
#include "DRAV/Automation/PartitionAutomationRecord.h"
#include "platform/os/Types.h"

#include <vector>

struct EVENT_EDIT_LIMITS {
  u32 frameTicks;  // one frame of the session's time code, in ticks
  u32 dayEnd;      // the end of the automation day, in ticks
};

// Moves event `index` (of the time-ordered index) to `ticks`, clamped to at least one
// frame after the previous event of its kind and at most one frame before the next one
// (the end of the day for the last). 6 for an index past the last, 707 for the first
// event of its kind or a kind with fewer than two events. A program change moved later
// leaves the previous one in force without frames up to its new time, and its own frames
// before that time land on it; moved earlier, it cuts the previous change's frames.
ERRVAL MoveProgramFileEvent(const std::vector<u8>& file, u32 index, u32 ticks,
                            const EVENT_EDIT_LIMITS& limits, std::vector<u8>* edited,
                            u32* newIndex);

// Deletes event `index`: 6 past the last, 707 for a kind with fewer than two events. A
// deleted first mute change gives its time 0 to the next one; a deleted program change
// gives its span to the one before it (of its frames only the global-marked slots'
// items stay), and a deleted first one gives time 0 to the next, which starts with the
// other slots' items of its own first frame. Mute changes that repeat the state before
// them are dropped.
ERRVAL DeleteProgramFileEvent(const std::vector<u8>& file, u32 index,
                              const bool globalSlots[AUTOMATION_SLOT_COUNT],
                              std::vector<u8>* edited, u32* newIndex);
