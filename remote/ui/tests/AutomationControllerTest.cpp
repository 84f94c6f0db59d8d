/*
 * Tests the panel model's automation controller through the panel fixture: signals go in through
 * panel.OnSignal, answers go in as soft-key presses on the message box, and each check reads the
 * status line, the box text, the box's soft-key labels or the commands the fixture recorded. The
 * fixture's answers map (a command to the result it returns) and scriptedAnswers list (results
 * given in turn) decide how the core replies, so tests clear or erase them once they are done.
 * Floppy backup and restore results, master state, drop-in fields, pending and complete, undo,
 * partition states, session store mode and per-machine event positions are covered.
 */
#include "platform/enums/Enums.h"
#include "platform/enums/Errval.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/tests/PanelFixture.h"

namespace {

using Bytes = std::vector<u8>;
// Soft slots 3 and 4 of the box; Label(3) and Label(4) read the labels drawn on them.
constexpr u8 KEY_OK = KEY_SOFT_FIRST + 3;
constexpr u8 KEY_CANCEL = KEY_SOFT_FIRST + 4;

class AutomationController : public PanelFixture {
 protected:
  cAutomationController& automation() { return panel.Automation(); }
  void Signal(const cAsyncMsg& message) { panel.OnSignal(message); }
  void Press(u8 key) { panel.MessageBox().OnKey(KeyRecord(key, KEY_PRESSED)); }
  // The last command 1026 sent to the message box whose first two bytes are {key, 0}; its bytes
  // are the slot's label text with its 0 terminator, so an empty label reads as {0}, and nullopt
  // means the slot was never labelled.
  std::optional<Bytes> Label(u8 key) const {
    return screen.model.LastCommandFor(OBJECT_MESSAGE_BOX, 1026, {key, 0});
  }
};

// One expected outcome of a floppy result: the status line text, the box text (null for a notice
// with no OK label), and whether the box also offers CANCEL and answers the core with a proceed
// command.
struct FLOPPY_ROW {
  ERRVAL result;
  const char* status;
  const char* box;  // null: a notice
  bool cancel;
};

TEST_F(AutomationController, BackupAndRestoreDialogs) {
  const struct {
    ASYNC_MSG_TYPE signal;
    COMMAND proceed;
    FLOPPY_ROW row;
  } rows[] = {
      {ASYNC_AUTOMATION_BACKUP, CMD_CONTINUE_AUTOMATION_BACKUP,
       {ERRVAL_OK, "Session Backup Complete...", "Session Backup Complete...\nPress OK to continue",
        false}},
      {ASYNC_AUTOMATION_BACKUP, CMD_CONTINUE_AUTOMATION_BACKUP,
       {ERRVAL_NEXT_FLOPPY, "Insert a New Formatted Disk...",
        "Current Disk is Full. Please Insert a New Formatted Disk...\nPress OK to continue backup",
        true}},
      {ASYNC_AUTOMATION_BACKUP, CMD_CONTINUE_AUTOMATION_BACKUP,
       {ERRVAL_BACKUP_STARTED, "Session Backup in Progress...", nullptr, false}},
      {ASYNC_AUTOMATION_BACKUP, CMD_CONTINUE_AUTOMATION_BACKUP,
       {ERRVAL_FLOPPY_WRITE_PROTECTED, "Floppy is Write Protected!",
        "ERROR: Floppy is Write Protected!\nPress OK to try again", true}},
      // The backup has ended in the core: nothing to try again.
      {ASYNC_AUTOMATION_BACKUP, CMD_CONTINUE_AUTOMATION_BACKUP,
       {ERRVAL_FILE_WRITE, "A Fatal Error Has Ocurred...",
        "ERROR: A Fatal Error Has Ocurred During Backup. Backup Aborted..\nPress OK to continue",
        false}},
      {ASYNC_AUTOMATION_BACKUP, CMD_CONTINUE_AUTOMATION_BACKUP,
       {ERRVAL_FLOPPY_FULL, "Not Enough Room on Floppy!",
        "ERROR: Not Enough Room on Floppy for the Backup. Backup Aborted..\nPress OK to continue", false}},
      {ASYNC_AUTOMATION_RESTORE, CMD_CONTINUE_AUTOMATION_RESTORE,
       {ERRVAL_FILE_FORMAT, "No Backup Data",
        "Disk Does Not Appear to Have Backup Data. Please Insert Next Disk in Sequence...\n"
        "Press OK to continue backup",
        true}},
      {ASYNC_AUTOMATION_RESTORE, CMD_CONTINUE_AUTOMATION_RESTORE,
       {ERRVAL_WRONG_FLOPPY, "Disk is Out of Sequence",
        "Current Disk is Out of Sequence. Please Insert Next Disk in Sequence...\n"
        "Press OK to continue backup",
        true}},
      {ASYNC_AUTOMATION_RESTORE, CMD_CONTINUE_AUTOMATION_RESTORE,
       {ERRVAL_RESTORE_STARTED, "Session Restore in Progress...", nullptr, false}},
      {ASYNC_AUTOMATION_RESTORE, CMD_CONTINUE_AUTOMATION_RESTORE,
       {ERRVAL_FILE_READ, "A Fatal Error Has Ocurred",
        "ERROR: A Fatal Error Has Ocurred During Restore. Restore Aborted..\nPress OK to continue",
        false}},
  };
  // Each row runs twice, answered once with OK and once with CANCEL; forcing the box closed and
  // clearing the commands first keeps a box or command from the previous run out of this one.
  for (const auto& item : rows) {
    // Failure tag such as "<signal>/<result>", both as numbers.
    const std::string what = std::to_string(item.signal) + "/" + std::to_string(item.row.result);
    for (u8 answer : {KEY_OK, KEY_CANCEL}) {
      panel.MessageBox().Close(true);
      commands.clear();
      Signal(cAsyncValueMsg(item.signal, nullptr, static_cast<u32>(item.row.result)));
      EXPECT_EQ(LastStatusText(), item.row.status) << what;
      EXPECT_TRUE(BoxShown()) << what;
      // A notice has nothing to answer: slot 3 is blank ({0}) and the box stays shown.
      if (item.row.box == nullptr) {
        EXPECT_EQ(Label(3), (Bytes{0})) << what;
        continue;
      }
      EXPECT_EQ(BoxText(), item.row.box) << what;
      EXPECT_EQ(Label(3), (Bytes{'O', 'K', 0})) << what;
      const Bytes cancel = item.row.cancel ? Bytes{'C', 'A', 'N', 'C', 'E', 'L', 0} : Bytes{0};
      EXPECT_EQ(Label(4), cancel) << what;
      Press(answer);
      const auto proceeds = Commands(item.proceed);
      // Without CANCEL no proceed command is sent; OK closes the box, while the unlabelled CANCEL
      // slot leaves it shown.
      if (!item.row.cancel) {
        EXPECT_TRUE(proceeds.empty()) << what;
        EXPECT_EQ(BoxShown(), answer != KEY_OK) << what;
        continue;
      }
      // OK goes on with the next disk, CANCEL gives up.
      ASSERT_EQ(proceeds.size(), 1u) << what;
      // The proceed command carries flag 1 for OK (next disk) and 0 for CANCEL (give up).
      EXPECT_EQ(proceeds[0].flag, answer == KEY_OK ? 1 : 0) << what;
      EXPECT_FALSE(BoxShown()) << what;
    }
  }
  // An answer the core refuses is told in place of the box, and OK on the refusal asks
  // again (the job still waits): there CANCEL, taken this time, ends it.
  const std::string prompt =
      "Current Disk is Full. Please Insert a New Formatted Disk...\nPress OK to continue backup";
  // Each refusal the core may return to the proceed command, with the box text it turns into.
  for (const auto& [refusal, text] : {std::pair{ERRVAL_TIMED_OUT, "ERROR: Floppy is Busy!\nPress OK to continue"},
                                      std::pair{ERRVAL_FLOPPY_QUEUE_FULL, "ERROR: Floppy Not Responding!\nPress OK to continue"},
                                      std::pair{ERRVAL_DRAV_UNAVAILABLE,
                                                "ERROR: Floppy Request Failed (DRAV is not available)\nPress OK to continue"}}) {
    // From here the fixture answers CMD_CONTINUE_AUTOMATION_BACKUP with the refusal, so both OK
    // and CANCEL on the prompt are refused.
    answers[CMD_CONTINUE_AUTOMATION_BACKUP] = refusal;
    Signal(cAsyncValueMsg(ASYNC_AUTOMATION_BACKUP, nullptr, static_cast<u32>(ERRVAL_NEXT_FLOPPY)));
    // Each refused answer shows the refusal text; OK on it brings back the same full-disk prompt.
    for (u8 answer : {KEY_OK, KEY_CANCEL}) {
      Press(answer);
      EXPECT_TRUE(BoxShown());
      EXPECT_EQ(BoxText(), text);
      Press(KEY_OK);
      EXPECT_TRUE(BoxShown()) << "the prompt comes back";
      EXPECT_EQ(BoxText(), prompt);
    }
    // With the normal answer back, CANCEL is taken: the box closes and exactly one proceed command
    // with flag 0 is sent.
    answers.erase(CMD_CONTINUE_AUTOMATION_BACKUP);
    commands.clear();
    Press(KEY_CANCEL);
    EXPECT_FALSE(BoxShown());
    ASSERT_EQ(Commands(CMD_CONTINUE_AUTOMATION_BACKUP).size(), 1u);
    EXPECT_EQ(Commands(CMD_CONTINUE_AUTOMATION_BACKUP)[0].flag, 0);
  }
  // Clearing the refusals keeps them out of the progress case.
  answers.clear();
  // A progress value of 42 reads "42% Complete" both on the status line and in the box.
  Signal(cAsyncValueMsg(ASYNC_AUTOMATION_FLOPPY_PROGRESS, nullptr, 42));
  EXPECT_EQ(LastStatusText(), "42% Complete");
  EXPECT_EQ(BoxText(), "42% Complete");
}

// Master state, drop-in times and drop-in enable each arrive as commands on object 0 while the
// status line is in automation mode.
TEST_F(AutomationController, MasterStatePendingAndDropInFields) {
  panel.StatusLine().SetMode(STATUS_LINE_AUTOMATION);
  // Clears the flag first, so the checks below see only what the signals set.
  panel.TakeRedrawNeeded();
  Signal(cAsyncValueMsg(ASYNC_AUTOMATION_MASTER_STATE, nullptr, AUTOMATION_WRITE));
  EXPECT_EQ(LastStatusText(), "");  // the status line shows the automation fields now
  // AUTOMATION_WRITE goes out as state byte 3 and sets the redraw flag; AUTOMATION_READ goes out
  // as 2 and leaves it clear.
  EXPECT_EQ(screen.model.LastCommand(0, 1042), (Bytes{3, 0}));
  EXPECT_TRUE(panel.TakeRedrawNeeded());
  Signal(cAsyncValueMsg(ASYNC_AUTOMATION_MASTER_STATE, nullptr, AUTOMATION_READ));
  EXPECT_FALSE(panel.TakeRedrawNeeded());
  EXPECT_EQ(screen.model.LastCommand(0, 1042), (Bytes{2, 0}));

  // A timecode made from 1, 2, 3, 4 is sent with its bytes reversed, {4, 3, 2, 1}: command 1044
  // carries the in time, 1045 the out time.
  Signal(cAsyncDropInTimesMsg(nullptr, MakeTimecode(1, 2, 3, 4), MakeTimecode(5, 6, 7, 8), false));
  EXPECT_EQ(screen.model.LastCommand(0, 1044), (Bytes{4, 3, 2, 1}));
  EXPECT_EQ(screen.model.LastCommand(0, 1045), (Bytes{8, 7, 6, 5}));
  // Enable 1 is sent as command 1047 with the bytes {0xFF, 0xFF, 0, 0}.
  Signal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_DROP_IN_ENABLE, nullptr, 1, false));
  EXPECT_EQ(screen.model.LastCommand(0, 1047), (Bytes{0xFF, 0xFF, 0, 0}));

  // Pending shows a sticky notice that only automation complete removes.
  panel.StatusLine().SetMode(STATUS_LINE_TEXT);
  Signal(cAsyncMsg(ASYNC_AUTOMATION_PENDING, nullptr));
  EXPECT_EQ(LastStatusText(), "Initializing Automation Session");
  // Close(false) leaves the pending notice shown.
  panel.MessageBox().Close(false);
  EXPECT_TRUE(BoxShown());
  Signal(cAsyncValueMsg(ASYNC_AUTOMATION_COMPLETE, nullptr, 0));
  EXPECT_FALSE(BoxShown());
}

// A failure that automation complete carries replaces the busy notice with a notice naming
// it (the result's user text, else its name), which OK closes.
TEST_F(AutomationController, AFailedAutomationCommandIsShownUntilOk) {
  panel.StatusLine().SetMode(STATUS_LINE_TEXT);
  // Each failure gets its own pending and complete pair, and OK must close each box before the
  // next one is raised.
  for (const ERRVAL result : {ERRVAL_FILESYSTEM, ERRVAL_FILE_WRITE}) {
    Signal(cAsyncMsg(ASYNC_AUTOMATION_PENDING, nullptr));
    Signal(cAsyncValueMsg(ASYNC_AUTOMATION_COMPLETE, nullptr, static_cast<u32>(result)));
    // The expected reason is the result's user text when LookupErrvalText has one, else
    // FindErrvalString's name for it.
    const char* reason = LookupErrvalText(result);
    EXPECT_EQ(BoxText(), std::string("ERROR: Automation Operation Failed (") +
                             (reason != nullptr ? reason : FindErrvalString(result)) +
                             ")\nPress OK to continue");
    EXPECT_EQ(LastStatusText(), "Automation Operation Failed");
    ASSERT_TRUE(BoxShown());
    Press(KEY_OK);
    EXPECT_FALSE(BoxShown());
  }
}

TEST_F(AutomationController, MasterStateTextsInTextMode) {
  Signal(cAsyncValueMsg(ASYNC_AUTOMATION_MASTER_STATE, nullptr, AUTOMATION_WRITE));
  EXPECT_EQ(LastStatusText(), "MASTER WRITE");
  // The raw state 3 reads "MASTER DROP IN" in text mode.
  Signal(cAsyncValueMsg(ASYNC_AUTOMATION_MASTER_STATE, nullptr, 3));
  EXPECT_EQ(LastStatusText(), "MASTER DROP IN");
}

// MakeCurrent(1) makes machine 1 current, so ToggleUndo reads the undo status set on partition (0,
// 1).
TEST_F(AutomationController, UndoStatesAndSessionStoreMode) {
  MakeCurrent(1);
  const struct {
    UNDO_STATUS status;
    COMMAND sent;
  } rows[] = {{UNDO_NONE, CMD_LOAD_PROGRAM}, {UNDO_AVAILABLE, CMD_UNDO_AUTOMATION_PASS},
              {REDO_AVAILABLE, CMD_REDO_AUTOMATION_PASS}};
  for (const auto& row : rows) {
    commands.clear();
    database.Partition(0, 1)->undoStatus = row.status;
    EXPECT_EQ(automation().ToggleUndo(), 0);
    // UNDO_NONE sends nothing, so the command in that row is never compared; the other two states
    // each send their one command.
    if (row.status == UNDO_NONE) {
      EXPECT_TRUE(commands.empty());
    } else {
      ASSERT_EQ(commands.size(), 1u);
      EXPECT_EQ(commands[0].code, row.sent);
    }
  }

  // Every partition of every unit, stopping at the first refusal.
  commands.clear();
  // Answers go out in turn: the third partition command is refused, and that refusal is both the
  // result and the point where sending stops, after three commands.
  scriptedAnswers = {{CMD_SET_AUTOMATION_PARTITION_STATE, 0},
                     {CMD_SET_AUTOMATION_PARTITION_STATE, 0},
                     {CMD_SET_AUTOMATION_PARTITION_STATE, ERRVAL_AUTOMATION_ACTIVE}};
  EXPECT_EQ(automation().SetAllPartitionStates(PARTITION_AUTOMATION_READ), ERRVAL_AUTOMATION_ACTIVE);
  EXPECT_EQ(Commands(CMD_SET_AUTOMATION_PARTITION_STATE).size(), 3u);
  commands.clear();
  // With no scripted answers all six partition commands succeed and the result is 0.
  EXPECT_EQ(automation().SetAllPartitionStates(PARTITION_AUTOMATION_READ), 0);
  EXPECT_EQ(Commands(CMD_SET_AUTOMATION_PARTITION_STATE).size(), 6u);

  // Setting true twice posts it once: the poster sees only the changes, 1 then 0.
  automation().SetSessionStoreMode(true);
  automation().SetSessionStoreMode(true);
  automation().SetSessionStoreMode(false);
  EXPECT_EQ(poster.sessionStoreModes, (std::vector<u32>{1, 0}));

  // Prefilled so the check shows that machine -1 empties the text as well as returning -1.
  std::string text = "left over";
  EXPECT_EQ(automation().SessionBankName(-1, &text), -1);
  EXPECT_EQ(text, "");
}

TEST_F(AutomationController, EventPositionsAreKeptPerMachine) {
  MakeCurrent(1);
  automation().SetEventTop(7);
  automation().SetEventCursor(2);
  MakeCurrent(4);
  // A machine never visited starts at top 0.
  EXPECT_EQ(automation().EventTop(), 0u);
  automation().SetEventTop(3);
  MakeCurrent(1);
  EXPECT_EQ(automation().EventTop(), 7u);
  EXPECT_EQ(automation().EventCursor(), 2u);
  // After the configuration change machine 1's positions are back at 0, while machine 4 still has
  // top 3.
  panel.OnSignal(cAsyncMachineMsg(ASYNC_CONFIGURATION_CHANGE, nullptr, 0, 0, 0));
  MakeCurrent(1);
  EXPECT_EQ(automation().EventTop(), 0u);
  MakeCurrent(4);
  EXPECT_EQ(automation().EventTop(), 3u);
}

}  // namespace
