#pragma once
// A page that edits one strip of parameters at a time on the faders, the strip chosen in a
// list: the step keys, fader touches and moves, fine adjustment, the strip timer that redraws
// the strip once the list rests, and a tick that shows what the core writes back (at most
// four parameters a tick, in a circle). The algorithm parameter page (rows of eight) and the
// delay voice page (voices of ten) fill in what their list and strip hold.
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/pages/cCircularScan.h"
#include "remote/pages/cEditFaderStrip.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cRemoteTimer.h"

struct PANEL_MACHINE_RECORD;

constexpr u32 PARAMETER_SCAN_UPDATES = 4;
constexpr u32 PARAMETER_SHORT_SCANS_BEFORE_POLL = 2;

// What tells one fader strip page from another.
struct FADER_STRIP_LAYOUT {
  u8 timerId;        // the strip timer
  u32 stripWidth;    // parameters a strip; a parameter's index / stripWidth is its strip
  u8 stepDownKey;    // the keys that step the selected parameter down and up
  u8 stepUpKey;
  u32 stripEvent;    // the list's event that a strip was chosen
  // Where the machine's record keeps the strip shown and the list's top.
  u32 PANEL_MACHINE_RECORD::*shownStrip;
  u32 PANEL_MACHINE_RECORD::*listTop;
};

class cFaderStripPage : public cRemotePage {
 public:
  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnTick() override;
  u32 OnFader(const LINK_RECEIVED_RECORD& record) override;
  u32 OnElementEvent(u32 element, u32 event, u32 strip, u32 drawNow) override;

 protected:
  static constexpr u32 NO_STRIP = 255;

  cFaderStripPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex,
                  const FADER_STRIP_LAYOUT& layout);

  void mDrawStrip(u32 strip);
  void mDetach();
  bool mHasAlgorithm();
  // The fader of a changed parameter of the shown strip follows the core; the status line
  // shows the selected parameter.
  void mShowOnStrip(u8 fader, u32 index, ParameterAttachmentStructure& record, bool own);

  cRemoteTimer mStripTimer;
  cEditFaderStrip mStrip;
  cCircularScan mScan;
  bool mAttached = false;
  bool mActive = false;
  u32 mShortScans = 0;

 private:
  // What the page fills in.
  virtual cRemoteElement& mStripList() = 0;
  virtual u32 mParameterCount() const = 0;
  virtual u32 mSelectedParameter() const = 0;
  virtual u32 mCurrentStrip() const = 0;  // NO_STRIP when none is chosen
  virtual u32 mListTop() const = 0;
  virtual void mAttachAndDraw(bool redraw) = 0;
  // Parameter index as the core changed it: its list entry and its fader.
  virtual void mShowChange(u32 index, const ATTACHMENT_CHANGE& change) = 0;

  // Steps a page may add; by default none.
  virtual void mEndListEntry() {}
  virtual void mAttachStrip(u32 /*strip*/) {}
  virtual void mStripAttached(u32 /*strip*/) {}
  virtual bool mScanned(u32 /*index*/) const { return true; }
  virtual bool mTouchResets(u8 /*fader*/) const { return true; }
  virtual void mOtherSignal(const cAsyncMsg& /*message*/) {}

  void mStep(bool up);
  void mTouch(u8 fader, bool released);
  void mRememberStrip(PANEL_MACHINE_RECORD& record, u32 strip);
  u32 mFirstOfStrip(u32 strip) const { return strip * mLayout.stripWidth; }

  const FADER_STRIP_LAYOUT mLayout;
};
