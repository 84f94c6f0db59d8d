/*
 * Builds a scrolling list of partition groups on top of the bank browser. The groups are read from
 * the core into mGroups, and mCurrent, mPreview and mTop index into that vector. The order Fill
 * uses (read, choose top, write rows, cursor, preview, arrows, redraw) matters because each step
 * reads state the one before it set. Keys move the preview, which reports event 1, or choose a
 * group, which reports event 2. Window rows, the cursor and the marker are always positions
 * relative to mTop.
 */
#include "remote/widgets/cConfigBrowser.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cPanelModel.h"
#include "remote/widgets/BrowserWindow.h"
#include "uisupport/cDRAVuserInterface.h"

#include <cstdio>

namespace {

// Passing DRAW_LATER as the draw argument defers drawing so several commands can be batched ahead
// of one Redraw. DRAW draws at once.
constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u32 FROM_ARROW = 1;
// Event codes passed to mReport: 1 means a preview and 2 means a choice.
constexpr u32 EVENT_PREVIEW = 1;
constexpr u32 EVENT_CHOSEN = 2;
// With keys 1 to 9 giving indices 0 to 8, the 0 key maps to index 9.
constexpr u8 DIGIT_TEN = KEY_DIGIT_0;  // the 0 key chooses the tenth group

}  // namespace

cConfigBrowser::cConfigBrowser(cLinkSender* sender, u8 id, cPanelModel& panel, DSP_UNIT_ID unit,
                               cRemotePage* owner, u32 index)
    : cBankBrowser(sender, id, owner, index), mPanel(panel), mUnit(unit) {}

void cConfigBrowser::Create() {
  // Clears the list and indices so stale groups from an earlier speed cannot be shown before the
  // next Fill.
  mGroups.clear();
  mCurrent = mPreview = CONFIG_NONE;
  mTop = 0;
  cBankBrowser::Create();
}

void cConfigBrowser::Show(bool shown) {
  // The preview is reset to the first group unless it is already there, so re-showing with the
  // first group previewed sends no extra event.
  if (shown && mCurrent == CONFIG_NONE && mPreview != 0 && Count() > 0) {
    mSetPreview(0, true, 0);
  }
  cBankBrowser::Show(shown);
}

u32 cConfigBrowser::SetFocus(u32 visible, u32 focused, u32 direction) {
  if (focused != 0 && mCurrent == CONFIG_NONE && mPreview != 0 && Count() > 0) {
    mSetPreview(0, true, 0);
  } else if (focused == 0 && mPreview != CONFIG_NONE) {
    mSetPreview(CONFIG_NONE, true, 0);
  }
  return cBankBrowser::SetFocus(visible, focused, direction);
}

void cConfigBrowser::mReadGroups() {
  cDRAVuserInterface& core = mPanel.Core();
  // The speed flag picks which table of groups the core returns; Fill uses the same flag for the
  // caption.
  const bool doubleSpeed = core.CurrentDoubleSpeed();
  const PARTITION_GROUP current = core.CurrentPartitionGroup(mUnit);
  const u32 count = core.PartitionGroupCount(doubleSpeed);
  mGroups.clear();
  mCurrent = CONFIG_NONE;
  for (u32 index = 0; index < count; ++index) {
    GROUP group;
    if (core.PartitionGroupInfo(doubleSpeed, index, &group.id, nullptr, group.name,
                                sizeof group.name, group.description, sizeof group.description,
                                nullptr, nullptr, nullptr, &group.available) != 0) {
      // The list stops at the first group the core fails to describe; the groups read before it
      // are kept.
      break;
    }
    // Only the first group whose id matches is taken as current. If no id matches, mCurrent stays
    // CONFIG_NONE.
    if (group.id == current && mCurrent == CONFIG_NONE) mCurrent = static_cast<u16>(index);
    mGroups.push_back(group);
  }
}

// The window that shows `index`: the top when it lies in the last five, else the first five.
u32 cConfigBrowser::mTopFor(u16 index) const {
  const u32 count = Count();
  if (index == CONFIG_NONE || count <= BROWSER_WINDOW_ROWS) return 0;
  // With 8 groups and five rows: index 6 gives top 3 (rows 3 to 7); index 1 gives top 0.
  return index >= count - BROWSER_WINDOW_ROWS ? count - BROWSER_WINDOW_ROWS : 0;
}

BANK_BROWSER_ROW cConfigBrowser::mRow(u32 index, char (&number)[8]) const {
  // Numbers are one-based and kept to three digits, so index 0 shows "1". The returned row points
  // into the caller's buffer and into mGroups, so it must be used while both still exist.
  std::snprintf(number, sizeof number, "%u", (index + 1) % 1000);
  return {number, mGroups[index].name, 0};
}

void cConfigBrowser::mWriteWindow(u32 draw) {
  ClearRows(DRAW_LATER);
  // Fewer than five groups leaves rows empty; the loop stops at Count.
  for (u32 row = 0; row < BROWSER_WINDOW_ROWS && mTop + row < Count(); ++row) {
    char number[8];
    AppendRow(DRAW_LATER, mRow(mTop + row, number));
  }
  // A nonzero draw sends one Redraw for all the rows batched above.
  if (draw != 0) Redraw();
}

void cConfigBrowser::mShowCurrentRow() {
  const bool inWindow = mCurrent != CONFIG_NONE && mCurrent >= mTop &&
                        mCurrent < mTop + BROWSER_WINDOW_ROWS;
  // A current group scrolled out of the window shows no cursor row.
  SetCursor(DRAW, inWindow ? static_cast<u16>(mCurrent - mTop) : BANK_BROWSER_NO_ROW);
  mShowInformation();
}

// Bit 0 when rows lie above the window, bit 1 when rows lie below it.
void cConfigBrowser::mShowArrows() {
  u16 arrows = 0;
  if (mTop > 0) arrows |= 1;
  if (mTop + BROWSER_WINDOW_ROWS < Count()) arrows |= 2;
  SetArrows(DRAW, arrows);
}

void cConfigBrowser::mShowInformation() {
  const u16 shown = mPreview != CONFIG_NONE ? mPreview : mCurrent;
  // The preview takes precedence over the current group. An index past the list (including none)
  // shows an empty line.
  SetInformation(DRAW, shown < Count() ? mGroups[shown].description : "");
}

void cConfigBrowser::mSetPreview(u16 index, bool report, u32 extra) {
  mPreview = index;
  const bool inWindow = index != CONFIG_NONE && index >= mTop && index < mTop + BROWSER_WINDOW_ROWS;
  // The marker is a window row, not a list index; a preview outside the window clears the marker.
  SetMarker(inWindow ? static_cast<u8>(index - mTop) : static_cast<u8>(BANK_BROWSER_NO_ROW));
  if (report) mReport(EVENT_PREVIEW, index, extra);
  mShowInformation();
}

void cConfigBrowser::Fill(bool redraw) {
  // The old preview is dropped before the list is reread, because the old index may not exist in
  // the new list.
  mPreview = CONFIG_NONE;
  SetMarker(static_cast<u8>(BANK_BROWSER_NO_ROW));
  const bool doubleSpeed = mPanel.Core().CurrentDoubleSpeed();
  SetNameCaption(redraw ? DRAW : DRAW_LATER,
                 doubleSpeed ? "88.2/96KHz CONFIGS" : "44.1/48KHz CONFIGS");
  mReadGroups();
  // mTop has to follow mReadGroups, since both Count and mCurrent change there.
  mTop = mTopFor(mCurrent);
  mWriteWindow(DRAW_LATER);
  mShowCurrentRow();
  // Without a current group, the first group is previewed so there is always something marked.
  if (mCurrent == CONFIG_NONE && Count() > 0) mSetPreview(0, true, 0);
  mShowArrows();
  if (redraw) Redraw();
}

void cConfigBrowser::CancelPreview(bool status) {
  mPreview = CONFIG_NONE;
  SetMarker(static_cast<u8>(BANK_BROWSER_NO_ROW));
  // The window scrolls back to show the current group, undoing any scrolling done while stepping
  // the preview.
  mTop = mTopFor(mCurrent);
  mWriteWindow(DRAW);
  mShowCurrentRow();
  mShowArrows();
  if (status) mPanel.SetStatusText("Preview Canceled");
}

// A digit: the group is previewed where it stands, without moving the window, and chosen.
void cConfigBrowser::mChoose(u16 index) {
  // Digits past the last group are ignored, although OnKey still treats the key as taken.
  if (index >= Count()) return;
  mSetPreview(index, false, 0);
  mReport(EVENT_CHOSEN, mGroups[index].id, 0);
}

// From the preview, else from the current group; past either end the window wraps round.
void cConfigBrowser::mStep(s32 step) {
  const u32 count = Count();
  if (count == 0) return;
  const u16 from = mPreview != CONFIG_NONE ? mPreview : mCurrent;
  // Stepping down from the last group or from none wraps to the first; stepping up from the first
  // or from none wraps to the last.
  const bool wrapToFirst = step > 0 && (from == CONFIG_NONE || from + 1u >= count);
  const bool wrapToLast = step < 0 && (from == CONFIG_NONE || from == 0);
  if (wrapToFirst || wrapToLast) {
    // With 8 groups, wrapping to the last gives top 3 and previews index 7. Wrapping to the first
    // gives top 0.
    mTop = wrapToFirst || count <= BROWSER_WINDOW_ROWS ? 0 : count - BROWSER_WINDOW_ROWS;
    mWriteWindow(DRAW);
    mShowCurrentRow();
    mSetPreview(static_cast<u16>(wrapToFirst ? 0 : count - 1), true, FROM_ARROW);
    mShowArrows();
    return;
  }
  const u16 next = static_cast<u16>(from + step);
  char number[8];
  // The preview has moved one row past the window edge, so the window scrolls one row. The new row
  // is inserted above (or appended below) instead of rewriting all five.
  if (next < mTop) {
    --mTop;
    InsertRow(DRAW, mRow(next, number));
    // The cursor row is recomputed because the current group's position in the window shifted with
    // mTop.
    mShowCurrentRow();
  } else if (next >= mTop + BROWSER_WINDOW_ROWS) {
    ++mTop;
    AppendRow(DRAW, mRow(next, number));
    mShowCurrentRow();
  }
  mSetPreview(next, true, FROM_ARROW);
  mShowArrows();
  char text[48];
  std::snprintf(text, sizeof text, "Preview %s", mGroups[next].name);
  mPanel.SetStatusText(text);
}

u32 cConfigBrowser::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  // Only key-down records are handled; data[1] holds the key code.
  if (record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    mChoose(static_cast<u16>(key == DIGIT_TEN ? 9 : key - KEY_DIGIT_1));
    return 1;
  }
  switch (key) {
    case KEY_ENTER:
      if (mPreview != CONFIG_NONE) {
        // The id is read before mPreview is cleared, because it indexes mGroups.
        const PARTITION_GROUP chosen = mGroups[mPreview].id;
        mPreview = CONFIG_NONE;  // the marker stays on the remote until the next preview
        mReport(EVENT_CHOSEN, chosen, 0);
      }
      // Enter is taken even without a preview, so it never falls through to the page.
      return 1;
    case KEY_UP:
    case KEY_PREVIOUS:
      mStep(-1);
      return 1;
    case KEY_DOWN:
    case KEY_NEXT:
      mStep(1);
      return 1;
    default:
      return 0;
  }
}
