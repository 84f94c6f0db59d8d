#pragma once
// Edits the standard parameters of the current machine's algorithm: the parameter list, one
// row of eight on the faders (coarse or fine), the step keys, the selected parameter for the
// joystick display and the V-Page, and a tick that shows what the core writes back (at most
// four parameters a tick, in a circle).
#include "remote/pages/cAlgorithmParameterList.h"
#include "remote/pages/cFaderStripPage.h"

class cAlgorithmParameterPage : public cFaderStripPage {
 public:
  cAlgorithmParameterPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override;

  // Marks again, for every attached parameter, whether a V-Page slot holds it.
  void RemarkAssignments();

  cAlgorithmParameterList& List() { return mList; }
  bool IsAttached() const { return mAttached; }
  cEditFaderStrip& Strip() { return mStrip; }

 private:
  cRemoteElement& mStripList() override { return mList; }
  u32 mParameterCount() const override { return mList.Count(); }
  u32 mSelectedParameter() const override { return mList.Selected(); }
  u32 mCurrentStrip() const override { return mList.CurrentRow(); }
  u32 mListTop() const override { return mList.TopRow(); }
  void mAttachAndDraw(bool redraw) override;
  void mShowChange(u32 index, const ATTACHMENT_CHANGE& change) override;
  void mOtherSignal(const cAsyncMsg& message) override;

  u32 mAttachRecords();

  cAlgorithmParameterList mList;
};
