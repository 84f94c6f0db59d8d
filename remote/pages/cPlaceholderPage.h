#pragma once
// A page whose content comes with a later part of the user interface: it writes its tab
// label, selects its tab when it is shown, and does nothing else.
#include "remote/ui/cRemotePage.h"

class cPlaceholderPage : public cRemotePage {
 public:
  cPlaceholderPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex, const char* tab)
      : cRemotePage(context, pageIndex), mTab(tab) {}

  void Activate() override { SelectTab(); }
  void Deactivate() override {}
  void Create() override {}
  u32 DrawTab() override {
    SetTabLabel(mTab);
    return 0;
  }
  u32 ClearTab() override {
    SetTabLabel("");
    return 0;
  }
  u32 OnKey(const LINK_RECEIVED_RECORD&, u32, u32) override { return 0; }
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg&) override {}

  const char* Tab() const { return mTab; }

 private:
  const char* mTab;
};
