// Connection, command sending, meters and the dispatch of notifications.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "DRAV/interface/SystemCommands.h"
#include "platform/enums/Errval.h"
#include "tests/core_fake/FakeCore.h"
#include "uisupport/cSharedCommand.h"
#include "uisupport/tests/TestUserInterface.h"

namespace {

// A result no real path gives, for a completion the test makes late.
constexpr ERRVAL kLateResult = 7000;

// Copies a format-floppy command into a shared record and sets the timeout that bounds the
// sender's wait; returning the shared pointer lets a test keep the record and read its result
// after SendCommand has given up.
std::shared_ptr<cSharedCommand> ShortCommand(u32 timeoutMs) {
  auto command = cSharedCommand::Copy(cFormatFloppyCommand());
  command->Record()->timeout = timeoutMs;
  return command;
}

// SetUp starts and connects the user interface; ui is declared after core, so it is destroyed
// first and detaches while the core still exists.
class SendCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(0, ui.Startup());
    ASSERT_TRUE(ui.ConnectToCommandProcessor());
  }
  FakeCore core;
  TestUserInterface ui{&core};
};

// Two refused paths, a core that was never connected and no core at all; an empty queuedCodes
// shows that nothing reached the core.
TEST(SendCommandWithoutConnection, AnswersDravNotAvailable) {
  FakeCore core;
  TestUserInterface unconnected(&core);
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, unconnected.SendCommand(ShortCommand(10)));
  TestUserInterface coreless(nullptr);
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, coreless.Startup());
  EXPECT_FALSE(coreless.ConnectToCommandProcessor());
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, coreless.SendCommand(ShortCommand(10)));
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, coreless.GetRunnableStatus());
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, coreless.DeleteDRAV());
  EXPECT_TRUE(core.queuedCodes.empty());
}

// One connected user interface serves every case: Refuse turns into ERRVAL_COMMAND_QUEUE_FULL, and
// Hold turns into ERRVAL_TIMED_OUT after the 20 ms timeout. The Hold case comes last, so its
// command is the one still held below.
TEST_F(SendCommandTest, ResultOfEachWayTheCoreAnswers) {
  struct Case {
    FakeCore::Mode mode;
    ERRVAL executorResult;
    ERRVAL expected;
  };
  const Case cases[] = {
      {FakeCore::Mode::Complete, ERRVAL_OK, ERRVAL_OK},
      {FakeCore::Mode::Complete, ERRVAL_UNKNOWN_TARGET, ERRVAL_UNKNOWN_TARGET},
      {FakeCore::Mode::Refuse, ERRVAL_OK, ERRVAL_COMMAND_QUEUE_FULL},
      {FakeCore::Mode::Hold, ERRVAL_OK, ERRVAL_TIMED_OUT},
  };
  for (const Case& c : cases) {
    core.mode = c.mode;
    core.result = c.executorResult;
    EXPECT_EQ(c.expected, ui.SendCommand(ShortCommand(20)));
  }
  // The held command is still owned by the core: completing it now is safe.
  EXPECT_TRUE(core.CompleteHeld(0));
}

// A command whose wait timed out is completed while the next one is in flight: the late
// completion writes into its own record and cannot end the next command's wait.
TEST_F(SendCommandTest, LateCompletionDoesNotCompleteTheNextCommand) {
  // The first command is held and its sender gives up after 20 ms.
  core.mode = FakeCore::Mode::Hold;
  auto first = ShortCommand(20);
  ASSERT_EQ(ERRVAL_TIMED_OUT, ui.SendCommand(first));

  // Runs while the second command is being queued and completes the first, still held, command
  // with kLateResult.
  core.onQueue = [this](cCommand*) { core.CompleteHeld(kLateResult); };
  auto second = ShortCommand(150);
  // Mode is still Hold, so the second command is held as well; a timeout after 150 ms shows the
  // late completion did not end its wait, while kLateResult landed in the first record.
  EXPECT_EQ(ERRVAL_TIMED_OUT, ui.SendCommand(second));
  EXPECT_EQ(kLateResult, first->Record()->result);

  core.onQueue = nullptr;
  core.mode = FakeCore::Mode::Complete;
  core.result = ERRVAL_NOT_FOUND;
  EXPECT_TRUE(core.CompleteHeld(0));  // the second, late as well
  // A fresh command afterwards gets the core's current result, so neither stale completion leaked
  // into it.
  EXPECT_EQ(ERRVAL_NOT_FOUND, ui.SendCommand(ShortCommand(1000)));
}

// The core may complete a timed-out command after its sender and the user interface are
// gone; the shared record is still there to write into.
TEST(SendCommandRecordLifetime, CoreWritesAfterTheSenderIsGone) {
  // The sender's temporary command and the user interface are both gone by the time the core
  // completes the held command.
  FakeCore core;
  core.mode = FakeCore::Mode::Hold;
  {
    TestUserInterface ui(&core);
    ASSERT_TRUE(ui.ConnectToCommandProcessor());
    EXPECT_EQ(ERRVAL_TIMED_OUT, ui.SendCommand(ShortCommand(10)));
  }
  EXPECT_TRUE(core.CompleteHeld(kLateResult));
}

// onQueue counts the commands inside the core and keeps the highest count seen; if SendCommand let
// both threads queue at once, the highest count would reach 2.
TEST_F(SendCommandTest, TwoThreadsAreServedOneAtATime) {
  std::atomic<int> inFlight{0};
  std::atomic<int> mostInFlight{0};
  core.mode = FakeCore::Mode::Hold;
  std::atomic<bool> stop{false};
  // The executor completes held commands from its own thread.
  std::thread executor([&] {
    while (!stop) {
      if (core.HeldCount() == 0) {
        std::this_thread::yield();
        continue;
      }
      --inFlight;  // before the completion, so the next sender may queue right after it
      core.CompleteHeld(0);
    }
  });
  core.onQueue = [&](cCommand*) {
    int now = ++inFlight;
    int most = mostInFlight;
    // On failure compare_exchange_weak reloads most, so the loop ends once the stored highest
    // count is at least now.
    while (now > most && !mostInFlight.compare_exchange_weak(most, now)) {
    }
  };
  auto sender = [&] {
    for (int i = 0; i < 200; ++i) {
      // The 5000 ms timeout leaves room for the executor, so each of the 400 commands is completed
      // with 0 instead of timing out.
      EXPECT_EQ(0, ui.SendCommand(ShortCommand(5000)));
    }
  };
  std::thread a(sender), b(sender);
  a.join();
  b.join();
  // Set only after both senders have returned, when every command has already been completed.
  stop = true;
  executor.join();
  EXPECT_EQ(1, mostInFlight.load());
}

// A user interface keeps its tag across a reconnection (the core names the owner of a
// floppy job by it); another user interface has its own.
TEST_F(SendCommandTest, ReconnectKeepsTheTagAndCommandsCarryIt) {
  // The test only requires the first tag to be at least 2.
  u32 first = ui.GetClientTag();
  EXPECT_GE(first, 2u);
  TestUserInterface other(&core);
  ASSERT_TRUE(other.ConnectToCommandProcessor());
  EXPECT_NE(first, other.GetClientTag());

  // Disconnecting refuses further commands until the user interface connects again.
  EXPECT_TRUE(ui.DisconnectFromCommandProcessor());
  EXPECT_FALSE(ui.GetConnectionStatus());
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, ui.SendCommand(ShortCommand(10)));
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  EXPECT_EQ(first, ui.GetClientTag());
  EXPECT_NE(other.GetClientTag(), ui.GetClientTag());

  u32 seenTag = 0;
  // Captures the tag carried by the queued command.
  core.onQueue = [&](cCommand* command) { seenTag = command->originatorTag; };
  EXPECT_EQ(0, ui.SendCommand(ShortCommand(100)));
  EXPECT_EQ(ui.GetClientTag(), seenTag);
}

// The core may deliver a notification between attaching a user interface and handing it
// its tag; a change the core made itself (tag 0) is not the user interface's own.
TEST(SendCommandConnecting, ACoreChangeBeforeTheTagIsNotTakenAsOwn) {
  // Delivers an automation-running notification from inside AttachUI, before
  // ConnectToCommandProcessor has handed the user interface its tag; the trailing 0 in the one
  // recorded call shows it was not taken as the user interface's own.
  struct NotifyingCore : FakeCore {
    bool AttachUI(iDRAVuserInterface* attached) override {
      const bool ok = FakeCore::AttachUI(attached);
      cAsynchronousDatabaseResponse running(RESPONSE_AUTOMATION_RUNNING);
      running.SetByte(0, 1);
      attached->DatabaseResponseHandler(&running);
      return ok;
    }
  } core;
  TestUserInterface ui(&core);
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  ASSERT_EQ(1u, ui.calls.size());
  EXPECT_EQ("Running 1 0", ui.calls[0]);
}

// After the core is deleted, commands and status answer ERRVAL_DRAV_UNAVAILABLE and fetching
// meters fails.
TEST_F(SendCommandTest, CoreGoingAwayDetachesTheUserInterface) {
  core.DeleteDRAV();
  EXPECT_FALSE(ui.GetConnectionStatus());
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, ui.SendCommand(ShortCommand(10)));
  EXPECT_EQ(ERRVAL_DRAV_UNAVAILABLE, ui.GetRunnableStatus());
  METER_BUFFER meters{};
  EXPECT_FALSE(ui.FetchMeters(0, &meters));
  // Destroying the user interface afterwards does not reach for the core again.
}

// The inner user interface detaches itself when its block ends, leaving only the fixture's.
TEST_F(SendCommandTest, DestructionDetachesFromTheCore) {
  {
    TestUserInterface second(&core);
    ASSERT_TRUE(second.ConnectToCommandProcessor());
    EXPECT_EQ(2u, core.AttachedCount());
  }
  EXPECT_EQ(1u, core.AttachedCount());
}

// ---------------------------------------------------------------- meters

// What the core's periodic thread does for each attached user interface.
void Deliver(iDRAVuserInterface& ui, DSP_UNIT_ID unit, const METER_BUFFER& update) {
  // GrabMeters and FreeMeters bracket every access to the record. With the fetched mark set, the
  // update replaces the record and the mark is cleared; otherwise statusCount and overCount are
  // summed and each level keeps its maximum.
  ui.GrabMeters();
  METER_BUFFER* record = ui.MeterRecord(unit);
  u8* fetched = ui.MeterFetchedMark(unit);
  if (*fetched) {
    *record = update;
    *fetched = 0;
  } else {
    record->statusCount += update.statusCount;
    for (u32 i = 0; i < METER_CHANNEL_COUNT; ++i) {
      record->channels[i].level = std::max(record->channels[i].level, update.channels[i].level);
      record->channels[i].overCount += update.channels[i].overCount;
    }
  }
  ui.FreeMeters();
}

// Two deliveries on unit 1: channel 0 gets levels 29 then 12 and keeps 29, with over counts 1 plus
// 0; channel 3 gets 28 from b alone; statusCount is 1 from a.
TEST_F(SendCommandTest, MetersAccumulateBetweenFetches) {
  METER_BUFFER a{}, b{};
  a.statusCount = 1;
  a.channels[0] = {29, 1};
  b.channels[0] = {12, 0};
  b.channels[3] = {28, 1};
  Deliver(ui, 1, a);
  Deliver(ui, 1, b);

  METER_BUFFER fetched{};
  ASSERT_TRUE(ui.FetchMeters(1, &fetched));
  EXPECT_EQ(1u, fetched.statusCount);
  EXPECT_EQ(29, fetched.channels[0].level);
  EXPECT_EQ(1u, fetched.channels[0].overCount);
  EXPECT_EQ(28, fetched.channels[3].level);
  // The fetch sets the mark, so the next delivery starts a new accumulation.
  EXPECT_EQ(1u, *ui.MeterFetchedMark(1));

  // A second fetch with no delivery in between returns the same bytes, so fetching does not clear
  // the record.
  METER_BUFFER again{};
  ASSERT_TRUE(ui.FetchMeters(1, &again));
  EXPECT_EQ(0, std::memcmp(&fetched, &again, sizeof fetched));

  // The fetch started a new accumulation: the next delivery replaces the record.
  Deliver(ui, 1, b);
  // b replaced the record: level 12 on channel 0 and b's statusCount of 0.
  ASSERT_TRUE(ui.FetchMeters(1, &fetched));
  EXPECT_EQ(12, fetched.channels[0].level);
  EXPECT_EQ(0u, fetched.statusCount);

  // Unit 3 has no meter record, so both the fetch and the record lookup fail.
  EXPECT_FALSE(ui.FetchMeters(3, &fetched));
  EXPECT_EQ(nullptr, ui.MeterRecord(3));
}

// ---------------------------------------------------------------- notifications

struct DispatchCase {
  // The response type, numbered as the core sends it.
  u32 type;
  // The originator is compared with the user interface's own tag.
  u32 unit, partition, originator;
  std::vector<std::pair<u32, u32>> words;  // payload word index, value
  std::vector<std::pair<u32, u8>> bytes;   // payload byte offset, value
  const char* expected;                    // null: nothing is called
};

// Each case builds one response, sets its payload words and bytes, and expects exactly one
// recorded call, or none. The last field of some signals shows whether the originator equals the
// user interface's tag, as with Running 1 1 for its own tag and Running 1 0 for tag 0. Byte 4
// selects AutomationBank over Bank for type 11, and the word 0xFFFFFFFE of type 41 is read as -2.
TEST_F(SendCommandTest, EachResponseTypeCallsItsSignal) {
  // Taken after SetUp has connected, when the tag is already assigned.
  const u32 own = ui.GetClientTag();
  const std::vector<DispatchCase> cases = {
      {0, 2, 0, 0, {}, {}, "Configuration 2"},
      {1, 1, 3, own, {{0, 2}}, {{4, 1}}, "Program 1 3 2 1 0 1 0"},
      {1, 1, 3, 1, {{0, 0}}, {{5, 1}}, "Program 1 3 0 0 1 0 1"},
      {2, 1, 2, 0, {}, {{0, 1}}, "PartitionMute 1 2 1"},
      {3, 0, 0, 0, {}, {{0, 1}}, "SystemMute 1"},
      {4, 0, 0, 0, {{0, 2}}, {{4, 1}}, "AESValid 2 1"},
      {6, 0, 0, 0, {{0, 3}}, {{4, 1}}, "Wordclock 3 1"},
      {7, 0, 0, 0, {{0, 44100}}, {}, "SampleRate 44100"},
      {8, 0, 0, 0, {}, {{0, 1}}, "Lock 1"},
      {9, 0, 0, 0, {}, {{0, 1}}, "Jitter 1"},
      {10, 0, 0, 0, {}, {{0, 1}, {1, 0}}, "DoublespeedMatch 1 0"},
      {11, 0, 0, 0, {{0, 2050}}, {}, "Bank 2050"},
      {11, 0, 0, 0, {{0, 4}}, {{4, 1}}, "AutomationBank 4"},
      {12, 0, 1, 0, {{0, 9}}, {}, "SoftRow 0 1 9"},
      {13, 2, 0, 0, {{15, 6}}, {}, "Inputs 2 6"},
      {14, 2, 0, 0, {{15, 5}}, {}, "Outputs 2 5"},
      {15, 0, 0, 0, {}, {{0, 1}}, "Restore 1"},
      {16, 0, 0, 0, {{0, 26}}, {}, "FloppyFormat 26"},
      {17, 0, 0, 0, {{0, 30}}, {}, "FloppyFlush 30"},
      {18, 0, 0, 0, {{0, 32}}, {}, "FloppyLoad 32"},
      {19, 0, 0, 0, {{0, 3}}, {}, "FloppyBankProgress 3"},
      {20, 0, 0, 0, {{0, 1}}, {}, "Backup 1"},
      {21, 0, 0, 0, {{0, 2}}, {}, "AutomationRestore 2"},
      {22, 0, 0, 0, {{0, 50}}, {}, "FloppyProgress 50"},
      {23, 1, 1, 0, {}, {{0, 1}}, "GlobalMix 1 1 1"},
      {24, 1, 1, 0, {}, {{0, 1}}, "GlobalIO 1 1 1"},
      {26, 0, 0, 0, {}, {}, nullptr},
      {27, 0, 0, 0, {}, {}, nullptr},
      {28, 0, 0, 0, {}, {}, nullptr},
      {29, 0, 0, 0, {}, {}, "Pending"},
      {30, 0, 0, 0, {{0, 41}}, {}, "Complete 41"},
      {31, 0, 0, own, {}, {{0, 1}}, "Running 1 1"},
      {31, 0, 0, 0, {}, {{0, 1}}, "Running 1 0"},
      {32, 0, 0, 0, {{0, 5}}, {}, "TimecodeRate 5"},
      {33, 0, 0, 0, {}, {{0, 1}}, "TimecodeLock 1"},
      {34, 0, 0, 0, {{0, 0x01020304}}, {}, "Locate 16909060"},
      {35, 0, 0, 0, {{0, 7}}, {}, "SessionOffset 7"},
      {36, 0, 0, 0, {{0, 2}}, {}, "SessionRate 2"},
      {37, 0, 0, 0, {{0, 3}}, {}, "MasterState 3"},
      {38, 2, 3, 0, {{0, 2}}, {}, "PartitionState 2 3 2"},
      {39, 2, 3, 0, {{0, 1}}, {}, "Undo 2 3 1"},
      {40, 0, 0, 0, {}, {{0, 1}}, "TimecodeMatch 1"},
      {41, 0, 0, 0, {{0, 0xFFFFFFFE}}, {}, "Flywheel -2"},
      {42, 0, 0, 0, {}, {{0, 1}}, "SafeMode 1"},
      {43, 0, 0, own, {}, {}, "SessionName 1"},
      {44, 0, 0, 5, {}, {}, "SessionNotes 0"},
      {45, 0, 0, own, {{0, 10}, {1, 20}}, {}, "DropInTimes 10 20 1"},
      {46, 0, 0, 0, {}, {{0, 1}}, "DropInEnable 1 0"},
      {47, 1, 2, 0, {{0, 12}}, {}, "EventCount 1 2 12"},
      {48, 1, 2, own, {{0, 4}}, {}, "EventLocate 1 2 4 1"},
      {49, 1, 2, 0, {}, {{0, 1}}, "SnapshotEnable 1 2 1"},
      {50, 0, 0, 0, {}, {}, nullptr},
  };
  // The trace names the type of a failing case; ASSERT_EQ returns from the whole test, so a wrong
  // call count stops the remaining cases.
  for (const DispatchCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    cAsynchronousDatabaseResponse response(static_cast<DATABASE_RESPONSE_TYPE>(c.type), c.unit,
                                           c.partition, c.originator);
    for (auto [index, value] : c.words) response.SetWord(index, value);
    for (auto [offset, value] : c.bytes) response.SetByte(offset, value);
    ui.calls.clear();
    ui.DatabaseResponseHandler(&response);
    if (c.expected) {
      ASSERT_EQ(1u, ui.calls.size());
      EXPECT_EQ(c.expected, ui.calls[0]);
    } else {
      EXPECT_TRUE(ui.calls.empty());
    }
  }
}

// The payload is filled with 'x' and has no terminator; the recorded call, "Text " plus 256
// characters, shows the handler cut the text within its field.
TEST_F(SendCommandTest, TextsOfNotificationsAreTerminatedWithinTheirField) {
  cAsynchronousDatabaseResponse text(RESPONSE_TEXT_MESSAGE);
  std::memset(text.payload, 'x', sizeof text.payload);  // no terminator at all
  ui.DatabaseResponseHandler(&text);
  ASSERT_EQ(1u, ui.calls.size());
  EXPECT_EQ(5u + 256u, ui.calls[0].size());

  // The fault's text bytes run 20 past the field's size; the recorded call keeps 127 of them, so
  // the handler ends the text inside the field.
  cAsynchronousDatabaseResponse fault(RESPONSE_DSP_FAULT, 1);
  fault.SetWord(0, 1);
  fault.SetWord(1, 2);
  fault.SetWord(2, 65540);
  std::memset(fault.payload + RESPONSE_DSP_FAULT_TEXT_OFFSET, 'y', RESPONSE_DSP_FAULT_TEXT_SIZE + 20);
  ui.calls.clear();
  ui.DatabaseResponseHandler(&fault);
  ASSERT_EQ(1u, ui.calls.size());
  EXPECT_EQ("DSPfault 1 1 2 65540 " + std::string(127, 'y'), ui.calls[0]);
}

}  // namespace
