// The accessors' answers without a database, their forwarding to the database, and the
// built-in answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/enums/Errval.h"
#include "tests/core_fake/FakeCore.h"
#include "uisupport/tests/MockSystemDatabase.h"
#include "uisupport/tests/TestUserInterface.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::Return;
using ::testing::SetArgPointee;
using ::testing::StrictMock;

// Without a database (never connected, or the core went away) every accessor answers its
// fixed default and sets its out-arguments as documented.
void ExpectDefaults(cDRAVuserInterface& ui) {
  // Each accessor is called with index arguments of 0 and its fixed answer is compared; the same
  // list runs for the never-connected and the detached user interface.
  EXPECT_EQ(0u, ui.UnitCount());
  EXPECT_EQ(0u, ui.VersionMajor());
  EXPECT_EQ(0u, ui.VersionMinor());
  EXPECT_EQ(63u, ui.VersionBuild());
  EXPECT_EQ('?', ui.BootPartition());
  EXPECT_EQ(nullptr, ui.VersionDate());
  EXPECT_EQ(nullptr, ui.VersionTime());
  EXPECT_EQ('?', ui.VersionType());
  EXPECT_EQ(0u, ui.InputCardCount(0));
  EXPECT_EQ(0u, ui.OutputCardCount());
  // Prefilled so the check below can tell that the accessor cleared the caller's buffer to an
  // empty string instead of leaving it as it was.
  char text[16] = "stale";
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.InputCardName(0, 0, text, sizeof text));
  EXPECT_STREQ("", text);
  EXPECT_EQ(nullptr, ui.InputCardLongName(0, 0));
  EXPECT_EQ(nullptr, ui.OutputCardName(0));
  EXPECT_EQ(nullptr, ui.OutputCardLongName(0));
  EXPECT_EQ(IO_CARD_NONE, ui.InputCardID(0, 0));
  EXPECT_EQ(0u, ui.AlgorithmCount());
  // Null out-arguments here and in PartitionGroupInfo below also check that the default path
  // writes through none of them.
  EXPECT_EQ(-1, ui.AlgorithmID(0, nullptr, nullptr));
  EXPECT_FALSE(ui.AlgorithmWillRun(0, PARTITION_TYPE_STEREO));
  EXPECT_FALSE(ui.CurrentDoubleSpeed());
  EXPECT_EQ(WORD_CLOCK_INTERNAL_44K1, ui.CurrentWordclockSource());
  EXPECT_EQ(44100u, ui.CurrentSampleRate());
  EXPECT_FALSE(ui.CurrentLockStatus());
  EXPECT_FALSE(ui.CurrentJitterStatus());
  EXPECT_EQ(0, ui.CurrentAESValid(0));
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.PartitionGroupInfo(false, 0, nullptr, nullptr, nullptr, 0, nullptr, 0, nullptr,
                                      nullptr, nullptr, nullptr));
  SOFT_ROW_SLOT slot{};
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetSoftRowData(0, 0, 0, &slot));
  EXPECT_EQ(0u, ui.CurrentPartitionCount(0));
  EXPECT_EQ(static_cast<PARTITION_GROUP>(-1), ui.CurrentPartitionGroup(0));
  EXPECT_EQ(static_cast<PARTITION_TYPE>(-1), ui.CurrentPartitionType(0, 0));
  EXPECT_EQ(0u, ui.CurrentPartitionTag(0, 0));
  EXPECT_EQ(0u, ui.CurrentAlgorithmTag(0, 0));
  EXPECT_EQ(0u, ui.CurrentUnitInput(0));
  UNIT_INPUT_REQUEST inputs{};
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.CurrentUnitInputs(0, &inputs));
  UNIT_OUTPUT_REQUEST outputs{};
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.CurrentUnitOutputs(0, &outputs));
  EXPECT_EQ(0u, ui.CurrentAlgorithmParameterCount(0, 0, PARAMETER_TYPE_STANDARD));
  EXPECT_EQ(0u, ui.CurrentAlgorithmParameterCount(0, 0));
  // Preset to 7 so that the check below proves the failed conversion wrote 0xFFFF into the
  // caller's index.
  u32 index = 7;
  EXPECT_EQ(ERRVAL_NOT_FOUND, ui.ConvertAlgorithmParameterID(0, 0, PARAMETER_TYPE_STANDARD, 0, &index));
  EXPECT_EQ(0xFFFFu, index);
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.CurrentAlgorithmName(0, 0, text, sizeof text));
  EXPECT_EQ(nullptr, ui.CurrentAlgorithmParameterName(0, 0, 0u));
  EXPECT_EQ(nullptr, ui.CurrentAlgorithmParameterName(0, 0, PARAMETER_TYPE_STANDARD, 0));
  EXPECT_EQ(-1, ui.CurrentAlgorithmID(0, 0));
  EXPECT_EQ(0u, ui.CurrentAlgorithmVersion(0, 0));
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.CurrentInputParameterName(0, 0, 0, text, sizeof text));
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.CurrentOutputParameterName(0, 0, 0, text, sizeof text));
  EXPECT_EQ(0u, ui.CurrentInputParameterCount(0, 0));
  EXPECT_EQ(0u, ui.CurrentOutputParameterCount(0, 0));
  EXPECT_FALSE(ui.CurrentPartitionCompareMode(0, 0));
  EXPECT_FALSE(ui.CurrentPartitionMute(0, 0));
  EXPECT_FALSE(ui.CurrentSystemMute());
  EXPECT_FALSE(ui.CurrentGlobalMix(0, 0));
  EXPECT_FALSE(ui.CurrentGlobalIO(0, 0));
  EXPECT_EQ(-1, ui.CurrentBank(0, 0));
  EXPECT_EQ(-1, ui.CurrentPreset(0, 0));
  // The only boolean accessor in this list whose default is true.
  EXPECT_TRUE(ui.CompareEnabled(0, 0));
  EXPECT_FALSE(ui.TimecodeAutomationEnabled());

  // Each out-argument below starts at a value other than its default, so the check after the call
  // proves the accessor wrote the default.
  TIMECODE_STATUS offset = 9;
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetCurrentSessionOffset(&offset));
  EXPECT_EQ(0u, offset);
  TIMECODE_RATE rate = TIMECODE_RATE_24;
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetCurrentSessionTimecodeRate(&rate));
  EXPECT_EQ(TIMECODE_RATE_30, rate);
  AUTOMATION_MASTER_STATE master = AUTOMATION_WRITE;
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetAutomationMasterState(&master));
  EXPECT_EQ(AUTOMATION_STOP, master);
  PARTITION_AUTOMATION_STATE state = PARTITION_WRITE_PASS;
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetAutomationPartitionState(0, 0, &state));
  EXPECT_EQ(PARTITION_NOT_AUTOMATED, state);
  // Unlike its neighbours, the undo status answers ERRVAL_NOT_FOUND and leaves its out-argument as
  // the caller set it.
  UNDO_STATUS undo = REDO_AVAILABLE;
  EXPECT_EQ(ERRVAL_NOT_FOUND, ui.GetAutomationUndoStatus(0, 0, &undo));
  EXPECT_EQ(REDO_AVAILABLE, undo);  // untouched
  int frames = 4;
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetFlywheelCompensation(&frames));
  EXPECT_EQ(0, frames);
  bool safe = true;
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetAutomationSafeMode(&safe));
  EXPECT_FALSE(safe);
  EXPECT_EQ(0, ui.CurrentSessionBank());
  EXPECT_EQ(0, ui.CurrentSession());
  // Refilled before each call because the previous call left the buffer empty; otherwise an empty
  // result would prove nothing.
  std::strcpy(text, "junk");
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetWorkingSessionName(text, sizeof text));
  EXPECT_STREQ("", text);
  std::strcpy(text, "junk");
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetWorkingSessionNotes(text, sizeof text));
  EXPECT_STREQ("", text);
  // Only the results are checked for the drop-in times and enable flag, so their out-arguments
  // simply start at zero or false.
  TIMECODE_STATUS in = 0, out = 0;
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetAutomationDropInTimes(&in, &out));
  bool enabled = false;
  EXPECT_EQ(ERRVAL_UNDEFINED, ui.GetAutomationDropInEnable(&enabled));
  EXPECT_EQ(0u, ui.GetAutomationEventCount(0, 0));
  EXPECT_FALSE(ui.CurrentAutomationSessionDirty());
  EXPECT_FALSE(ui.CurrentAutomationPartitionSnapEnable(0, 0));
  // Without a database choice 1 answers 48000; BuiltInAnswers shows the same choice answering
  // 96000 once the database reports double speed.
  EXPECT_EQ(48000u, ui.CurrentSampleRateChoice(1));
}

// Detaching must leave the user interface answering exactly as it did before any connection, so
// both states share one list of answers.
TEST(DatabaseAccessorsWithoutDatabase, AnswerTheirDefaults) {
  FakeCore core;
  {
    SCOPED_TRACE("never connected");
    TestUserInterface ui(&core);
    ExpectDefaults(ui);
  }
  {
    SCOPED_TRACE("the core went away");
    // Declared before ui, so it is destroyed after ui; a StrictMock turns any call into a test
    // failure.
    StrictMock<MockSystemDatabase> db;  // must not be called once detached
    core.database = &db;
    TestUserInterface ui(&core);
    ASSERT_TRUE(ui.ConnectToCommandProcessor());
    core.DeleteDRAV();
    ExpectDefaults(ui);
  }
}

// Members are destroyed in reverse order, ui first, then core, then db, so the database outlives
// everything that can reach it.
class DatabaseAccessorsTest : public ::testing::Test {
 protected:
  // The strict mock is installed before connecting, so in these tests every database call needs a
  // matching EXPECT_CALL.
  void SetUp() override {
    core.database = &db;
    ASSERT_TRUE(ui.ConnectToCommandProcessor());
  }
  StrictMock<MockSystemDatabase> db;
  FakeCore core;
  TestUserInterface ui{&core};
};

// The user interface's name does not always match the getter's: CurrentPartitionMute reaches
// GetPartitionMute, GetAutomationEventCount reaches GetAutomationPartitionEventCount,
// CurrentAutomationSessionDirty reaches CurrentSessionDirty and GetWorkingSessionName reaches
// GetCurrentSessionName.
TEST_F(DatabaseAccessorsTest, ForwardTheirArgumentsToTheGetterOfTheSameName) {
  char text[8];
  // The expectation matches the caller's own buffer pointer and its size, so the accessor must
  // pass both through unchanged.
  EXPECT_CALL(db, InputCardName(2u, 1u, text, 8u)).WillOnce(Return(ERRVAL_NOT_FOUND));
  EXPECT_EQ(ERRVAL_NOT_FOUND, ui.InputCardName(2, 1, text, sizeof text));
  EXPECT_CALL(db, CurrentPartitionTag(1, 3)).WillOnce(Return(44u));
  EXPECT_EQ(44u, ui.CurrentPartitionTag(1, 3));
  EXPECT_CALL(db, AlgorithmWillRun(5, PARTITION_TYPE_FOUR_CHANNEL)).WillOnce(Return(true));
  EXPECT_TRUE(ui.AlgorithmWillRun(5, PARTITION_TYPE_FOUR_CHANNEL));
  EXPECT_CALL(db, GetPartitionMute(1, 2)).WillOnce(Return(true));
  EXPECT_TRUE(ui.CurrentPartitionMute(1, 2));
  EXPECT_CALL(db, GetGlobalIO(2, 0)).WillOnce(Return(true));
  EXPECT_TRUE(ui.CurrentGlobalIO(2, 0));
  EXPECT_CALL(db, GetAutomationPartitionEventCount(0, 1)).WillOnce(Return(12u));
  EXPECT_EQ(12u, ui.GetAutomationEventCount(0, 1));
  EXPECT_CALL(db, CurrentSessionDirty()).WillOnce(Return(true));
  EXPECT_TRUE(ui.CurrentAutomationSessionDirty());

  char name[20];
  EXPECT_CALL(db, GetCurrentSessionName(name, 20u)).WillOnce(Return(0));
  EXPECT_EQ(0, ui.GetWorkingSessionName(name, sizeof name));

  // A getter that returns a value becomes an out-argument plus a 0 result: the offset 0x0A0B0C0D
  // must land in offset.
  EXPECT_CALL(db, GetSessionOffset()).WillOnce(Return(0x0A0B0C0Du));
  TIMECODE_STATUS offset = 0;
  EXPECT_EQ(0, ui.GetCurrentSessionOffset(&offset));
  EXPECT_EQ(0x0A0B0C0Du, offset);
  // A negative compensation of -2 must arrive unchanged in the int out-argument.
  EXPECT_CALL(db, GetAutomationFlywheelCompensation()).WillOnce(Return(-2));
  int frames = 0;
  EXPECT_EQ(0, ui.GetFlywheelCompensation(&frames));
  EXPECT_EQ(-2, frames);
  // SetArgPointee<2> writes through the third argument, so UNDO_AVAILABLE reaches undo only if the
  // caller's pointer is passed down.
  EXPECT_CALL(db, GetAutomationUndoStatus(1, 2, _))
      .WillOnce(DoAll(SetArgPointee<2>(UNDO_AVAILABLE), Return(0)));
  UNDO_STATUS undo = UNDO_NONE;
  EXPECT_EQ(0, ui.GetAutomationUndoStatus(1, 2, &undo));
  EXPECT_EQ(UNDO_AVAILABLE, undo);

  // The typed name converts first; a failed conversion gives no name.
  EXPECT_CALL(db, ConvertAlgorithmParameterID(1, 2, PARAMETER_TYPE_VOICE, 13, _))
      .WillOnce(DoAll(SetArgPointee<4>(77u), Return(0)));
  // The name lookup must receive 77, the index the conversion wrote, not the ID 13.
  EXPECT_CALL(db, CurrentAlgorithmParameterName(1, 2, 77u)).WillOnce(Return("Tap 3"));
  EXPECT_STREQ("Tap 3", ui.CurrentAlgorithmParameterName(1, 2, PARAMETER_TYPE_VOICE, 13));
  // A nonzero conversion result of 5 is a failure; with no expectation for the name lookup, the
  // strict mock fails the test if the lookup is still called.
  EXPECT_CALL(db, ConvertAlgorithmParameterID(1, 2, PARAMETER_TYPE_VOICE, 99, _))
      .WillOnce(Return(5));
  EXPECT_EQ(nullptr, ui.CurrentAlgorithmParameterName(1, 2, PARAMETER_TYPE_VOICE, 99));
}

// No expectations are set for the first group, so these answers come from the user interface
// itself without touching the database.
TEST_F(DatabaseAccessorsTest, BuiltInAnswers) {
  const std::pair<PARTITION_TYPE, u32> banks[] = {
      {PARTITION_TYPE_STEREO, 20},
      {PARTITION_TYPE_FIVE_CHANNEL, 23},
      {PARTITION_TYPE_EIGHT_CHANNEL, 1},
      {PARTITION_TYPE_FOUR_CHANNEL, 23},
      {static_cast<PARTITION_TYPE>(4), 0},
  };
  for (auto [type, count] : banks) EXPECT_EQ(count, ui.GetPresetBankCount(type));
  // The count depends on its flag: 10 groups for false, 7 for true.
  EXPECT_EQ(10u, ui.PartitionGroupCount(false));
  EXPECT_EQ(7u, ui.PartitionGroupCount(true));
  EXPECT_EQ(2u, ui.CurrentSampleRateCount());

  // The two return values are used in order: the first choice query sees double speed and answers
  // 96000, the second sees single speed and answers 44100 for choice 0.
  EXPECT_CALL(db, CurrentDoubleSpeed()).WillOnce(Return(true)).WillOnce(Return(false));
  EXPECT_EQ(96000u, ui.CurrentSampleRateChoice(1));
  EXPECT_EQ(44100u, ui.CurrentSampleRateChoice(0));
  // Choice 2 lies past the count of 2 and answers 0 without a third CurrentDoubleSpeed call, which
  // the two-shot expectation would reject.
  EXPECT_EQ(0u, ui.CurrentSampleRateChoice(2));
}

}  // namespace
