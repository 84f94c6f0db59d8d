// The command each operation sends, the checks made before sending, and the answers
// copied back to the caller.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "DRAV/interface/Commands.h"
#include "platform/enums/Errval.h"
#include "tests/core_fake/FakeCore.h"
#include "uisupport/tests/MockSystemDatabase.h"
#include "uisupport/tests/TestUserInterface.h"

namespace {

using ::testing::_;
using ::testing::DoAll;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SetArgPointee;

// Tags the mock database reports for unit 1, partition 2 only; the first becomes the header's
// partitionTag of partition, algorithm and shell commands, the second the ownerTag of algorithm
// attaches.
constexpr u32 kPartitionTag = 17;
constexpr u32 kAlgorithmTag = 23;

// Runs every operation against a fake core whose queue hook sees each command while its record is
// still alive, with a mock database supplying tags, speed and parameter IDs.
class CommandOperationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // These defaults hold only for unit 1, partition 2; any other pair falls back to the
    // NiceMock's zero answers, which the precondition test relies on.
    ON_CALL(db, CurrentPartitionTag(1, 2)).WillByDefault(Return(kPartitionTag));
    ON_CALL(db, CurrentAlgorithmTag(1, 2)).WillByDefault(Return(kAlgorithmTag));
    ON_CALL(db, CurrentDoubleSpeed()).WillByDefault(Return(true));
    // Input IDs are index plus 100 and output IDs index plus 200, so AttachIOinputParameter with
    // index 3 sends 103 and AttachIOoutputParameter sends 203.
    ON_CALL(db, GetInputParameterID(1, 2, _)).WillByDefault([](u32, u32, u32 i) { return i + 100; });
    ON_CALL(db, GetOutputParameterID(1, 2, _))
        .WillByDefault([](u32, u32, u32 i) { return i + 200; });
    // Voice parameters convert to number plus 50 and report success with 0; the typed attach with
    // number 4 therefore sends parameterIndex 54.
    ON_CALL(db, ConvertAlgorithmParameterID(1, 2, PARAMETER_TYPE_VOICE, _, _))
        .WillByDefault([](u32, u32, PARAMETER_TYPE, u32 number, u32* id) {
          *id = number + 50;
          return 0;
        });
    core.database = &db;
    // Keeps the pointer only to prove that something was queued, and copies the header by value so
    // it can be checked after the record may be gone; fillAnswer runs here because only now may
    // the record be read or written.
    core.onQueue = [this](cCommand* command) {
      sent = command;
      header = *command;
      if (fillAnswer) fillAnswer(command);
    };
    // An ASSERT in SetUp stops the test before its body runs when the connection fails.
    ASSERT_TRUE(ui.ConnectToCommandProcessor());
  }

  NiceMock<MockSystemDatabase> db;
  FakeCore core;
  TestUserInterface ui{&core};
  // Reset to null before each operation, so a null after the call means nothing reached the core.
  cCommand* sent = nullptr;  // valid only until the command completes
  // Overwritten by every queued command, so after an operation it holds that operation's header
  // even once the record is released.
  cCommand header{TARGET_NONE, CMD_SET_WORDCLOCK_SOURCE};
  // Per-test hook run inside the queue callback, either to check a command's own fields or to
  // write the core's answers into the record and its buffers; empty means the callback does
  // nothing more.
  std::function<void(cCommand*)> fillAnswer;
};

// One row per operation: the header the command must carry, plus an optional check of the
// command's own fields, where null means only the header is checked.
struct OperationCase {
  const char* name;
  std::function<ERRVAL(cDRAVuserInterface&)> operation;
  COMMAND code;
  COMMAND_TARGET target;
  DSP_UNIT_ID unit;
  u32 partitionTag;
  std::function<void(cCommand*)> check;  // the command's own parameters
};

// Adapts a check on a concrete command type to the cCommand hook; the static_cast is unchecked, so
// C must match the command code the row expects.
template <class C>
std::function<void(cCommand*)> Check(std::function<void(const C&)> check) {
  return [check](cCommand* command) { check(*static_cast<C*>(command)); };
}

TEST_F(CommandOperationsTest, EachOperationSendsItsCommand) {
  // Unit expected in the header of system and automation commands that take no unit argument.
  const DSP_UNIT_ID none = DSP_UNIT_NONE;
  // Each request marks a single channel so the select checks can tell that the caller's request
  // reached the record.
  UNIT_INPUT_REQUEST inputs{};
  inputs.channel[2] = 5;
  UNIT_OUTPUT_REQUEST outputs{};
  outputs.channel[3] = 6;
  // Held in a std::string so the check can compare the command's pointer with the caller's buffer
  // as well as the text.
  std::string name = "Name";
  // Each field has its own value from 31 to 36, so detach and adjust commands show exactly which
  // record field fed which header or command field.
  ParameterAttachmentStructure record{};
  record.ownerClass = TARGET_INPUT_SHELL;
  record.unit = 2;
  record.partitionTag = 31;
  record.algorithmTag = 32;
  record.objectTag = 33;
  record.objectIndex = 34;
  record.parameterIndex = 35;
  record.driverTag = 36;

  const OperationCase cases[] = {
      {"SetWordclockSource", [](auto& u) { return u.SetWordclockSource(WORD_CLOCK_EXTERNAL, true); },
       CMD_SET_WORDCLOCK_SOURCE, TARGET_SYSTEM, 0, 0,
       Check<cSetWordclockSourceCommand>([](auto& c) {
         EXPECT_EQ(WORD_CLOCK_EXTERNAL, c.source);
         // The true argument arrives as 1.
         EXPECT_EQ(1, c.doubleSpeed);
       })},
      {"NameBank", [&](auto& u) { return u.NameBank(2048, name.c_str(), REGISTER_USER); },
       CMD_NAME_BANK, TARGET_SYSTEM, none, 0, Check<cNameBankCommand>([&](auto& c) {
         EXPECT_STREQ("Name", c.name);
         // Equal text but a different address: the command carries its own copy, not the caller's
         // buffer.
         EXPECT_NE(name.c_str(), c.name);  // a copy the core may keep reading
         EXPECT_EQ(REGISTER_USER, c.registerType);
       })},
      {"CommentBank", [](auto& u) { return u.CommentBank(3, "Comment", REGISTER_CURRENT_SET); },
       CMD_COMMENT_BANK, TARGET_SYSTEM, none, 0,
       Check<cCommentBankCommand>([](auto& c) { EXPECT_STREQ("Comment", c.comment); })},
      {"CopyBank",
       [](auto& u) { return u.CopyBank(1, 2050, PARTITION_TYPE_FOUR_CHANNEL, REGISTER_CURRENT_SET, REGISTER_USER); },
       CMD_COPY_BANK, TARGET_SYSTEM, none, 0, Check<cCopyBankCommand>([](auto& c) {
         // Source and destination banks go through unchanged; 2050 is passed like any other bank
         // number.
         EXPECT_EQ(1u, c.sourceBank);
         EXPECT_EQ(2050u, c.destinationBank);
         EXPECT_EQ(REGISTER_USER, c.destinationRegisterType);
       })},
      {"FormatFloppy", [](auto& u) { return u.FormatFloppy(); }, CMD_FORMAT_FLOPPY, TARGET_SYSTEM, none, 0, nullptr},
      {"FlushFloppy", [](auto& u) { return u.FlushFloppy(); }, CMD_FLUSH_FLOPPY, TARGET_SYSTEM, none, 0, nullptr},
      {"LoadFloppy", [](auto& u) { return u.LoadFloppy(); }, CMD_LOAD_FLOPPY, TARGET_SYSTEM, none, 0, nullptr},
      {"DeleteProgram", [](auto& u) { return u.DeleteProgram(4, 9, REGISTER_USER, true); },
       CMD_DELETE_PROGRAM, TARGET_SYSTEM, none, 0, Check<cDeleteProgramCommand>([](auto& c) {
         // The bank argument 4 is not checked here; program and flag are.
         EXPECT_EQ(9u, c.program);
         EXPECT_EQ(1, c.flag);
       })},
      {"ClearBank", [](auto& u) { return u.ClearBank(4, REGISTER_USER); }, CMD_CLEAR_BANK,
       TARGET_SYSTEM, none, 0, nullptr},
      {"SetSystemMute", [](auto& u) { return u.SetSystemMute(true); }, CMD_SET_SYSTEM_MUTE,
       TARGET_SYSTEM, none, 0, Check<cSetSystemMuteCommand>([](auto& c) { EXPECT_EQ(1, c.mute); })},
      {"GetStoredUnitInputs", [&](auto& u) { return u.GetStoredUnitInputs(2, 5, &inputs); },
       CMD_GET_STORED_INPUTS, TARGET_SYSTEM, 2, 0, Check<cGetStoredInputsCommand>([](auto& c) {
         // No speed is passed by the caller, yet the command carries one.
         EXPECT_EQ(5u, c.group);
         EXPECT_EQ(1, c.doubleSpeed);  // the database's current speed
       })},
      {"GetStoredUnitOutputs", [&](auto& u) { return u.GetStoredUnitOutputs(2, 5, &outputs); },
       CMD_GET_STORED_OUTPUTS, TARGET_SYSTEM, 2, 0, nullptr},
      {"PartitionUnit", [](auto& u) { return u.PartitionUnit(1, 63); }, CMD_PARTITION_UNIT,
       TARGET_UNIT, 1, 0, Check<cPartitionUnitCommand>([](auto& c) {
         EXPECT_EQ(63u, c.group);
         // Set by the operation itself, not taken from any argument.
         EXPECT_EQ(1, c.blockedWhileAutomated);
       })},
      {"SelectUnitInputs", [&](auto& u) { return u.SelectUnitInputs(1, &inputs); },
       CMD_UNIT_SELECT_INPUT, TARGET_UNIT, 1, 0, Check<cUnitSelectInputCommand>([](auto& c) {
         // The request is held by value in this command, so the channel is read from the record
         // and not through a pointer.
         EXPECT_EQ(5u, c.request.channel[2]);
         EXPECT_EQ(0, c.flag);
       })},
      {"SelectUnitOutputs", [&](auto& u) { return u.SelectUnitOutputs(1, &outputs); },
       CMD_UNIT_SELECT_OUTPUT, TARGET_UNIT, 1, 0,
       Check<cUnitSelectOutputCommand>([](auto& c) { EXPECT_EQ(6u, c.request.channel[3]); })},
      {"LoadProgram", [](auto& u) { return u.LoadProgram(1, 2, 7, 3, REGISTER_USER); },
       CMD_LOAD_PROGRAM, TARGET_PARTITION, 1, kPartitionTag,
       Check<cLoadProgramCommand>([](auto& c) {
         // mark, fromBackup and recall are fixed by the operation; only bank and program come from
         // the caller.
         EXPECT_EQ(1, c.mark);
         EXPECT_EQ(7u, c.bank);
         EXPECT_EQ(3u, c.program);
         EXPECT_EQ(0, c.fromBackup);
         EXPECT_EQ(1, c.recall);
       })},
      {"SaveProgram", [](auto& u) { return u.SaveProgram(1, 2, 2049, 4, "Hall", "Big", REGISTER_USER, true); },
       CMD_SAVE_PROGRAM, TARGET_PARTITION, 1, kPartitionTag,
       Check<cSaveProgramCommand>([](auto& c) {
         // Name and comment texts arrive intact inside the record.
         EXPECT_STREQ("Hall", c.name);
         EXPECT_STREQ("Big", c.comment);
         EXPECT_EQ(1, c.flag);
       })},
      {"SetCompareMode", [](auto& u) { return u.SetCompareMode(1, 2, true); },
       CMD_SET_COMPARE_MODE, TARGET_PARTITION, 1, kPartitionTag,
       Check<cSetCompareModeCommand>([](auto& c) { EXPECT_EQ(1, c.compareOn); })},
      {"LoadRawAlgorithm", [](auto& u) { return u.LoadRawAlgorithm(1, 2, 300); },
       CMD_LOAD_RAW_ALGORITHM, TARGET_PARTITION, 1, kPartitionTag,
       Check<cLoadRawAlgorithmCommand>([](auto& c) { EXPECT_EQ(300u, c.algorithmId); })},
      {"SetPartitionMute unmute", [](auto& u) { return u.SetPartitionMute(1, 2, false); },
       CMD_SET_PARTITION_MUTE, TARGET_PARTITION, 1, kPartitionTag,
       Check<cSetPartitionMuteCommand>([](auto& c) {
         EXPECT_EQ(0, c.mute);
         // muteChange is 1 even when unmuting, so the core always treats the call as a change of
         // mute state.
         EXPECT_EQ(1, c.muteChange);
       })},
      {"SetGlobalMix", [](auto& u) { return u.SetGlobalMix(1, 2, true); }, CMD_SET_GLOBAL_MIX,
       TARGET_PARTITION, 1, kPartitionTag, Check<cSetGlobalMixCommand>([](auto& c) {
         EXPECT_EQ(1, c.globalMix);
         // Set by the operation itself, as for PartitionUnit.
         EXPECT_EQ(1, c.blockedWhileAutomated);
       })},
      {"SetGlobalIO", [](auto& u) { return u.SetGlobalIO(1, 2, true); }, CMD_SET_GLOBAL_IO,
       TARGET_PARTITION, 1, kPartitionTag,
       Check<cSetGlobalIOCommand>([](auto& c) { EXPECT_EQ(1, c.blockedWhileAutomated); })},
      {"AttachAlgorithmParameter typed",
       [&](auto& u) { return u.AttachAlgorithmParameter(1, 2, PARAMETER_TYPE_VOICE, 4, &record); },
       CMD_ATTACH_PARAMETER, TARGET_ALGORITHM, 1, kPartitionTag,
       Check<cParameterCommand>([&](auto& c) {
         EXPECT_EQ(1, c.parameterFlag);
         // The owner is the algorithm currently in partition 2 of unit 1, that is kAlgorithmTag,
         // 23.
         EXPECT_EQ(kAlgorithmTag, c.ownerTag);
         // An algorithm attach always names object 1, index 0 here, whatever the record holds.
         EXPECT_EQ(1u, c.objectTag);
         EXPECT_EQ(0u, c.objectIndex);
         // 4 converted by the voice default: 4 plus 50 gives 54.
         EXPECT_EQ(54u, c.parameterIndex);
         // Unlike texts, the attachment is the caller's own record, passed by address.
         EXPECT_EQ(&record, c.attachment);
       })},
      {"AttachAlgorithmParameter", [&](auto& u) { return u.AttachAlgorithmParameter(1, 2, 9, &record); },
       CMD_ATTACH_PARAMETER, TARGET_ALGORITHM, 1, kPartitionTag,
       Check<cParameterCommand>([](auto& c) { EXPECT_EQ(9u, c.parameterIndex); })},
      {"AttachIOinputParameter", [&](auto& u) { return u.AttachIOinputParameter(1, 2, 3, &record); },
       CMD_ATTACH_PARAMETER, TARGET_INPUT_SHELL, 1, kPartitionTag,
       Check<cParameterCommand>([](auto& c) { EXPECT_EQ(103u, c.parameterIndex); })},
      {"AttachIOoutputParameter", [&](auto& u) { return u.AttachIOoutputParameter(1, 2, 3, &record); },
       CMD_ATTACH_PARAMETER, TARGET_OUTPUT_SHELL, 1, kPartitionTag,
       Check<cParameterCommand>([](auto& c) { EXPECT_EQ(203u, c.parameterIndex); })},
      {"AttachSoftRowParameter", [&](auto& u) { return u.AttachSoftRowParameter(1, 2, 8, &record); },
       CMD_ATTACH_PARAMETER, TARGET_SOFT_ROW, 1, kPartitionTag,
       Check<cParameterCommand>([](auto& c) { EXPECT_EQ(8u, c.parameterIndex); })},
      {"DetachParameter", [&](auto& u) { return u.DetachParameter(&record); },
       CMD_DETACH_PARAMETER, TARGET_INPUT_SHELL, 2, 31, Check<cParameterCommand>([&](auto& c) {
         // Detach takes everything from the record: unit 2, input shell and partition 31 go to the
         // header, 32 becomes the owner tag and 33 to 35 the object and parameter fields.
         EXPECT_EQ(32u, c.ownerTag);
         EXPECT_EQ(33u, c.objectTag);
         EXPECT_EQ(34u, c.objectIndex);
         EXPECT_EQ(35u, c.parameterIndex);
         EXPECT_EQ(&record, c.attachment);
       })},
      {"AdjustLinearParameter", [&](auto& u) { return u.AdjustLinearParameter(&record, -12, false); },
       CMD_SET_PARAMETER_VALUE, TARGET_INPUT_SHELL, 2, 31, Check<cParameterCommand>([](auto& c) {
         // A negative change passes through as a signed value.
         EXPECT_EQ(-12, c.value);
         // Not sent as the core, so the record's own driver tag 36 is used; the next row shows it
         // replaced by CORE_ORIGINATOR_TAG.
         EXPECT_EQ(36u, c.driverTag);
       })},
      {"AdjustLinearParameter as the core", [&](auto& u) { return u.AdjustLinearParameter(&record, 5, true); },
       CMD_SET_PARAMETER_VALUE, TARGET_INPUT_SHELL, 2, 31,
       Check<cParameterCommand>([](auto& c) { EXPECT_EQ(CORE_ORIGINATOR_TAG, c.driverTag); })},
      {"CreateSession", [](auto& u) { return u.CreateSession(); }, CMD_CREATE_SESSION,
       TARGET_AUTOMATION, none, 0, Check<cAutomationCommand>([](auto& c) { EXPECT_EQ(1, c.mark); })},
      {"OpenSession", [](auto& u) { return u.OpenSession(3, 4); }, CMD_OPEN_SESSION,
       TARGET_AUTOMATION, none, 0, Check<cAutomationOpenSessionCommand>([](auto& c) {
         // Bank and session numbers pass through unchanged.
         EXPECT_EQ(3u, c.bank);
         EXPECT_EQ(4u, c.session);
       })},
      {"SaveSession", [](auto& u) { return u.SaveSession(3, 4, "N", "Notes"); }, CMD_SAVE_SESSION,
       TARGET_AUTOMATION, none, 0,
       Check<cAutomationSaveSessionCommand>([](auto& c) { EXPECT_STREQ("Notes", c.notes); })},
      {"ExitSession", [](auto& u) { return u.ExitSession(); }, CMD_EXIT_SESSION, TARGET_AUTOMATION, none, 0, nullptr},
      {"NameAutomationBank", [](auto& u) { return u.NameAutomationBank(2, "B"); },
       CMD_NAME_AUTOMATION_BANK, TARGET_AUTOMATION, none, 0,
       Check<cNameAutomationBankCommand>([](auto& c) { EXPECT_EQ(0, c.mark); })},
      {"CommentAutomationBank", [](auto& u) { return u.CommentAutomationBank(2, "C"); },
       CMD_COMMENT_AUTOMATION_BANK, TARGET_AUTOMATION, none, 0, nullptr},
      {"DeleteSession", [](auto& u) { return u.DeleteSession(2, 1); }, CMD_DELETE_SESSION,
       TARGET_AUTOMATION, none, 0, nullptr},
      {"ClearAutomationBank", [](auto& u) { return u.ClearAutomationBank(2); },
       CMD_CLEAR_AUTOMATION_BANK, TARGET_AUTOMATION, none, 0, nullptr},
      {"SetCurrentSessionOffset", [](auto& u) { return u.SetCurrentSessionOffset(99); },
       CMD_SET_SESSION_OFFSET, TARGET_AUTOMATION, none, 0,
       Check<cSetSessionOffsetCommand>([](auto& c) { EXPECT_EQ(99u, c.offset); })},
      {"SetCurrentSessionTimecodeRate", [](auto& u) { return u.SetCurrentSessionTimecodeRate(TIMECODE_RATE_25); },
       CMD_SET_SESSION_RATE, TARGET_AUTOMATION, none, 0, nullptr},
      {"SetAutomationMasterState", [](auto& u) { return u.SetAutomationMasterState(AUTOMATION_WRITE); },
       CMD_SET_AUTOMATION_MASTER_STATE, TARGET_AUTOMATION, none, 0, nullptr},
      {"SetAutomationPartitionState",
       [](auto& u) { return u.SetAutomationPartitionState(2, 3, PARTITION_TOUCH_PASS); },
       CMD_SET_AUTOMATION_PARTITION_STATE, TARGET_AUTOMATION, 2, 0,
       Check<cSetAutomationPartitionState>([](auto& c) { EXPECT_EQ(3u, c.partition); })},
      {"BackupSessionToFloppy", [](auto& u) { return u.BackupSessionToFloppy(1, 2); },
       CMD_REQUEST_AUTOMATION_BACKUP, TARGET_AUTOMATION, none, 0, nullptr},
      {"ContinueBackupToFloppy", [](auto& u) { return u.ContinueBackupToFloppy(true); },
       CMD_CONTINUE_AUTOMATION_BACKUP, TARGET_AUTOMATION, none, 0, nullptr},
      {"RestoreSessionFromFloppy", [](auto& u) { return u.RestoreSessionFromFloppy(1, 2); },
       CMD_REQUEST_AUTOMATION_RESTORE, TARGET_AUTOMATION, none, 0, nullptr},
      {"ContinueRestoreFromFloppy", [](auto& u) { return u.ContinueRestoreFromFloppy(false); },
       CMD_CONTINUE_AUTOMATION_RESTORE, TARGET_AUTOMATION, none, 0, nullptr},
      {"UndoAutomationPass", [](auto& u) { return u.UndoAutomationPass(2, 1); },
       CMD_UNDO_AUTOMATION_PASS, TARGET_AUTOMATION, none, 0,
       Check<cAutomationUndoPassCommand>([](auto& c) { EXPECT_EQ(2u, c.passUnit); })},
      {"RedoAutomationPass", [](auto& u) { return u.RedoAutomationPass(2, 1); },
       CMD_REDO_AUTOMATION_PASS, TARGET_AUTOMATION, none, 0, nullptr},
      {"SetFlywheelCompensation", [](auto& u) { return u.SetFlywheelCompensation(-3); },
       CMD_SET_FLYWHEEL_COMPENSATION, TARGET_AUTOMATION, none, 0,
       Check<cAutomationSetFlywheelCompensation>([](auto& c) { EXPECT_EQ(-3, c.frames); })},
      {"DoAutomationSnapshot", [](auto& u) { return u.DoAutomationSnapshot(1, 2, SNAPSHOT_TO_END); },
       CMD_AUTOMATION_SNAPSHOT, TARGET_AUTOMATION, none, 0, nullptr},
      {"SetWorkingSessionName", [](auto& u) { return u.SetWorkingSessionName("W"); },
       CMD_SET_WORKING_SESSION_NAME, TARGET_AUTOMATION, none, 0, nullptr},
      {"SetWorkingSessionNotes", [](auto& u) { return u.SetWorkingSessionNotes("W"); },
       CMD_SET_WORKING_SESSION_NOTES, TARGET_AUTOMATION, none, 0, nullptr},
      {"SetAutomationDropInTimes", [](auto& u) { return u.SetAutomationDropInTimes(1, 2); },
       CMD_SET_DROP_IN_TIMES, TARGET_AUTOMATION, none, 0, nullptr},
      {"SetAutomationDropInEnable", [](auto& u) { return u.SetAutomationDropInEnable(true); },
       CMD_ENABLE_DROP_IN, TARGET_AUTOMATION, none, 0, nullptr},
      {"ChangeAutomationEventTime", [](auto& u) { return u.ChangeAutomationEventTime(1, 2, 3, 4); },
       CMD_CHANGE_AUTOMATION_EVENT_TIME, TARGET_AUTOMATION, 1, 0, nullptr},
      {"DeleteAutomationEvent", [](auto& u) { return u.DeleteAutomationEvent(1, 2, 3); },
       CMD_DELETE_AUTOMATION_EVENT, TARGET_AUTOMATION, 1, 0, nullptr},
      {"SetAutomationSafeMode", [](auto& u) { return u.SetAutomationSafeMode(true); },
       CMD_SET_AUTOMATION_SAFE_MODE, TARGET_AUTOMATION, none, 0, nullptr},
  };
  // Each row runs on the same connection; the core's result is reset to 0 so every operation is
  // expected to report success.
  for (const OperationCase& c : cases) {
    SCOPED_TRACE(c.name);
    sent = nullptr;
    core.result = 0;
    // The header is then checked from the copy taken in the queue hook, since the record itself
    // may be gone.
    fillAnswer = c.check;  // the record lives until the core completes it
    EXPECT_EQ(0, c.operation(ui));
    // An ASSERT here stops the whole test at the first operation that queued nothing, since header
    // would still hold the previous row's values.
    ASSERT_NE(nullptr, sent);
    EXPECT_EQ(c.code, header.code);
    EXPECT_EQ(c.target, header.target);
    EXPECT_EQ(c.unit, header.unit);
    EXPECT_EQ(c.partitionTag, header.partitionTag);
    // Every command names this client as its originator and carries the standard timeout.
    EXPECT_EQ(ui.GetClientTag(), header.originatorTag);
    EXPECT_EQ(COMMAND_TIMEOUT_MS, header.timeout);
  }
}

// The hook plays the core, writing answers into the buffers each record points to; each check then
// reads the caller's own variable, which shows the answer was copied back after completion.
TEST_F(CommandOperationsTest, QueriesCopyTheCoresAnswersBack) {
  fillAnswer = [](cCommand* command) {
    switch (command->code) {
      case CMD_GET_BANK_DATA:
        std::strcpy(static_cast<cGetBankDataCommand*>(command)->bankData->name, "Bank");
        break;
      case CMD_ESTIMATE_AUTOMATION_BACKUP: {
        auto* c = static_cast<cAutomationEstimateBackup*>(command);
        *c->bytes = 1000;
        *c->disks = 2;
        break;
      }
      case CMD_GET_CURRENT_AUTOMATION_EVENT:
        *static_cast<cGetCurrentAutomationEventCommand*>(command)->eventIndex = 6;
        break;
      case CMD_CORRECT_AUTOMATION_TIMECODE:
        *static_cast<cCorrectAutomationTimecodeCommand*>(command)->time += 1;
        break;
      case CMD_GET_AUTOMATION_BANK_DATA:
        std::strcpy(static_cast<cGetAutomationBankDataCommand*>(command)->bankData->name, "S");
        break;
      case CMD_GET_AUTOMATION_EVENT_DATA:
        static_cast<cGetAutomationEventDataCommand*>(command)->eventData->count = 3;
        break;
      case CMD_GET_STORED_INPUTS:
        static_cast<cGetStoredInputsCommand*>(command)->request->channel[0] = 4;
        break;
      case CMD_GET_PARAMETER_DISPLAY:
        std::strcpy(static_cast<cParameterCommand*>(command)->displayText, "-3.5dB");
        break;
      case CMD_CHECK_PRESET_RUN_STATUS:
        static_cast<cCheckPresetRunStatusCommand*>(command)->willRun = 1;
        break;
      default: break;
    }
  };
  BankDataStructure bank{};
  EXPECT_EQ(0, ui.GetBankData(2048, &bank, PARTITION_TYPE_STEREO, REGISTER_USER));
  EXPECT_STREQ("Bank", bank.name);
  u32 bytes = 0, disks = 0;
  EXPECT_EQ(0, ui.EstimateAutomationBackupSize(1, 2, &bytes, &disks));
  EXPECT_EQ(1000u, bytes);
  EXPECT_EQ(2u, disks);
  u32 event = 0;
  EXPECT_EQ(0, ui.CurrentAutomationEvent(1, 2, &event));
  EXPECT_EQ(6u, event);
  TIMECODE_STATUS time = 41;
  EXPECT_EQ(0, ui.CorrectTimecode(&time));
  EXPECT_EQ(42u, time);
  SessionBankDataStructure sessions{};
  EXPECT_EQ(0, ui.GetAutomationBankData(1, &sessions));
  EXPECT_STREQ("S", sessions.name);
  AutomationEventDataBlock events{};
  EXPECT_EQ(0, ui.GetAutomationEventData(1, 2, 0, &events));
  EXPECT_EQ(3u, events.count);
  UNIT_INPUT_REQUEST stored{};
  EXPECT_EQ(0, ui.GetStoredUnitInputs(0, 1, &stored));
  EXPECT_EQ(4u, stored.channel[0]);

  // A display query copies the text back only when the core succeeds.
  ParameterAttachmentStructure record{};
  char text[PARAMETER_DISPLAY_TEXT_SIZE] = "old";
  EXPECT_EQ(0, ui.GetParameterDisplay(&record, 3, text));
  EXPECT_STREQ("-3.5dB", text);
  core.result = ERRVAL_OUT_OF_RANGE;  // a value above the maximum
  // The text is reset so the next check shows the failed query wrote nothing to it.
  std::strcpy(text, "old");
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, ui.GetParameterDisplay(&record, 300, text));
  // The hook still wrote "-3.5dB" into the record, but the failure kept it from the caller's
  // buffer.
  EXPECT_STREQ("old", text);

  PresetInfoStructure preset{};
  // core.result is still ERRVAL_OUT_OF_RANGE, so the answer is false even though the hook sets
  // willRun to 1.
  EXPECT_FALSE(ui.PresetWillRun(&preset, PARTITION_TYPE_STEREO));  // the command failed
  core.result = 0;
  EXPECT_TRUE(ui.PresetWillRun(&preset, PARTITION_TYPE_STEREO));
}

// An output-shell slot is sent with its index converted by the database, 4 plus 200 giving 204,
// while the caller's slot keeps 4; an algorithm slot is sent unconverted.
TEST_F(CommandOperationsTest, SetSoftRowSlotConvertsACopyOfTheSlot) {
  const SOFT_ROW_SLOT slot{TARGET_OUTPUT_SHELL, 0, 4};
  SOFT_ROW_SLOT sentSlot{};
  u32 sentIndex = 0;
  // The slot is copied out by value because the record is not kept once the command completes.
  fillAnswer = [&](cCommand* command) {
    auto* c = static_cast<cSetSoftRowSlotCommand*>(command);
    sentIndex = c->slot;
    sentSlot = c->slotData;
  };
  EXPECT_EQ(0, ui.SetSoftRowSlot(1, 2, 9, &slot));
  EXPECT_EQ(9u, sentIndex);
  EXPECT_EQ(204u, sentSlot.parameterIndex);
  EXPECT_EQ(4u, slot.parameterIndex);

  const SOFT_ROW_SLOT algorithm{TARGET_ALGORITHM, 0, 4};
  EXPECT_EQ(0, ui.SetSoftRowSlot(1, 2, 0, &algorithm));
  EXPECT_EQ(4u, sentSlot.parameterIndex);
}

// Checks made before anything is sent: nothing reaches the core.
TEST_F(CommandOperationsTest, PreconditionsSendNothing) {
  ParameterAttachmentStructure record{};
  const SOFT_ROW_SLOT slot{TARGET_ALGORITHM, 0, 1};
  // The conversion for this number fails with 5, and that code is what the typed attach returns.
  ON_CALL(db, ConvertAlgorithmParameterID(1, 2, PARAMETER_TYPE_STANDARD, 99, _))
      .WillByDefault(DoAll(SetArgPointee<4>(0xFFFF), Return(5)));
  // Partition 3 of unit 1 has a partition but no algorithm, which fails attaches yet lets
  // partition-level commands through.
  ON_CALL(db, CurrentAlgorithmTag(1, 3)).WillByDefault(Return(0));
  ON_CALL(db, CurrentPartitionTag(1, 3)).WillByDefault(Return(kPartitionTag));

  struct Case {
    const char* name;
    std::function<ERRVAL()> operation;
    ERRVAL expected;
  };
  // Unit 0 gets zero tags from the NiceMock, which counts as no partition; slot 9 was accepted
  // above, while 10 fails with 6.
  const Case connected[] = {
      {"LoadProgram, no partition", [&] { return ui.LoadProgram(0, 3, 1, 1, REGISTER_USER); }, -1},
      {"SetSoftRowSlot slot 10", [&] { return ui.SetSoftRowSlot(1, 2, 10, &slot); }, 6},
      {"SetSoftRowSlot, no partition", [&] { return ui.SetSoftRowSlot(0, 3, 1, &slot); }, 6},
      {"typed attach, conversion fails",
       [&] { return ui.AttachAlgorithmParameter(1, 2, PARAMETER_TYPE_STANDARD, 99, &record); }, 5},
      {"attach without an algorithm", [&] { return ui.AttachAlgorithmParameter(1, 3, 0, &record); }, -1},
      {"soft-row attach without an algorithm", [&] { return ui.AttachSoftRowParameter(1, 3, 0, &record); }, -1},
  };
  for (const Case& c : connected) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.operation());
  }
  // None of the failures above queued a command.
  EXPECT_TRUE(core.queuedCodes.empty());

  // Cleared before reconnecting, so the new connection has no database to ask for tags, speed or
  // IDs.
  core.database = nullptr;  // reattach without a database
  ui.DisconnectFromCommandProcessor();
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  // Without a database, partition and algorithm operations fail with -1, the soft-row slot with 6
  // and the shell attaches with 5.
  const Case noDatabase[] = {
      {"LoadProgram", [&] { return ui.LoadProgram(1, 2, 1, 1, REGISTER_USER); }, -1},
      {"SaveProgram", [&] { return ui.SaveProgram(1, 2, 1, 1, "a", "b", REGISTER_USER, false); }, -1},
      {"SetCompareMode", [&] { return ui.SetCompareMode(1, 2, true); }, -1},
      {"LoadRawAlgorithm", [&] { return ui.LoadRawAlgorithm(1, 2, 0); }, -1},
      {"SetPartitionMute", [&] { return ui.SetPartitionMute(1, 2, true); }, -1},
      {"SetGlobalMix", [&] { return ui.SetGlobalMix(1, 2, true); }, -1},
      {"SetGlobalIO", [&] { return ui.SetGlobalIO(1, 2, true); }, -1},
      {"SetSoftRowSlot", [&] { return ui.SetSoftRowSlot(1, 2, 0, &slot); }, 6},
      {"typed attach", [&] { return ui.AttachAlgorithmParameter(1, 2, PARAMETER_TYPE_VOICE, 1, &record); }, -1},
      {"attach", [&] { return ui.AttachAlgorithmParameter(1, 2, 1, &record); }, -1},
      {"input attach", [&] { return ui.AttachIOinputParameter(1, 2, 1, &record); }, 5},
      {"output attach", [&] { return ui.AttachIOoutputParameter(1, 2, 1, &record); }, 5},
      {"soft-row attach", [&] { return ui.AttachSoftRowParameter(1, 2, 1, &record); }, -1},
  };
  for (const Case& c : noDatabase) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.expected, c.operation());
  }
  // As before, every failure happened before anything was sent.
  EXPECT_TRUE(core.queuedCodes.empty());
}

}  // namespace
