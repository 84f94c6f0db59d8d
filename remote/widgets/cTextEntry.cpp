/*
 * Turns key presses, PC keyboard keys and joystick positions into edits of a buffer holding at
 * most mMaxLength characters plus a terminator. Each edit is mirrored on the remote widget with
 * the smallest command: single characters are replaced or inserted, terminators are sent where the
 * text ends, and scroll, cursor, highlight and action row are sent only when they change. The edit
 * position is always mScroll + mCursor, where mCursor is 0 to 15 within the visible window. A
 * cursor of none makes every editing step a no-op. Text changes are reported to the owner as
 * TEXT_ENTRY_CHANGED, and the action row reports save, restore or cancel.
 */
#include "remote/widgets/cTextEntry.h"

#include "remote/ui/RemoteKeys.h"
#include "remote/ui/iScreenHost.h"
#include "remote/widgets/KeyboardCharacters.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr u32 DRAW_LATER = 0;
constexpr u32 DRAW = 1;
constexpr u16 TABLE_COLUMNS = 16;
constexpr u16 TABLE_ROWS = 6;
constexpr u16 BLANK_INDEX = 95;
// 80 is the first index of the bottom table row (80 / 16 = 5); arming Save from the keyboard
// highlights it.
constexpr u16 ARMED_HIGHLIGHT = 80;
constexpr u16 LAST_VISIBLE = TEXT_ENTRY_VISIBLE - 1;
constexpr u16 ENTRY_MODE = 3;
// The joystick's 0 to 230 in steps of 15 across and 46 down the six rows of 16 characters.
constexpr u32 JOYSTICK_COLUMN_STEP = 15;
constexpr u32 JOYSTICK_ROW_STEP = 46;
constexpr u32 BOTTOM_ROW_FIRST = 80;

// Index i enters the character 32 + i, except index 95 and above, which enter a blank.
char TableCharacter(u16 index) {
  return index >= BLANK_INDEX ? ' ' : static_cast<char>(0x20 + index);
}

// Inverse of TableCharacter for printable characters: 'A' (65) gives index 33.
u16 TableIndex(char character) { return static_cast<u16>(static_cast<u8>(character) - 0x20); }

}  // namespace

cTextEntry::cTextEntry(cLinkSender* sender, u8 id, iScreenHost* host, cRemotePage* owner,
                       u32 index)
    : cTextEntryWidget(sender, id, owner, index), mHost(host) {}

void cTextEntry::Create() {
  std::memset(mText, 0, sizeof mText);
  mHighlight = TEXT_ENTRY_NONE;
  mCursor = TEXT_ENTRY_NONE;
  mAction = TEXT_ENTRY_ACTION_TABLE;
  mShift = mCapsLock = mControl = mInsert = mSaveArmed = false;
  mMaxLength = TEXT_ENTRY_MAX;
  mScroll = 0;
  mActionRowAvailable = mCancelAvailable = false;
  mSavedHighlight = 0;
  cTextEntryWidget::Create();
  // Highlight and cursor are stored and sent directly, with draw later, because mSetHighlight and
  // mSetWindow skip a value equal to the stored one.
  mHighlight = 0;
  SetHighlight(DRAW_LATER, 0);
  mCursor = 0;
  SetCursor(DRAW_LATER, 0);
}

void cTextEntry::SetMaxLength(u32 length) {
  mMaxLength = std::clamp<u32>(length, 1, TEXT_ENTRY_MAX);
  // Zeroes everything from the new maximum to the buffer's end, which cuts a longer text there.
  // Nothing is sent to the widget.
  std::memset(mText + mMaxLength, 0, sizeof mText - mMaxLength);
}

u32 cTextEntry::mTextLength() const { return static_cast<u32>(strnlen(mText, mMaxLength)); }

void cTextEntry::SetText(const char* text, u32 draw) {
  const char* whole = text == nullptr ? "" : text;
  const size_t length = strnlen(whole, mMaxLength);
  // Sends nothing when the stored text already equals the first mMaxLength characters of the new
  // one and is no longer. With "AB" stored and "AB" given, the length is 2, the compare matches
  // and mText[2] is the terminator.
  if (std::strncmp(whole, mText, length) == 0 && mText[length] == '\0') return;
  std::memset(mText, 0, sizeof mText);
  std::memcpy(mText, whole, length);
  cTextEntryWidget::SetText(draw, mText);
  // Without draw, scroll and cursor are left as they were.
  if (draw != 0) Home();
}

void cTextEntry::ClearAll(u32 draw) {
  std::memset(mText, 0, sizeof mText);
  ClearText(draw);
  Home();
  ReportEvent(TEXT_ENTRY_CHANGED);
}

void cTextEntry::Home() { mSetWindow(0, 0); }

void cTextEntry::End() {
  const u32 length = mTextLength();
  if (length == 0) return;
  // A text shorter than 16 characters fits without scrolling, so the cursor goes just past its
  // last character: length 5 gives cursor 5.
  if (length < TEXT_ENTRY_VISIBLE) {
    mSetWindow(0, static_cast<u16>(length));
    return;
  }
  // Never beyond the last scroll offset: on a full text the cursor sits on its last character.
  const u32 scroll = std::min<u32>(length - LAST_VISIBLE, mMaxLength - TEXT_ENTRY_VISIBLE);
  mSetWindow(static_cast<u16>(scroll), static_cast<u16>(std::min<u32>(LAST_VISIBLE, length - scroll)));
}

void cTextEntry::SetActionRowAvailable(bool available, u32 draw) {
  mActionRowAvailable = available;
  cTextEntryWidget::SetActionRowAvailable(draw, available);
}

void cTextEntry::SetCancelAvailable(bool available) {
  mCancelAvailable = available;
  cTextEntryWidget::SetCancelAvailable(DRAW, available);
}

void cTextEntry::mSetHighlight(u16 index) {
  if (index == mHighlight) return;
  mHighlight = index;
  // Storing TEXT_ENTRY_NONE makes the next real index count as a change. It is never sent, because
  // the widget refuses it.
  if (index != TEXT_ENTRY_NONE) SetHighlight(DRAW, index);
}

// Scroll and cursor are each sent only when they differ from the stored value, scroll first.
void cTextEntry::mSetWindow(u16 scroll, u16 cursor) {
  if (scroll != mScroll) {
    mScroll = scroll;
    SetScroll(DRAW, scroll);
  }
  if (cursor != mCursor) {
    mCursor = cursor;
    SetCursor(DRAW, cursor);
  }
}

void cTextEntry::mSetAction(u16 state) {
  if (state == mAction) return;
  mAction = state;
  cTextEntryWidget::SetActionRow(DRAW, state);
}

void cTextEntry::mSetStatus(const char* text) {
  if (mHost != nullptr) mHost->SetStatusText(text);
}

void cTextEntry::ReportEvent(u32 event) { mReport(event, mOwnerId, 0); }

void cTextEntry::PickWithJoystick(const LINK_RECEIVED_RECORD& record) {
  const u32 column = record.data[1] / JOYSTICK_COLUMN_STEP;
  const u32 row = record.data[2] / JOYSTICK_ROW_STEP;
  if (column >= TABLE_COLUMNS || row >= TABLE_ROWS) return;
  // Joystick rows count up from the table's bottom. x 100, y 100 gives column 6, row 2, and index
  // 80 + 6 - 32 = 54. Any y below 46 picks from 80 to 95, and row 5 picks from 0 to 15.
  SelectCharacter(static_cast<u16>(BOTTOM_ROW_FIRST + column - TABLE_COLUMNS * row));
}

void cTextEntry::RestorePosition(u16 scroll, u16 cursor, u16 highlight) {
  // Scroll is clamped to the last offset, max - 16, or 0 when the maximum is 16 or less. The
  // cursor is clamped to 15, and a highlight outside the table leaves the current one in place.
  const u32 limit = mMaxLength > TEXT_ENTRY_VISIBLE ? mMaxLength - TEXT_ENTRY_VISIBLE : 0;
  mSetWindow(static_cast<u16>(scroll <= limit ? scroll : limit),
             cursor < TEXT_ENTRY_VISIBLE ? cursor : LAST_VISIBLE);
  if (highlight < TEXT_ENTRY_TABLE_SIZE) mSetHighlight(highlight);
}

void cTextEntry::SelectCharacter(u16 index) {
  if (index >= TEXT_ENTRY_TABLE_SIZE) return;
  // Picking while the action row is shown first leaves the row, which restores the saved
  // highlight; the new index then replaces it.
  if (mAction != TEXT_ENTRY_ACTION_TABLE) mLeaveActionRow();
  mSetHighlight(index);
}

void cTextEntry::mEnterActionRow() {
  // The table highlight is kept so that leaving the row can restore it.
  mSavedHighlight = mHighlight;
  mHighlight = TEXT_ENTRY_NONE;  // shown by the action-row state, never sent
  mSetAction(TEXT_ENTRY_ACTION_SAVE);
  mSetStatus("Press ENTER to Save");
}

void cTextEntry::mLeaveActionRow() {
  // Clears any keyboard arming, restores the highlight saved on entry and blanks the status text.
  mSaveArmed = false;
  mSetAction(TEXT_ENTRY_ACTION_TABLE);
  mSetHighlight(mSavedHighlight);
  mSetStatus("");
}

void cTextEntry::mDisarm() {
  if (mSaveArmed) mLeaveActionRow();
}

// Blanks from the end of the text up to (not including) the position, then the terminator.
void cTextEntry::mPadTo(u32 position) {
  const u32 length = mTextLength();
  // Nothing to pad when the position is within the text. Length 3 and position 5 blank indices 3
  // and 4 and send a terminator at 5.
  if (position <= length) return;
  for (u32 at = length; at < position; ++at) {
    mText[at] = ' ';
    ReplaceCharacter(DRAW, static_cast<u16>(at), ' ');
  }
  ReplaceCharacter(DRAW, static_cast<u16>(position), 0);
}

void cTextEntry::mEnter(char character) {
  if (mCursor == TEXT_ENTRY_NONE) return;
  const u32 position = mScroll + mCursor;
  // Padding first means a cursor beyond the text never leaves terminators inside it.
  mPadTo(position);
  const u32 length = mTextLength();
  if (mInsert) {
    // Insert mode moves the characters from the position one place right, and a full text drops
    // its last character. With "ABC", position 1 and 'X', "BC" moves to indices 2 and 3, giving
    // "AXBC".
    const u32 kept = std::min(length, mMaxLength - 1);
    std::memmove(mText + position + 1, mText + position, kept - position);
    mText[position] = character;
    mText[std::min(length + 1, mMaxLength)] = '\0';
    InsertCharacter(DRAW, static_cast<u16>(position), static_cast<u8>(character));
    // After an insert, the widget's copy can run past the maximum; a terminator at the maximum
    // cuts it back.
    if (length + 1 >= mMaxLength) ReplaceCharacter(DRAW, static_cast<u16>(mMaxLength), 0);
  } else {
    mText[position] = character;
    ReplaceCharacter(DRAW, static_cast<u16>(position), static_cast<u8>(character));
    // Overwriting at the end appends a character, so the widget needs a new terminator after it.
    if (position == length) ReplaceCharacter(DRAW, static_cast<u16>(position + 1), 0);
  }
  mAdvance();
  ReportEvent(TEXT_ENTRY_CHANGED);
}

void cTextEntry::mAdvance() {
  if (mCursor == TEXT_ENTRY_NONE) return;
  const u32 position = mScroll + mCursor;
  // A cursor at the end of the text gets a blank to stand on; the text never grows past its
  // maximum, and at the last position the cursor stays.
  if (position >= mTextLength()) mPadTo(position + 1);
  if (position + 1 >= mMaxLength) return;
  // The cursor walks right up to column 15; after that, the window scrolls by one under it.
  if (mCursor < LAST_VISIBLE) {
    mSetWindow(mScroll, static_cast<u16>(mCursor + 1));
  } else {
    mSetWindow(static_cast<u16>(mScroll + 1), mCursor);
  }
}

void cTextEntry::CursorForward() { mAdvance(); }

void cTextEntry::CursorBack() {
  if (mCursor == TEXT_ENTRY_NONE) return;
  // At column 0 the window scrolls left instead; at scroll 0 nothing moves.
  if (mCursor == 0) {
    if (mScroll > 0) mSetWindow(static_cast<u16>(mScroll - 1), 0);
    return;
  }
  mSetWindow(mScroll, static_cast<u16>(mCursor - 1));
}

void cTextEntry::DeleteAtCursor() {
  if (mCursor == TEXT_ENTRY_NONE) return;
  const u32 position = mScroll + mCursor;
  const u32 length = mTextLength();
  // Works like backspace: removes the character before the cursor and steps back. At position 0
  // nothing is deleted.
  if (position == 0) return;
  // On a full text with the cursor on its last character, that character itself goes and the
  // cursor stays put.
  if (length == mMaxLength && position == mMaxLength - 1) {
    mText[position] = '\0';
  } else if (position <= length) {
    // Shifts the rest of the text left over the character before the position, terminator
    // included: "ABCD" at position 2 becomes "ACD".
    std::memmove(mText + position - 1, mText + position, length - position + 1);
    CursorBack();
  } else {
    // A cursor beyond the text only steps back; the text is unchanged and nothing is reported.
    CursorBack();
    return;
  }
  // After a deletion the whole text is resent, not single characters.
  cTextEntryWidget::SetText(DRAW, mText);
  ReportEvent(TEXT_ENTRY_CHANGED);
}

u32 cTextEntry::OnKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  // Releases return 0, unhandled.
  if (record.data[2] != KEY_PRESSED) return 0;
  const u8 key = record.data[1];
  if (key >= KEY_DIGIT_0 && key <= KEY_DIGIT_9) {
    // Digit keys enter their digit directly, whatever is highlighted.
    mEnter(static_cast<char>('0' + key - KEY_DIGIT_0));
    return 1;
  }
  switch (key) {
    case KEY_ENTER:
      if (mAction == TEXT_ENTRY_ACTION_TABLE) {
        if (mHighlight != TEXT_ENTRY_NONE) mEnter(TableCharacter(mHighlight));
        return 1;
      } else {
        const u16 action = mAction;
        // The row is left and the highlight restored before the owner hears the event.
        mLeaveActionRow();
        ReportEvent(action == TEXT_ENTRY_ACTION_SAVE      ? TEXT_ENTRY_SAVE
                     : action == TEXT_ENTRY_ACTION_RESTORE ? TEXT_ENTRY_RESTORE
                                                           : TEXT_ENTRY_CANCEL);
      }
      return 1;
    case KEY_PREVIOUS:
      CursorBack();
      return 1;
    case KEY_NEXT:
      CursorForward();
      return 1;
    default:
      return 0;
  }
}

u32 cTextEntry::OnArrowLeft() {
  switch (mAction) {
    case TEXT_ENTRY_ACTION_TABLE:
      // In the table, left and right stop at the edges and return 0 there; from Save, left does
      // nothing.
      if (mHighlight == TEXT_ENTRY_NONE || mHighlight % TABLE_COLUMNS == 0) return 0;
      mSetHighlight(static_cast<u16>(mHighlight - 1));
      return 1;
    case TEXT_ENTRY_ACTION_RESTORE:
      mSetAction(TEXT_ENTRY_ACTION_SAVE);
      mSetStatus("Press ENTER to Save");
      return 1;
    case TEXT_ENTRY_ACTION_CANCEL:
      mSetAction(TEXT_ENTRY_ACTION_RESTORE);
      mSetStatus("Press ENTER to Restore");
      return 1;
    default:
      return 0;
  }
}

u32 cTextEntry::OnArrowRight() {
  switch (mAction) {
    case TEXT_ENTRY_ACTION_TABLE:
      if (mHighlight == TEXT_ENTRY_NONE || mHighlight % TABLE_COLUMNS == TABLE_COLUMNS - 1) {
        return 0;
      }
      mSetHighlight(static_cast<u16>(mHighlight + 1));
      return 1;
    case TEXT_ENTRY_ACTION_SAVE:
      mSetAction(TEXT_ENTRY_ACTION_RESTORE);
      mSetStatus("Press ENTER to Restore");
      return 1;
    case TEXT_ENTRY_ACTION_RESTORE:
      // Cancel can be reached only when it is offered.
      if (!mCancelAvailable) return 0;
      mSetAction(TEXT_ENTRY_ACTION_CANCEL);
      mSetStatus("Press ENTER to Cancel");
      return 1;
    default:
      return 0;
  }
}

u32 cTextEntry::OnArrowUp() {
  if (mAction != TEXT_ENTRY_ACTION_TABLE) {
    // Up from any action-row state returns to the table.
    mLeaveActionRow();
    return 1;
  }
  if (mHighlight == TEXT_ENTRY_NONE || mHighlight < TABLE_COLUMNS) return 0;
  mSetHighlight(static_cast<u16>(mHighlight - TABLE_COLUMNS));
  return 1;
}

u32 cTextEntry::OnArrowDown() {
  if (mAction != TEXT_ENTRY_ACTION_TABLE || mHighlight == TEXT_ENTRY_NONE) return 0;
  // Down from the bottom row, indices 80 to 95, enters the action row at Save, but only when the
  // row is available.
  if (mHighlight / TABLE_COLUMNS == TABLE_ROWS - 1) {
    if (!mActionRowAvailable) return 0;
    mEnterActionRow();
    return 1;
  }
  mSetHighlight(static_cast<u16>(mHighlight + TABLE_COLUMNS));
  return 1;
}

u32 cTextEntry::OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32, u32, u32) {
  const u8 key = record.data[1];
  const bool pressed = record.data[2] == KEY_PRESSED;
  if (pressed) {
    // Every keyboard press sends the entry mode, with flag 0 for escape and 1 for any other key.
    SetEntryMode(key == VK_ESCAPE ? 0 : 1, ENTRY_MODE);
    if (key == VK_CAPS_LOCK) mCapsLock = !mCapsLock;
  }
  // Shift and control are tracked on both press and release and are always taken.
  if (key == VK_SHIFT || key == VK_CONTROL) {
    (key == VK_SHIFT ? mShift : mControl) = pressed;
    return 1;
  }
  if (!pressed) return 0;
  if (key == VK_CAPS_LOCK) return 1;
  if (mControl && key == VK_LETTER_X) {
    ClearAll(DRAW);
    return 1;
  }
  // Keyboard Enter arms Save on the first press and reports it on the second; any other key in
  // between disarms it.
  if (key == VK_ENTER && mActionRowAvailable) {
    if (mSaveArmed) {
      mLeaveActionRow();
      ReportEvent(TEXT_ENTRY_SAVE);
      return 1;
    }
    // The highlight is saved only from the table, so a highlight already saved when the arrows
    // entered the action row is kept.
    if (mAction == TEXT_ENTRY_ACTION_TABLE) mSavedHighlight = mHighlight;
    mSaveArmed = true;
    mSetAction(TEXT_ENTRY_ACTION_SAVE);
    mSetHighlight(ARMED_HIGHLIGHT);
    mSetStatus("Press Enter Again to Save");
    return 1;
  }
  // Any other key cancels arming, which also leaves the action row.
  mDisarm();
  if (key == VK_ESCAPE) {
    ReportEvent(TEXT_ENTRY_CANCEL);
    return 1;
  }
  const char character = KeyboardCharacter(key, mShift, mCapsLock);
  if (character != '\0') {
    // A typed character is also highlighted in the table, so the highlight follows the keyboard.
    mSetHighlight(TableIndex(character));
    mEnter(character);
    return 1;
  }
  switch (key) {
    case VK_BACKSPACE:
    case VK_DELETE:
      DeleteAtCursor();
      return 1;
    case VK_LEFT:
      CursorBack();
      return 1;
    case VK_RIGHT:
      CursorForward();
      return 1;
    case VK_HOME:
      Home();
      return 1;
    case VK_END:
      End();
      return 1;
    default:
      return 0;
  }
}
