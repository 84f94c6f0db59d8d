#pragma once
// Control mode's SYSTEM tab: a menu page whose own soft key opens menu 16 to choose among its
// sub-pages; its one sub-page is the System Information page. Every sub-page hears every
// signal, so messages are collected while the tab is not shown.
#include "remote/pages/cSystemInfoPage.h"
#include "remote/ui/iPanelParts.h"

constexpr u32 MENU_SYSTEM = 16;

class cSystemMenuPage : public cRemotePage, public iSoftKeyMenuListener {
 public:
  cSystemMenuPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  u32 OnKeyboardKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnSoftButton(u32 state, u32 index) override;
  void Selected() override;
  void OnMenuEvent(u32 menu, u32 event, u32 index, u32 value) override;

  cSystemInfoPage& InfoPage() { return mInfo; }

 private:
  cSystemInfoPage mInfo;
  cRemotePage* mCurrent = nullptr;
};
