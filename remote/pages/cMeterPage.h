#pragma once
// Control mode's METERS tab: the current machine's card input meters with their input names,
// and the screen options that choose the meter ballistics and clear the held values.
#include "remote/pages/cMeterElement.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cScreenOptionsRow.h"

class cMeterPage : public cRemotePage, public iOptionsListener {
 public:
  cMeterPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  u32 OnKey(const LINK_RECEIVED_RECORD&, u32, u32) override { return 0; }
  void OnTimer(const LINK_RECEIVED_RECORD&) override {}
  void OnSignal(const cAsyncMsg& message) override;
  void Selected() override;
  void OnOptionsEvent(u32 id, u32 event, u32 index, u32 value) override;

 private:
  cMeterElement mMeters;
  bool mActive = false;
};
