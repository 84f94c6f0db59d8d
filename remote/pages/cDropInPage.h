/*
 * Passes itself to the form as its timer listener, so a timer expiry reaches the form through
 * OnTimerExpired and ends any pending two-digit entry with EndDigits. Async signals go straight to
 * the form, while link timer records are ignored.
 */
#pragma once
// The drop-in sub-page of the AUTO tab: the drop-in form.
#include "remote/pages/cDropInForm.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cRefreshTimer.h"

class cDropInPage : public cRemotePage, public iTimerListener {
 public:
  cDropInPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  void Selected() override { SetStatusText("Automation Drop In/Out"); }
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  // Link timer records do nothing on this page.
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg& message) override { mForm.OnSignal(message); }
  void OnTimerExpired(u8) override { mForm.EndDigits(); }

  cDropInForm& Form() { return mForm; }

 private:
  bool mActive = false;
  cDropInForm mForm;
};
