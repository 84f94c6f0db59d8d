#pragma once
// One page of a mode: a set of elements that fills the screen, with a tab on the soft-key
// row (its page index, 0 to 5). The page keeps the focused element and leads the arrow keys
// from element to element. Handlers answer 0 when they did not use the event.
#include "remote/link/cFixedScreenSender.h"
#include "remote/ui/RemoteUiContext.h"
#include "remote/ui/cRemoteElement.h"

class cRemotePage {
 public:
  cRemotePage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);
  virtual ~cRemotePage() = default;
  cRemotePage(const cRemotePage&) = delete;
  cRemotePage& operator=(const cRemotePage&) = delete;

  // The page becomes the shown page, or stops being it.
  virtual void Activate() = 0;
  virtual void Deactivate() = 0;
  // Creates the page's elements on the remote (at every link-up).
  virtual void Create() = 0;
  virtual u32 DrawTab() { return 0; }
  virtual u32 ClearTab() { return 0; }
  // switched: this key has just switched the mode's page.
  virtual u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) = 0;
  virtual u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& /*record*/, u32 /*handled*/,
                            u32 /*switched*/) {
    return 0;
  }
  virtual void OnTimer(const LINK_RECEIVED_RECORD& record) = 0;
  virtual void OnSignal(const cAsyncMsg& message) = 0;
  virtual u32 OnElementEvent(u32 /*element*/, u32 /*event*/, u32 /*value*/, u32 /*extra*/) {
    return 0;
  }
  virtual u32 OnJoystick(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  // Non-zero consumes the soft key (state 0 pressed, index 0 to 7).
  virtual u32 OnSoftButton(u32 /*state*/, u32 /*index*/) { return 0; }
  virtual u32 OnTick() { return 0; }
  virtual u32 OnFader(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  // Called by the mode just before Activate.
  virtual void Selected() {}

  // The page's tab label (soft-key row 1, the page's column) and its selection.
  void SetTabLabel(const char* text);
  void SelectTab();
  // 0 when the element has the focus already or refuses it; 1 when the focus moved, and
  // without change when the element is null.
  u32 MoveFocus(cRemoteElement* element, u32 direction);
  void SetInitialFocus(cRemoteElement* element);
  // Arrow navigation: the focused element may use the arrow itself; else the focus moves to
  // the neighbour, which learns the way back. 1 when the focus moved.
  u32 ArrowLeft();
  u32 ArrowRight();
  u32 ArrowUp();
  u32 ArrowDown();
  // The arrow keys 172 to 175 pressed: the arrow handler; false for any other key.
  bool ArrowKey(u8 key);

  cPanelModel* GetPanelModel() const { return mContext.panel; }
  void SetStatusText(const char* text);
  cRemoteElement* Focused() const { return mFocused; }
  u8 PageIndex() const { return mPageIndex; }

 protected:
  struct ARROW;
  u32 mArrow(const ARROW& arrow);

  cRemoteElement* mFocused = nullptr;
  REMOTE_UI_CONTEXT mContext;
  u8 mPageIndex;
  cFixedScreenSender mFixedScreen;
};
