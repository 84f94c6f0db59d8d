#pragma once
// Edits the standard parameters of the current machine's algorithm: the parameter list, one
// row of eight on the faders (coarse or fine), the step keys, the selected parameter for the
// joystick display and the V-Page, and a tick that shows what the core writes back (at most
// four parameters a tick, in a circle).
#include "remote/pages/cAlgorithmParameterList.h"
#include "remote/pages/cCircularScan.h"
#include "remote/pages/cEditFaderStrip.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cRemoteTimer.h"

constexpr u32 PARAMETER_SCAN_UPDATES = 4;
constexpr u32 PARAMETER_SHORT_SCANS_BEFORE_POLL = 2;

class cAlgorithmParameterPage : public cRemotePage {
 public:
  cAlgorithmParameterPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  u32 OnTick() override;
  u32 OnFader(const LINK_RECEIVED_RECORD& record) override;

  // Marks again, for every attached parameter, whether a V-Page slot holds it.
  void RemarkAssignments();

  cAlgorithmParameterList& List() { return mList; }
  bool IsAttached() const { return mAttached; }
  cEditFaderStrip& Strip() { return mStrip; }

 private:
  u32 mAttachRecords();
  void mAttachAndDraw(bool redraw);
  void mDetach();
  void mDrawStrip(u32 row);
  void mUpdate(u32 index, bool thisDriver);
  void mStep(bool up);
  void mTouch(u8 fader, bool released);
  bool mHasAlgorithm();

  cAlgorithmParameterList mList;
  cRemoteTimer mStripTimer;
  cEditFaderStrip mStrip;
  cCircularScan mScan;
  bool mAttached = false;
  bool mActive = false;
  u32 mShortScans = 0;
};
