/*
 * Drives an event list page over the automation fixture, which scripts 10 events, and checks how
 * cursor keys, digit entry and the retime timer move the window and send automation commands. The
 * fixture creates and activates the page for each test, so every test starts at top 0, cell 0.
 * Cells count row*5+column within a six-row window, and column 4 is the delete column. A pending
 * retime goes out on the retime timer, on Down, on Enter, on a machine change or on deactivation,
 * and tests read it back from the sent commands.
 */
#include "remote/bridge/cAsyncMsg.h"
#include "remote/pages/cEventListPage.h"
#include "remote/pages/tests/AutomationFixture.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"

namespace {

class EventListPage : public AutomationFixture {
 protected:
  EventListPage() {
    ScriptEvents(10);
    page.Create();
    page.Activate();
  }
  // Each key is sent as a press and then a release, so the page sees a complete keystroke
  // whichever edge it acts on.
  void Press(u8 key) {
    page.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0);
    page.OnKey(KeyRecord(key, KEY_RELEASED), 0, 0);
  }
  void Digit(u8 digit) { Press(static_cast<u8>(KEY_DIGIT_0 + digit)); }
  void FireRetime() { page.OnTimer(TimerRecord(TIMER_EVENT_RETIME)); }
  // Top is the event index in the first visible row, and Cell is the cursor inside the window as
  // row*5+column, so row 5, column 0 reads 25.
  u32 Top() { return panel.Automation().EventTop(); }
  u32 Cell() { return panel.Automation().EventCursor(); }
  // Each sent retime pairs the event index (first) with its new timecode (second) and carries its
  // machine's partition.
  std::vector<AUTOMATION_COMMAND> Retimes() const { return Sent(CMD_CHANGE_AUTOMATION_EVENT_TIME); }

  cEventListPage page{Context(), 4};
};

TEST_F(EventListPage, DownOnTheLastRowScrollsAndTheRowRetimesItsEvent) {
  for (int i = 0; i < 5; ++i) Press(KEY_DOWN);
  // Five Downs reach the last visible row, 5*5+0 = 25, without scrolling.
  EXPECT_EQ(Cell(), 25u);
  EXPECT_EQ(Top(), 0u);
  screen.ClearRecords();
  // A sixth Down scrolls the window by one instead, so Top becomes 1 and the cursor stays on the
  // bottom row.
  Press(KEY_DOWN);
  EXPECT_EQ(Top(), 1u);
  EXPECT_EQ(Cell(), 25u);
  // The new sixth row (event 7, shown as number 7) is appended with draw 1.
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_EVENT_LIST, 1027, {1, 0, 0, 0})->size(), 68u);
  // Typing 2 on the first column and firing the timer retimes the event under the cursor, top 1 +
  // row 5 = event 6.
  Digit(2);
  FireRetime();
  ASSERT_EQ(Retimes().size(), 1u);
  EXPECT_EQ(Retimes()[0].first, 6u);
  EXPECT_EQ(Retimes()[0].second, MakeTimecode(2, 0, 6, 0));

  // Down scrolls only until the last event fills the bottom row: 10 events minus 6 rows gives top
  // 4.
  for (int i = 0; i < 6; ++i) Press(KEY_DOWN);
  EXPECT_EQ(Top(), 4u);  // events 4 to 9: the last one stays
  EXPECT_EQ(screen.model.LastCommand(OBJECT_EVENT_LIST, 1026), (std::vector<u8>{1, 0}));
}

TEST_F(EventListPage, DownWithinTheRetimeWindowCommitsWithoutMoving) {
  Press(KEY_RIGHT);  // minutes
  Digit(1);
  Digit(2);
  EXPECT_EQ(Cell(), 2u);  // moved on to the seconds column
  EXPECT_TRUE(Retimes().empty());
  // The first Down only commits the pending edit and stays put. The next one moves a row, 2 + 5 =
  // 7, and sends nothing new.
  Press(KEY_DOWN);
  ASSERT_EQ(Retimes().size(), 1u);
  EXPECT_EQ(Retimes()[0].second, MakeTimecode(1, 12, 0, 0));
  EXPECT_EQ(Cell(), 2u);
  Press(KEY_DOWN);
  EXPECT_EQ(Cell(), 7u);
  EXPECT_EQ(Retimes().size(), 1u);
}

TEST_F(EventListPage, AWrappedFieldIsCorrectedBeforeItIsShownAndSent) {
  Press(KEY_RIGHT);
  Press(KEY_PREVIOUS);  // minute 0 - 1 wraps to 255, corrected to 59
  const TIMECODE_STATUS corrected = MakeTimecode(1, 59, 0, 0);
  // The redrawn row already shows minute 59 before any retime is sent.
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_EVENT_LIST, 1031, {0, 1, 0, 0}),
            (std::vector<u8>{0, 0, 59, 1}));
  FireRetime();
  EXPECT_EQ(Retimes().back().second, corrected);
  EXPECT_EQ(page.List().EditedTime(), corrected);
}

TEST_F(EventListPage, ColumnsStopAtTheirEndsAndEnterOnDeleteDeletes) {
  // Left on column 0 and Right past column 4 stop at the ends instead of wrapping.
  Press(KEY_LEFT);
  EXPECT_EQ(Cell(), 0u);
  for (int i = 0; i < 6; ++i) Press(KEY_RIGHT);
  EXPECT_EQ(Cell(), 4u);
  Press(KEY_DOWN);
  // Down puts the cursor on event 1's delete cell, where Enter sends the delete at once.
  Press(KEY_ENTER);
  ASSERT_EQ(Sent(CMD_DELETE_AUTOMATION_EVENT).size(), 1u);
  EXPECT_EQ(Sent(CMD_DELETE_AUTOMATION_EVENT)[0].first, 1u);
  Digit(4);  // digits on the delete column do nothing
  FireRetime();
  EXPECT_TRUE(Retimes().empty());
}

TEST_F(EventListPage, APendingRetimeGoesToItsOwnMachine) {
  // The typed hour is sent with partition 0 when machine 1 becomes current, so the edit goes to
  // the machine it was typed on.
  Digit(3);
  MakeCurrent(1);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 1));
  ASSERT_EQ(Retimes().size(), 1u);
  EXPECT_EQ(Retimes()[0].partition, 0u);
  EXPECT_EQ(Retimes()[0].second, MakeTimecode(3, 0, 0, 0));
  Press(KEY_ENTER);  // nothing pending any more
  EXPECT_EQ(Retimes().size(), 1u);

  MakeCurrent(0);
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  Digit(4);
  // Deactivating the page also sends the pending edit.
  page.Deactivate();
  ASSERT_EQ(Retimes().size(), 2u);
  EXPECT_EQ(Retimes()[1].second, MakeTimecode(4, 0, 0, 0));
}

TEST_F(EventListPage, ARefusedCorrectionLeavesNothingPending) {
  // The correction is answered with an out-of-range error, so the typed value is dropped: no
  // retime is sent and command 1031 is never drawn.
  answers[CMD_CORRECT_AUTOMATION_TIMECODE] = ERRVAL_OUT_OF_RANGE;
  Digit(5);
  FireRetime();
  Press(KEY_ENTER);
  EXPECT_TRUE(Retimes().empty());
  EXPECT_FALSE(screen.model.LastCommand(OBJECT_EVENT_LIST, 1031).has_value());
}

TEST_F(EventListPage, LocateTable) {
  struct CASE {
    u32 count, top, cell, event;
    bool jump;
    u32 newTop, newCell;
  };
  // Each case sets count, top and cursor, then locates an event. For example, count 10 and event 8
  // below a window at 0 move top to 8-5 = 3, which puts the event on row 5 while the cursor keeps
  // column 1: 5*5+1 = 26.
  const CASE cases[] = {
      {5, 0, 0, 3, true, 0, 15},     // a short list never scrolls
      {10, 0, 1, 8, true, 3, 26},    // below the window: it ends with the event
      {10, 4, 2, 1, true, 1, 2},     // above it: first visible row
      {10, 2, 0, 5, true, 2, 15},    // inside: unchanged
      {10, 2, 0, 5, false, 2, 0},    // no jump while the cursor's event exists: nothing moves
      {12, 8, 0, 9, true, 6, 15},    // a window past the end is pulled back
  };
  for (const CASE& item : cases) {
    ScriptEvents(item.count);
    panel.Automation().SetEventTop(item.top);
    panel.Automation().SetEventCursor(item.cell);
    page.OnSignal(cAsyncEventLocateMsg(nullptr, 0, 0, item.event, item.jump));
    EXPECT_EQ(Top(), item.newTop) << item.count << " " << item.top << " " << item.event;
    EXPECT_EQ(Cell(), item.newCell) << item.count << " " << item.top << " " << item.event;
  }
  // Another machine's locate moves nothing.
  panel.Automation().SetEventTop(0);
  panel.Automation().SetEventCursor(0);
  page.OnSignal(cAsyncEventLocateMsg(nullptr, 1, 0, 9, true));
  EXPECT_EQ(Top(), 0u);
  EXPECT_EQ(Cell(), 0u);
}

TEST_F(EventListPage, OneEventShowsNoArrowAndNoMachineListsNothing) {
  ScriptEvents(1);
  // With a single event, command 1026 carries {0, 0}, where ten events scrolled to the end gave
  // {1, 0}.
  page.OnSignal(cAsyncValueMsg(ASYNC_AUTOMATION_COMPLETE, nullptr, 0));
  EXPECT_EQ(screen.model.LastCommand(OBJECT_EVENT_LIST, 1026), (std::vector<u8>{0, 0}));

  MakeCurrent(-1);
  automation.clear();
  screen.ClearRecords();
  // With no current machine, no event data is requested, no record carries 1027 in bytes 2 and 3
  // behind a first byte of 4, and typed digits send no correction.
  page.OnSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, static_cast<u32>(-1)));
  EXPECT_TRUE(Sent(CMD_GET_AUTOMATION_EVENT_DATA).empty());
  for (const std::vector<u8>& record : screen.Records()) {
    EXPECT_FALSE(record[0] == 4 && record[2] == (1027 & 0xFF) && record[3] == (1027 >> 8));
  }
  Digit(1);
  EXPECT_TRUE(Sent(CMD_CORRECT_AUTOMATION_TIMECODE).empty());
}

}  // namespace
