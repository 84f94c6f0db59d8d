/*
 * Shows a scrolling window of the current machine's automation events and lets the user retime or
 * delete them. The cursor is one cell number kept by the automation controller (cell = row *
 * EVENT_LIST_COLUMNS + column, as Locate builds it), and the top event index is kept there too, so
 * both survive when the widget is rebuilt. mBlock caches the events fetched from firstIndex on:
 * Refresh and Locate refill it, and the up and down arrow handlers shift it by one event when
 * scrolling. mEdited holds the time of the cursor's row; digit and step keys change one field of
 * it through mEdit, which passes the new time on with mReport instead of writing it to the event.
 */
#include "remote/pages/cAutomationEventList.h"

#include "DRAV/interface/PresetRecords.h"
#include "remote/pages/TimecodeFields.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cAutomationController.h"
#include "remote/ui/cPanelModel.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// The first argument of the widget calls: with DRAW_LATER the change waits for a later Redraw, as
// Refresh does with Clear and AppendLine; with DRAW it is drawn at once.
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 LIST_ELEMENT = 0;

}  // namespace

cAutomationEventList::cAutomationEventList(cLinkSender* sender, cPanelModel& panel,
                                           cRemotePage* owner)
    : cEventListWidget(sender, OBJECT_EVENT_LIST, owner, LIST_ELEMENT), mPanel(panel) {}

void cAutomationEventList::Create() {
  cEventListWidget::Create();
  // A half-typed two-digit value and the cached events from before are dropped, so no stale event
  // can be edited.
  mDigits.End();
  mBlock = AutomationEventDataBlock{};
}

// The row inside the visible window, not the event index; the event is EventTop() plus this row.
u32 cAutomationEventList::mRow() const {
  return mPanel.Automation().EventCursor() / EVENT_LIST_COLUMNS;
}
u32 cAutomationEventList::mColumn() const {
  return mPanel.Automation().EventCursor() % EVENT_LIST_COLUMNS;
}

void cAutomationEventList::mSetCell(u32 cell) {
  // The controller is updated before the widget's cursor, so mRow and mColumn already agree with
  // what is drawn.
  mPanel.Automation().SetEventCursor(cell);
  SetCursor(DRAW, static_cast<u16>(cell));
}

bool cAutomationEventList::mFetch(u32 first) {
  // Any failure leaves an empty block, so callers see a count of 0 and no rows to edit.
  mBlock = AutomationEventDataBlock{};
  if (mPanel.Automation().GetEventData(first, &mBlock) != 0) {
    mBlock = AutomationEventDataBlock{};
    return false;
  }
  // The count is clamped so that indexing events[] stays within the block even if the controller
  // reports more.
  mBlock.count = std::min(mBlock.count, AUTOMATION_EVENTS_PER_BLOCK);
  return true;
}

// The program's name is read from its bank for the current machine's type; the name is data.
EVENT_LINE cAutomationEventList::mLine(u32 index) const {
  const AutomationEventRecord& event = mBlock.events[index];
  char name[PRESET_NAME_SIZE + 1] = {};
  // Only a program-change event whose program lies inside a bank gets a name; every other event
  // keeps the zero-filled buffer.
  if (event.kind == AUTOMATION_EVENT_PROGRAM_CHANGE && event.program < PROGRAMS_PER_BANK) {
    mPanel.ForCurrentMachine(0, [&](DSP_UNIT_ID unit, u32 partition) {
      cDRAVuserInterface& core = mPanel.Core();
      // The bank data is allocated on the heap and is freed when the lambda returns.
      auto data = std::make_unique<BankDataStructure>();
      if (core.GetBankData(event.bank, data.get(), core.CurrentPartitionType(unit, partition),
                           REGISTER_CURRENT_SET) == 0) {
        const auto& field = data->presets[event.program].info.name;
        // strnlen bounds the copy by the field's size, so a name with no terminator is not read
        // past its field.
        std::memcpy(name, field, strnlen(field, sizeof field));
      }
      return 0;
    });
  }
  // Event numbers are shown from 1: with firstIndex 10, row 2 is shown as event 13.
  return BuildEventLine(event, mBlock.firstIndex + index + 1, name);
}

// A refill also ends a digit entry: the rows may hold other events now.
void cAutomationEventList::Refresh(bool draw) {
  mDigits.End();
  mBlock = AutomationEventDataBlock{};
  Clear(DRAW_LATER);
  cAutomationController& automation = mPanel.Automation();
  // A negative index means there is no current machine: the list stays empty and both arrows are
  // cleared.
  if (mPanel.CurrentMachineIndex() < 0) {
    SetArrows(DRAW, 0);
    if (draw) Redraw();
    return;
  }
  const u32 count = automation.EventCount();
  // When the cursor's event no longer exists (count 3, top 2, row 1 gives 3 >= 3), the window and
  // the cursor go back to the first event.
  if (automation.EventTop() + mRow() >= count) {
    automation.SetEventTop(0);
    automation.SetEventCursor(0);
  }
  mFetch(automation.EventTop());
  // The block may hold more events than the rows that are shown.
  const u32 shown = std::min(mBlock.count, EVENT_LIST_ROWS);
  for (u32 i = 0; i < shown; ++i) AppendLine(DRAW_LATER, mLine(i));
  SetCursor(DRAW, static_cast<u16>(automation.EventCursor()));
  mDrawArrows();
  if (draw) Redraw();
  // This runs after the refill, so the edited time belongs to the event that is now on the
  // cursor's row.
  mTakeEditedTime();
}

void cAutomationEventList::mDrawArrows() {
  // The arrows follow the cursor's event, not the window: with 5 events, event 0 shows only the
  // down arrow, event 4 only the up arrow, and events 1 to 3 show both; a single event shows none.
  const u32 count = mPanel.Automation().EventCount();
  const u32 event = mPanel.Automation().EventTop() + mRow();
  u16 arrows = EVENT_LIST_MORE_ABOVE | EVENT_LIST_MORE_BELOW;
  if (count == 0) {
    arrows = 0;
  } else if (event == 0) {
    arrows = count > 1 ? EVENT_LIST_MORE_BELOW : 0;
  } else if (event >= count - 1) {
    arrows = EVENT_LIST_MORE_ABOVE;
  }
  SetArrows(DRAW, arrows);
}

void cAutomationEventList::mTakeEditedTime() {
  const u32 row = mRow();
  // A cursor row past the fetched events gets time 0.
  mEdited = row < mBlock.count ? mBlock.events[row].time : 0;
}

void cAutomationEventList::ShowTime(u32 event, TIMECODE_STATUS time) {
  const u32 top = mPanel.Automation().EventTop();
  // Events outside the window are ignored; the first test keeps the unsigned subtraction from
  // wrapping. With top 10, event 12 lands on row 2.
  if (event < top || event - top >= EVENT_LIST_ROWS) return;
  const u32 row = event - top;
  if (row == mRow()) mEdited = time;
  SetRowTime(DRAW, static_cast<u8>(row), time);
}

void cAutomationEventList::Locate(u32 event, bool draw, bool jump) {
  mDigits.End();
  if (mPanel.CurrentMachineIndex() < 0) return;
  cAutomationController& automation = mPanel.Automation();
  const u32 count = automation.EventCount();
  const u32 top = automation.EventTop();
  // The window moves only on a jump or when the cursor's event is gone; otherwise Refresh keeps
  // the current top.
  if (jump || top + mRow() >= count) {
    u32 newTop = top;
    if (count <= EVENT_LIST_ROWS) {
      newTop = 0;
    } else if (event >= top + EVENT_LIST_ROWS) {
      // An event below the window becomes its last row: with six rows and top 0, event 9 gives top
      // 4.
      newTop = event - (EVENT_LIST_ROWS - 1);
    } else if (event < top) {
      newTop = event;
    } else if (top + EVENT_LIST_ROWS >= count) {
      // The event is already in view but the window reaches past the end; it is pulled back to end
      // on the last event, and count exceeds the rows here, so this cannot underflow.
      newTop = count - EVENT_LIST_ROWS;
    }
    automation.SetEventTop(newTop);
    // The cursor keeps its column and moves to the located event's row.
    automation.SetEventCursor(mColumn() + EVENT_LIST_COLUMNS * (event - newTop));
  }
  Refresh(draw);
}

void cAutomationEventList::mEdit(u8 value) {
  // Only the cursor column's field of the time is replaced; the reported index is the absolute
  // event, firstIndex plus the row.
  mEdited = WithTimecodeField(mEdited, mColumn(), value);
  mReport(EVENT_LIST_TIME_CHANGED, mBlock.firstIndex + mRow(), mEdited);
}

u32 cAutomationEventList::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  // Only presses are handled; releases return 0.
  if (record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  const u32 column = mColumn();
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    // Digits on the delete column or on an empty row are consumed without effect.
    if (column == EVENT_LIST_DELETE_COLUMN || mRow() >= mBlock.count) return 1;
    const cTwoDigitEntry::DIGIT_RESULT entered = mDigits.Digit(static_cast<u8>(key - KEY_DIGIT_0));
    // Each digit updates the field at once, so the first digit already shows as a value.
    mEdit(entered.value);
    if (entered.second) {
      mDigits.End();
      // After the second digit the cursor moves one field right, but it stops at the last time
      // field, so typing never lands on the delete column.
      if (column < TIMECODE_FIELDS - 1) mSetCell(mPanel.Automation().EventCursor() + 1);
    }
    return 1;
  }
  switch (key) {
    case KEY_ENTER:
      if (column == EVENT_LIST_DELETE_COLUMN && mRow() < mBlock.count) {
        // Enter deletes only on the delete column and only on a row that holds an event.
        mPanel.Automation().DeleteEvent(mBlock.firstIndex + mRow());
      }
      return 1;
    case KEY_NEXT:
    case KEY_PREVIOUS:
      mDigits.End();
      if (column != EVENT_LIST_DELETE_COLUMN && mRow() < mBlock.count) {
        const s32 step = key == KEY_NEXT ? 1 : -1;
        mEdit(static_cast<u8>(TimecodeField(mEdited, column) + step));
      }
      return 1;
    case KEY_UP:
    case KEY_DOWN:
    case KEY_LEFT:
    case KEY_RIGHT:
      // These keys only end a digit entry here and are consumed.
      mDigits.End();
      return 1;
    default:
      return 0;
  }
}

u32 cAutomationEventList::OnArrowLeft() {
  // Left stops at column 0 and right at the delete column; both report the key as used even when
  // the cursor stays put.
  if (mColumn() > 0) mSetCell(mPanel.Automation().EventCursor() - 1);
  return 1;
}

u32 cAutomationEventList::OnArrowRight() {
  if (mColumn() < EVENT_LIST_DELETE_COLUMN) mSetCell(mPanel.Automation().EventCursor() + 1);
  return 1;
}

u32 cAutomationEventList::OnArrowUp() {
  cAutomationController& automation = mPanel.Automation();
  const u32 row = mRow();
  const u32 first = mBlock.firstIndex;
  // On the top row with earlier events, the block is fetched again from one event earlier and its
  // first event is inserted as the new top line; the cursor cell stays the same, since the row is
  // still 0.
  if (row == 0 && first > 0) {
    if (mFetch(first - 1)) {
      InsertLine(DRAW, mLine(0));
      automation.SetEventTop(first - 1);
    }
  } else if (row > 0) {
    mSetCell(automation.EventCursor() - EVENT_LIST_COLUMNS);
  }
  mDrawArrows();
  mTakeEditedTime();
  return 1;
}

u32 cAutomationEventList::OnArrowDown() {
  cAutomationController& automation = mPanel.Automation();
  const u32 row = mRow();
  const u32 shown = std::min(mBlock.count, EVENT_LIST_ROWS);
  const u32 first = mBlock.firstIndex;
  // Inside the shown rows the cursor just moves down one row, which is EVENT_LIST_COLUMNS cells.
  if (row + 1 < shown) {
    mSetCell(automation.EventCursor() + EVENT_LIST_COLUMNS);
  } else if (shown != 0 && row + 1 == shown && first + EVENT_LIST_ROWS < automation.EventCount()) {
    // Scrolling needs a full window from first + 1, so that events[EVENT_LIST_ROWS - 1] exists to
    // append as the new last line.
    if (mFetch(first + 1) && mBlock.count >= EVENT_LIST_ROWS) {
      AppendLine(DRAW, mLine(EVENT_LIST_ROWS - 1));
      automation.SetEventTop(first + 1);
    }
  }
  mDrawArrows();
  mTakeEditedTime();
  return 1;
}
