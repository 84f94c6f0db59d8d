#pragma once
// Machine mode's page: the list of every machine, from which digits, arrows, the list keys
// and the Machine key choose the current machine; the choice is applied 400 ms after the
// last step (a digit's first choice at once), when a mute key is pressed or when the page
// is left.
#include "remote/pages/cMachineList.h"
#include "remote/ui/cRemotePage.h"
#include "remote/widgets/cRemoteTimer.h"

class cMachineSelectPage : public cRemotePage {
 public:
  cMachineSelectPage(const REMOTE_UI_CONTEXT& context, u8 pageIndex);

  void Activate() override;
  void Deactivate() override;
  void Create() override;
  u32 DrawTab() override;
  u32 ClearTab() override;
  void Selected() override;
  u32 OnKey(const LINK_RECEIVED_RECORD& record, u32 handled, u32 switched) override;
  void OnTimer(const LINK_RECEIVED_RECORD& record) override;
  void OnSignal(const cAsyncMsg& message) override;
  u32 OnElementEvent(u32 element, u32 event, u32 value, u32 extra) override;

  cMachineList& List() { return mList; }

 private:
  void mApply(u32 wait);

  cMachineList mList;
  cRemoteTimer mSettleTimer;
  bool mActive = false;
};
