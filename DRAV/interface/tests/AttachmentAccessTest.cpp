#include "DRAV/interface/ParameterAttachmentAccess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <thread>

namespace {

// A writer that fills the record as the core does, under the write lock: value and display
// text always agree, and every write flags a change.
void Write(ParameterAttachmentStructure& record, s16 value) {
  cAttachmentWriteLock writing;
  record.state.value = value;
  std::snprintf(record.shortDisplay, sizeof record.shortDisplay, "%d", value);
  record.changed = 1;
  record.thisDriver = value % 2 == 0 ? 1 : 0;
}

TEST(AttachmentAccess, SnapshotsAreWholeAndChangesAreTakenOnce) {
  ParameterAttachmentStructure record{};
  record.attached = 1;
  std::memset(record.info.longName, 'x', sizeof record.info.longName);  // no terminator
  constexpr s16 WRITES = 2000;
  std::atomic<bool> done{false};
  std::thread writer([&] {
    for (s16 value = 1; value <= WRITES; ++value) Write(record, value);
    done = true;
  });
  u32 changes = 0;
  // Reads while the writer runs, then once more after it has ended, so the last write's
  // change is always taken here, however the two threads are scheduled.
  for (bool finished = false; !finished;) {
    finished = done.load();
    const PARAMETER_SNAPSHOT snapshot = SnapshotAttachment(record);
    char expected[sizeof snapshot.shortDisplay];
    std::snprintf(expected, sizeof expected, "%d", snapshot.value);
    if (snapshot.value != 0) {
      EXPECT_STREQ(snapshot.shortDisplay, expected);
    }
    EXPECT_EQ(std::strlen(snapshot.longName), sizeof snapshot.longName - 1);
    if (TakeAttachmentChange(record).changed) ++changes;
  }
  writer.join();
  EXPECT_GE(changes, 1u);
  EXPECT_EQ(SnapshotAttachment(record).value, WRITES);
  const ATTACHMENT_CHANGE none = TakeAttachmentChange(record);
  EXPECT_FALSE(none.changed);
  EXPECT_FALSE(none.thisDriver);

  Write(record, 4);
  const ATTACHMENT_CHANGE taken = TakeAttachmentChange(record);
  EXPECT_TRUE(taken.changed);
  EXPECT_TRUE(taken.thisDriver);
  EXPECT_TRUE(IsAttachmentHeld(record));
}

}  // namespace
