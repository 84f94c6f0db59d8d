// Attaching and detaching user-interface records.
#include <gtest/gtest.h>

#include "DRAV/Parameter/tests/ParameterDoubles.h"
#include "platform/enums/Errval.h"

namespace {

// Each test builds a one-row list (range 0..100, value 10). The 26 records cover 24 that fit, one
// that is refused and one attached after a detach.
class ParameterAttach : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(0, machine.Build()); }
  // Detaches whatever is still attached, so no test ends with records still held by the list.
  void TearDown() override { machine.owner.DetachParameterList(); }

  ParameterAttachmentStructure records[26] = {};
  Machine machine{{Row("Level", 0, 100, 10)}};
};

TEST_F(ParameterAttach, TwentyFourRecordsAtMostAndDetachKeepsTheOrder) {
  for (int i = 0; i < 24; ++i) ASSERT_EQ(0, machine.Command(CMD_ATTACH_PARAMETER, 0, &records[i]));
  // A 25th record is refused with the too-many code and left unmarked.
  EXPECT_EQ(ERRVAL_PARAM_TOO_MANY_ATTACHMENTS,
            machine.Command(CMD_ATTACH_PARAMETER, 0, &records[24]));
  EXPECT_EQ(0, records[24].attached);

  ASSERT_EQ(0, machine.Command(CMD_DETACH_PARAMETER, 0, &records[2]));
  EXPECT_EQ(0, records[2].attached);
  // Detaching the third of 24 leaves 23 attached, and the change below reaches each of those 23.
  EXPECT_EQ(23u, machine.At(0)->GetAttachmentCount());

  // The others still see every change; the detached one no longer does.
  for (auto& r : records) r.changed = 0;
  ASSERT_EQ(0, machine.SetValue(0, 42));
  for (int i = 0; i < 24; ++i) EXPECT_EQ(i == 2 ? 0 : 1, records[i].changed) << i;

  // The freed slot takes a new record at the end.
  EXPECT_EQ(0, machine.Command(CMD_ATTACH_PARAMETER, 0, &records[25]));
  // A record receives the value in force, 42 here, as soon as it is attached into the freed slot.
  EXPECT_EQ(42, records[25].state.value);
}

TEST_F(ParameterAttach, DetachOfTheThirdOfFiveKeepsTheOthersAttached) {
  for (int i = 0; i < 5; ++i) ASSERT_EQ(0, machine.Command(CMD_ATTACH_PARAMETER, 0, &records[i]));
  ASSERT_EQ(0, machine.Command(CMD_DETACH_PARAMETER, 0, &records[2]));
  // Detaching in the remaining order succeeds exactly once each.
  for (int i : {0, 1, 3, 4}) {
    EXPECT_EQ(1, records[i].attached);
    EXPECT_EQ(0, machine.Command(CMD_DETACH_PARAMETER, 0, &records[i]));
    // A second detach of the same record finds nothing to detach.
    EXPECT_EQ(ERRVAL_PARAM_NO_ATTACHMENT, machine.Command(CMD_DETACH_PARAMETER, 0, &records[i]));
  }
  EXPECT_EQ(0u, machine.At(0)->GetAttachmentCount());
}

TEST_F(ParameterAttach, NullDuplicateAndUnknownRecordsAreRefused) {
  // A null record is refused on attach with the too-many code and on detach with the no-attachment
  // code. A record that was never attached cannot be detached either.
  EXPECT_EQ(ERRVAL_PARAM_TOO_MANY_ATTACHMENTS, machine.Command(CMD_ATTACH_PARAMETER, 0, nullptr));
  EXPECT_EQ(ERRVAL_PARAM_NO_ATTACHMENT, machine.Command(CMD_DETACH_PARAMETER, 0, nullptr));
  EXPECT_EQ(ERRVAL_PARAM_NO_ATTACHMENT, machine.Command(CMD_DETACH_PARAMETER, 0, &records[0]));

  ASSERT_EQ(0, machine.Command(CMD_ATTACH_PARAMETER, 0, &records[0]));
  // Attaching a record that is already attached is refused with the too-many code, not taken
  // twice.
  EXPECT_EQ(ERRVAL_PARAM_TOO_MANY_ATTACHMENTS,
            machine.Command(CMD_ATTACH_PARAMETER, 0, &records[0]));
  // One detach frees it completely: the core never writes into it again.
  ASSERT_EQ(0, machine.Command(CMD_DETACH_PARAMETER, 0, &records[0]));
  records[0].changed = 0;
  ASSERT_EQ(0, machine.SetValue(0, 77));
  EXPECT_EQ(0, records[0].changed);
  EXPECT_EQ(0u, machine.At(0)->GetAttachmentCount());
}

}  // namespace
