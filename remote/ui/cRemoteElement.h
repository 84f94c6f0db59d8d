#pragma once
// The mainframe side of one object on the remote's screen. An element reports its events to
// the page that owns it; its four neighbours lead the arrow keys from element to element.
// Handlers answer 0 when they did not use the event.
#include "remote/link/LinkRecords.h"

class cAsyncMsg;
class cLinkSender;
class cRemotePage;

// The direction passed to SetFocus: how the focus arrived.
enum FOCUS_DIRECTION : u32 {
  FOCUS_INITIAL = 0,
  FOCUS_RIGHT = 1,
  FOCUS_LEFT = 2,
  FOCUS_UP = 3,
  FOCUS_DOWN = 4,
};

class cRemoteElement {
 public:
  cRemoteElement(cLinkSender* sender, cRemotePage* owner = nullptr, u32 index = 0)
      : mOwner(owner), mIndex(index), mSender(sender) {}
  virtual ~cRemoteElement() = default;
  cRemoteElement(const cRemoteElement&) = delete;
  cRemoteElement& operator=(const cRemoteElement&) = delete;

  // Non-zero refuses the focus.
  virtual u32 SetFocus(u32 /*visible*/, u32 /*focused*/, u32 /*direction*/) { return 0; }
  // Shows or hides the object.
  virtual void Show(bool /*shown*/) {}
  // Sends the object's create record and initial commands, and resets what the proxy keeps.
  virtual void Create() = 0;
  // moved: this key has just moved the focus to the element.
  virtual u32 OnKey(const LINK_RECEIVED_RECORD& /*record*/, u32 /*handled*/, u32 /*switched*/,
                    u32 /*moved*/) {
    return 0;
  }
  virtual u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& /*record*/, u32 /*handled*/,
                            u32 /*switched*/, u32 /*moved*/) {
    return 0;
  }
  virtual u32 OnSignal(const cAsyncMsg& /*message*/) { return 0; }
  virtual u32 OnJoystick(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  // Non-zero: the element used the arrow itself.
  virtual u32 OnArrowLeft() { return 0; }
  virtual u32 OnArrowRight() { return 0; }
  virtual u32 OnArrowUp() { return 0; }
  virtual u32 OnArrowDown() { return 0; }

  void SetNeighbours(cRemoteElement* left, cRemoteElement* right, cRemoteElement* up,
                     cRemoteElement* down) {
    mLeft = left;
    mRight = right;
    mUp = up;
    mDown = down;
  }
  cRemoteElement* Left() const { return mLeft; }
  cRemoteElement* Right() const { return mRight; }
  cRemoteElement* Up() const { return mUp; }
  cRemoteElement* Down() const { return mDown; }
  void SetLeft(cRemoteElement* element) { mLeft = element; }
  void SetRight(cRemoteElement* element) { mRight = element; }
  void SetUp(cRemoteElement* element) { mUp = element; }
  void SetDown(cRemoteElement* element) { mDown = element; }

  u8 ObjectId() const { return mObjectId; }
  u32 Index() const { return mIndex; }
  cRemotePage* Owner() const { return mOwner; }

 protected:
  // Hands an event to the owning page (nothing without one).
  u32 mReport(u32 event, u32 value, u32 extra);
  cLinkSender* Sender() const { return mSender; }

  cRemoteElement* mLeft = nullptr;
  cRemoteElement* mRight = nullptr;
  cRemoteElement* mUp = nullptr;
  cRemoteElement* mDown = nullptr;
  cRemotePage* mOwner;
  u32 mIndex;
  cLinkSender* mSender;
  u8 mObjectId = 0;
};
