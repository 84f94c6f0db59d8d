#pragma once
// Edits the delay voice parameters of the current machine: the voice list, parameters 0 to 7
// of the shown voice on the faders and 8 and 9 on the joystick, the step keys, and a tick
// that shows what the core writes back (at most four parameters a tick, in a circle).
#include "remote/pages/cCircularScan.h"
#include "remote/pages/cDelayVoiceList.h"
#include "remote/pages/cEditFaderStrip.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cRemoteTimer.h"

class cDelayVoicePage : public cRemotePage {
 public:
  cDelayVoicePage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  void Selected() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  u32 OnTick() override;
  u32 OnFader(const LINK_RECEIVED_RECORD& record) override;
  u32 OnSoftButton(u32 state, u32 index) override;

  cDelayVoiceList& List() { return mList; }

 private:
  void mAttachAndDraw(bool redraw);
  void mDetach();
  void mDrawStrip(u32 voice);
  void mUpdate(u32 index, const ATTACHMENT_CHANGE& change);
  void mStep(bool up);
  void mTouch(u8 fader, bool released);
  bool mHasAlgorithm();

  cDelayVoiceList mList;
  cRemoteTimer mStripTimer;
  cEditFaderStrip mStrip;
  cCircularScan mScan;
  bool mAttached = false;
  bool mActive = false;
  u32 mShortScans = 0;
};
