#pragma once
// One mode of the remote (one per mode key): it owns up to six pages and shows one of them.
// Handlers answer 0 when they did not use the event.
#include "remote/ui/RemoteUiContext.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cLedControl.h"

#include <memory>
#include <vector>

enum REMOTE_MODE_KIND : u32 {
  MODE_KIND_VPAGE = 1,  // the four modes with a V-Page
  MODE_KIND_EDIT = 2,
};

constexpr u32 MODE_PAGES_MAX = 6;

class cRemoteMode {
 public:
  cRemoteMode(const REMOTE_UI_CONTEXT& context, REMOTE_MODE_KIND kind);
  virtual ~cRemoteMode() = default;
  cRemoteMode(const cRemoteMode&) = delete;
  cRemoteMode& operator=(const cRemoteMode&) = delete;

  virtual void Enter(cRemoteMode* previous) = 0;
  virtual void Exit(cRemoteMode* next) = 0;
  virtual void Create() = 0;
  virtual u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled) = 0;
  virtual u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& /*record*/, u32 /*handled*/) { return 0; }
  virtual u32 OnFader(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  virtual u32 OnJoystick(const LINK_RECEIVED_RECORD& /*record*/) { return 0; }
  // The current page's OnTimer.
  virtual void OnTimer(const LINK_RECEIVED_RECORD& record);
  virtual void OnSignal(const cAsyncMsg& message) = 0;
  virtual void OnTick() {}

  // 0 when the page is current already; else the current page's Deactivate, then the new
  // page's Selected and Activate; 1.
  u32 SwitchPage(cRemotePage* page);
  void SetLed(u16 led, u16 state) { mLeds.SetLed(led, state); }
  void SetStatusText(const char* text);

  cRemotePage* CurrentPage() const { return mCurrent; }
  REMOTE_MODE_KIND Kind() const { return mKind; }
  u32 PageCount() const { return static_cast<u32>(mPages.size()); }
  cRemotePage* Page(u32 index) const;

 protected:
  // The mode owns its pages, kept in tab order; false (the page deleted) past six.
  bool mAddPage(std::unique_ptr<cRemotePage> page);
  // Page selection by soft key: a soft key 193 to 200 goes to the current page's
  // OnSoftButton first; when the page does not take a press, the page at its column (below
  // `pageCount`) becomes current. The answer of SwitchPage, or 0.
  u32 mSelectPageBySoftKey(const LINK_RECEIVED_RECORD& record, u32 pageCount);

  cRemotePage* mCurrent = nullptr;
  REMOTE_UI_CONTEXT mContext;
  cLedControl mLeds;
  REMOTE_MODE_KIND mKind;
  std::vector<std::unique_ptr<cRemotePage>> mPages;
};
