#pragma once
// The editing engine of a text entry (object type 8): names and notes are typed by choosing
// characters of a 96-character table with the arrows, the joystick or the digits and entering
// them, or on a PC keyboard plugged into the remote. The entry keeps the text (at most its
// maximum length), the visible window of 16 characters (scroll offset and cursor), the
// highlighted table character and the action row (Save, Restore, Cancel), sends the widget
// only what changed and reports to its owning page as OnElementEvent(index, event, owner id,
// 0).
#include "remote/widgets/cTextEntryWidget.h"

class iScreenHost;

constexpr u32 TEXT_ENTRY_MAX = 256;
constexpr u16 TEXT_ENTRY_NONE = 255;

enum TEXT_ENTRY_EVENT : u32 {
  TEXT_ENTRY_CHANGED = 1,
  TEXT_ENTRY_SAVE = 2,
  TEXT_ENTRY_RESTORE = 3,
  TEXT_ENTRY_CANCEL = 4,
};

class cTextEntry : public cTextEntryWidget {
 public:
  cTextEntry(cLinkSender* sender, u8 id, iScreenHost* host, cRemotePage* owner = nullptr,
             u32 index = 0);

  // Back to an empty text in the table (maximum 256), the object created with highlight,
  // cursor and scroll at 0.
  void Create() override;
  // 1 to 256; a longer text is cut to it.
  void SetMaxLength(u32 length);
  u32 MaxLength() const { return mMaxLength; }
  // The page its events go to, and the identifier they carry.
  void SetOwner(cRemotePage* owner) { mOwner = owner; }
  void SetOwnerId(u32 id) { mOwnerId = id; }
  void ReportEvent(u32 event);
  // Replaces a different text (at most the maximum) and sends it; with draw the window goes
  // to the start.
  void SetText(const char* text, u32 draw);
  const char* Text() const { return mText; }
  void ClearAll(u32 draw);
  void SetInsertMode(bool insert) { mInsert = insert; }
  bool InsertMode() const { return mInsert; }
  void Home();
  void End();
  // Offers the action row (Save, Restore) below the table, or takes it away; with draw 0 the
  // remote shows the change at the next drawing.
  void SetActionRowAvailable(bool available, u32 draw = 1);
  void SetCancelAvailable(bool available);
  // The editor options row's DELETE and the PC keyboard's backspace and delete.
  void DeleteAtCursor();
  void CursorBack();
  void CursorForward();
  // Highlights a table character (0 to 95), leaving the action row when it is shown.
  void SelectCharacter(u16 index);
  // The joystick (x and y 0 to 230) picks the character 80 + x / 15 - 16 x (y / 46); a
  // position beyond the table's last column (x of 240 or more) moves nothing.
  void PickWithJoystick(const LINK_RECEIVED_RECORD& record);
  // Puts the window and the highlight back where an earlier edit left them.
  void RestorePosition(u16 scroll, u16 cursor, u16 highlight);

  u16 Highlight() const { return mHighlight; }
  u16 Cursor() const { return mCursor; }
  u16 Scroll() const { return mScroll; }
  u16 ActionRow() const { return mAction; }

  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched, u32 moved) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched,
                    u32 moved) override;
  u32 OnArrowLeft() override;
  u32 OnArrowRight() override;
  u32 OnArrowUp() override;
  u32 OnArrowDown() override;

 protected:
  // Sends the highlight when it changed (none is kept, never sent).
  void mSetHighlight(u16 index);
  void mLeaveActionRow();
  void mSetStatus(const char* text);

 private:
  void mEnter(char character);
  void mPadTo(u32 position);
  void mSetWindow(u16 scroll, u16 cursor);
  void mSetAction(u16 state);
  void mEnterActionRow();
  void mAdvance();
  void mDisarm();
  u32 mTextLength() const;

  iScreenHost* mHost;
  char mText[TEXT_ENTRY_MAX + 1] = {};
  u16 mHighlight = TEXT_ENTRY_NONE;
  u16 mCursor = TEXT_ENTRY_NONE;
  u16 mAction = TEXT_ENTRY_ACTION_TABLE;
  bool mShift = false;
  bool mCapsLock = false;
  bool mControl = false;
  bool mInsert = false;
  bool mSaveArmed = false;
  u32 mMaxLength = TEXT_ENTRY_MAX;
  u16 mScroll = 0;
  bool mActionRowAvailable = false;
  bool mCancelAvailable = false;
  u32 mOwnerId = 0;
  u16 mSavedHighlight = 0;
};
