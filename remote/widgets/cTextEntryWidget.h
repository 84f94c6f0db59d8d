#pragma once
// Object type 8: a one-line text entry with a caption that shows 16 characters of its text at
// a time, a character table of six rows of 16 and an action row (Save, Restore, Cancel). The
// proxy keeps no cache: the text entry element that drives it holds the text, the cursor,
// the scroll offset and the highlighted character and sends only their changes. A highlight
// outside the table or a cursor outside the 16 visible characters is refused unsent.
#include "remote/widgets/cObjectProxy.h"

constexpr u16 TEXT_ENTRY_TABLE_SIZE = 96;  // index i: the character 32 + i
constexpr u16 TEXT_ENTRY_VISIBLE = 16;

enum TEXT_ENTRY_ACTION : u16 {
  TEXT_ENTRY_ACTION_TABLE = 0,
  TEXT_ENTRY_ACTION_SAVE = 1,
  TEXT_ENTRY_ACTION_RESTORE = 2,
  TEXT_ENTRY_ACTION_CANCEL = 3,
};

class cTextEntryWidget : public cObjectProxy {
 public:
  cTextEntryWidget(cLinkSender* sender, u8 id, cRemotePage* owner = nullptr, u32 index = 0)
      : cObjectProxy(sender, OBJECT_TYPE_TEXT_ENTRY, id, owner, index) {}

  // Sends the focus mark (draw = visible); never refuses.
  u32 SetFocus(u32 visible, u32 focused, u32 direction) override;
  ERRVAL SetCaption(u32 draw, const char* text);
  // Index 0 to 95 of the character table; above: ERRVAL_OUT_OF_RANGE, nothing sent.
  ERRVAL SetHighlight(u32 draw, u16 index);
  // Position 0 to 15 among the visible characters; above: ERRVAL_OUT_OF_RANGE, nothing sent.
  ERRVAL SetCursor(u32 draw, u16 position);
  ERRVAL SetText(u32 draw, const char* text);
  // Position over the whole text; the characters behind it move one place right.
  ERRVAL InsertCharacter(u32 draw, u16 position, u8 character);
  ERRVAL ClearText(u32 draw);
  ERRVAL SetScroll(u32 draw, u16 offset);
  // Character 0 ends the text at the position.
  ERRVAL ReplaceCharacter(u32 draw, u16 position, u8 character);
  ERRVAL SetInsertMark(u32 draw, bool insert);
  ERRVAL SetActionRow(u32 draw, u16 state);
  ERRVAL SetActionRowAvailable(u32 draw, bool available);
  // flag: 0 for the escape key, 1 for any other key.
  ERRVAL SetEntryMode(u16 flag, u16 mode);
  // The shared text editor sends it once, with 1, after its creation.
  ERRVAL SetEditorMark(u32 draw, u16 value);
  ERRVAL SetCancelAvailable(u32 draw, bool available);
};
