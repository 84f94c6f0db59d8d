#pragma once
// The session setup sub-page of the AUTO tab: the setup form, and the shared text editor for
// the working session's name (field 5) and notes (field 7).
#include "remote/pages/cSessionSetupForm.h"
#include "remote/ui/cRemotePage.h"
#include "remote/ui/iTextEntryListener.h"
#include "remote/widgets/cRefreshTimer.h"

class cAutomationSetupPage : public cRemotePage, public iTextEntryListener, public iTimerListener {
 public:
  cAutomationSetupPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  void Selected() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg& message) override { mForm.OnSignal(message); }
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;
  void OnTextEntryEvent(u32 id, u32 event, u32 index, u32 value) override;
  void OnTimerExpired(u8) override { mForm.EndDigits(); }

  cSessionSetupForm& Form() { return mForm; }

 private:
  // Enter on the name or notes field opens the editor for it (true).
  bool mOpenEditor();

  bool mActive = false;
  cSessionSetupForm mForm;
};
