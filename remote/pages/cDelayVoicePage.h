#pragma once
// Edits the delay voice parameters of the current machine: the voice list, parameters 0 to 7
// of the shown voice on the faders and 8 and 9 on the joystick, the step keys, and a tick
// that shows what the core writes back (at most four parameters a tick, in a circle).
#include "remote/pages/cDelayVoiceList.h"
#include "remote/pages/cFaderStripPage.h"

class cDelayVoicePage : public cFaderStripPage {
 public:
  cDelayVoicePage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Selected() override;
  u32 OnSoftButton(u32 state, u32 index) override;

  cDelayVoiceList& List() { return mList; }

 private:
  cRemoteElement& mStripList() override { return mList; }
  u32 mParameterCount() const override { return mList.Count(); }
  u32 mSelectedParameter() const override { return mList.Selected(); }
  u32 mCurrentStrip() const override { return mList.CurrentVoice(); }
  u32 mListTop() const override { return mList.TopVoice(); }
  void mAttachAndDraw(bool redraw) override;
  void mShowChange(u32 index, const ATTACHMENT_CHANGE& change) override;
  void mEndListEntry() override { mList.EndDigits(); }
  void mAttachStrip(u32 voice) override;
  void mStripAttached(u32 voice) override;
  bool mScanned(u32 index) const override;
  bool mTouchResets(u8 fader) const override;

  cDelayVoiceList mList;
};
