#pragma once
// The WORDCLK page of Control mode: the word clock source and the sample rate, sent to the
// core 500 ms after the last change (timer 44, or at once when the page is left), and six
// option soft keys that send common combinations at once.
#include "remote/pages/cClockSourceSelect.h"
#include "remote/pages/cSampleRateSelect.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cRemoteTimer.h"
#include "remote/widgets/cScreenOptionsRow.h"

class cWordclockPage : public cRemotePage, public iOptionsListener {
 public:
  cWordclockPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override { SetStatusText("Select Wordclock Source/Rate"); }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;

  void Refresh();
  cClockSourceSelect& Source() { return mSource; }
  cSampleRateSelect& Rate() { return mRate; }

 private:
  void mApply();
  void mSend(WORD_CLOCK_SOURCE source, bool doubleSpeed);

  bool mActive = false;
  cClockSourceSelect mSource;
  cSampleRateSelect mRate;
  cRemoteTimer mApplyTimer;
};
