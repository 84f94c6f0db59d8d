#pragma once
// Parts the panel model owns that later parts of the user interface fill in: the popup list,
// the option-row switcher and the shared text editor. Each stand-in is empty and sends
// nothing.
#include "remote/link/LinkRecords.h"

class cAsyncMsg;
class cRemotePage;
class iOptionsListener;
class iTextEntryListener;

// The listener of a popup menu: events 0 opened (the listener fills the menu now), 1 closed,
// 2 chosen (index the item's row, value the value stored with it).
class iSoftKeyMenuListener {
 public:
  virtual ~iSoftKeyMenuListener() = default;
  virtual void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) = 0;
};

enum MENU_EVENT : u32 {
  MENU_OPENED = 0,
  MENU_CLOSED = 1,
  MENU_CHOSEN = 2,
};

constexpr s32 NO_MENU = -1;

class iPopupList {
 public:
  virtual ~iPopupList() = default;
  virtual void Create() {}
  virtual bool IsShown() const { return false; }
  // The menu shown, NO_MENU when none.
  virtual s32 MenuShown() const { return NO_MENU; }
  // Opens a menu at x pixels (the listener fills it); opening the menu shown closes it.
  virtual void Open(u32 /*menu*/, iSoftKeyMenuListener* /*listener*/, u16 /*x*/) {}
  virtual void Close() {}
  virtual void Clear(u32 /*draw*/) {}
  virtual void SetItem(u32 /*draw*/, u32 /*row*/, const char* /*text*/) {}
  virtual void SetValue(u32 /*row*/, u32 /*value*/) {}
  virtual void SetCount(u32 /*count*/) {}
  virtual void SetCursor(u32 /*draw*/, u32 /*row*/) {}
  // Shows what was set since the list was drawn (a menu filled again while it shows).
  virtual void Redraw() {}
  // A key equal to the held key while the list is shown; its answer is the key's.
  virtual u32 OnMenuKey(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
};

class iOptionRowSwitcher {
 public:
  virtual ~iOptionRowSwitcher() = default;
  virtual void Create() {}
  // A soft key (state 0 pressed, 1 released; column 0 to 7); non-zero when taken.
  virtual u32 OnSoftKey(u32 /*state*/, u32 /*column*/) { return 0; }
  // Non-zero when the record was the switcher's own timer.
  virtual u32 OnTimer(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  virtual void OnSignal(const cAsyncMsg& /*message*/) {}
  // Pages attach their options when activated and detach them (null) when deactivated.
  virtual void SetOptionsListener(iOptionsListener* /*listener*/) {}
  virtual void SetOptionLabel(u32 /*draw*/, u8 /*column*/, const char* /*text*/) {}
  // The shared text editor opened (its options row is shown) or closed (the row shown before
  // returns).
  virtual void EditorOpened(bool /*on*/) {}
  // A text entry page is shown (the screen options row is forced to be shown) or left (the row
  // shown before returns).
  virtual void TextEntryOpened(bool /*on*/) {}
};

class iTextEditor {
 public:
  virtual ~iTextEditor() = default;
  virtual void Create() {}
  virtual bool IsOpen() const { return false; }
  // Opens the editor for one user (opening it for the user it is open for closes it); the
  // listener hears it open and close, the owner page gets the entry's events.
  virtual void Open(u32 /*id*/, iTextEntryListener* /*listener*/, cRemotePage* /*owner*/) {}
  virtual void Close() {}
  virtual void SetText(const char* /*text*/, u32 /*draw*/) {}
  virtual void SetMaxLength(u32 /*length*/) {}
  virtual void SetTitle(const char* /*text*/) {}
  virtual const char* Text() const { return ""; }
  // The editing actions of the editor options row.
  virtual void ClearAll() {}
  virtual void DeleteAtCursor() {}
  virtual void Home() {}
  virtual void End() {}
  virtual void View() {}
  virtual void SetInsertMode(bool /*insert*/) {}
  virtual void SaveText() {}
  virtual void RestoreText() {}
  virtual void Cancel() {}
  // Records the open editor takes (non-zero): keys and keyboard keys its owner page hands on,
  // joystick records before the mode.
  virtual u32 OnKey(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  virtual u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  virtual u32 OnJoystick(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
};
