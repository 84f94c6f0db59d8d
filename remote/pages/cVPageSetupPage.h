#pragma once
// The V-PAGE page of Edit mode: the grid of the current machine's ten V-Page assignments,
// and the fader strips and joystick display of that V-Page while the page is shown.
#include "remote/pages/cVPageGridElement.h"
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/ui/cRemotePage.h"

class cVPage;

class cVPageSetupPage : public cRemotePage {
 public:
  cVPageSetupPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnTick() override;
  u32 OnFader(const LINK_RECEIVED_RECORD& record) override;
  void Selected() override;

  cVPageGridElement& Grid() { return mGrid; }

 private:
  void mNameSlot(u32 slot);

  cVPageGridElement mGrid;
  bool mActive = false;
};
