// Core commands from MIDI: a command whose wait ran out stays valid until the core
// completes it, and its late completion never completes the next command.
#include "DRAV/MIDI/cMIDIcommandRecords.h"
#include "DRAV/interface/SystemCommands.h"
#include "foundation/CorvathThread.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct QUEUED {
  cCommand* record;
  void* event;
  u32 tag;
};

void Complete(const QUEUED& queued, ERRVAL result) {
  queued.record->result = result;
  SetCorvathEvent(queued.event);
}

TEST(MIDIcommandRecords, ALateCompletionSignalsOnlyItsOwnRecord) {
  std::vector<QUEUED> queued;
  bool completeAtOnce = false;
  cMIDIcommandRecords records([&](cCommand* record, void* event, u32 tag) {
    queued.push_back({record, event, tag});
    if (completeAtOnce) Complete(queued.back(), ERRVAL_OK);
    return true;
  });
  cSetWordclockSourceCommand clock(WORD_CLOCK_EXTERNAL, true);
  clock.timeout = 0;  // the wait runs out at once: the core still holds the record
  records.Queue(clock, sizeof clock);
  ASSERT_EQ(queued.size(), 1u);
  EXPECT_EQ(queued[0].tag, 1u);
  EXPECT_NE(static_cast<void*>(queued[0].record), static_cast<void*>(&clock)) << "a copy, not the caller's record";
  EXPECT_EQ(records.Pending(), 1u);

  // The core completes it late; the record is still there to be written (AddressSanitizer
  // would catch a freed one).
  Complete(queued[0], ERRVAL_TIMED_OUT);
  EXPECT_EQ(queued[0].record->code, clock.code);

  // The next command has its own record and event and completes normally; the late one
  // is freed now.
  completeAtOnce = true;
  cSetWordclockSourceCommand next(WORD_CLOCK_INTERNAL_48K, false);
  records.Queue(next, sizeof next);
  ASSERT_EQ(queued.size(), 2u);
  EXPECT_NE(queued[1].event, queued[0].event);
  EXPECT_EQ(records.Pending(), 0u);
}

TEST(MIDIcommandRecords, ARefusedCommandIsNotKept) {
  cMIDIcommandRecords records([](cCommand*, void*, u32) { return false; });
  cSetWordclockSourceCommand clock(WORD_CLOCK_EXTERNAL, true);
  records.Queue(clock, sizeof clock);
  EXPECT_EQ(records.Pending(), 0u);
}
}  // namespace
