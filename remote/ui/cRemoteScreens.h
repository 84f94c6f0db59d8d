#pragma once
// The remote's screens as the bridge drives them: the panel model and the screen root behind
// one interface. One UI lock serialises the command thread (records) and the display thread
// (notifications, tick, link-up and link-down steps); the meter thread takes none of it (it
// reads the current machine atomically, the meter hold under its own mutex and the status
// line under the line's lock), and neither do the ready flag and the firmware version.
#include "remote/bridge/iRemoteScreens.h"
#include "remote/ui/cScreenRoot.h"

#include <mutex>

class cRemoteScreens final : public iRemoteScreens, private iPanelPoster {
 public:
  explicit cRemoteScreens(const REMOTE_SCREENS_CONTEXT& context);
  ~cRemoteScreens() override;

  bool IsReady() const override { return mPanel.IsReady(); }
  void SetReady(bool ready) override { mPanel.SetReady(ready); }
  void StoreFirmwareVersion(u8 major, u8 minor, u8 letter) override;
  void ResetState() override;
  void ShowNotice(const char* text) override;
  int CreatePanelObjects() override;
  int CreateScreens() override;
  void SelectFirstMachine() override;
  void LeaveScreens() override;
  void DispatchRecord(const LINK_RECEIVED_RECORD& record) override;
  void DispatchSignal(const cAsyncMsg& message) override;
  void Tick() override;
  int PollMeters() override { return mRoot.PollMeters(); }
  int ShowTimecode() override { return mRoot.ShowTimecode(); }

  cPanelModel& Panel() { return mPanel; }
  cScreenRoot& Root() { return mRoot; }

 private:
  // A machine selection that waits for the display thread is posted once the record's
  // handling has released the UI lock, which the display thread needs to handle it.
  ERRVAL PostMachineChange(u32 machine, u32 wait) override;
  ERRVAL PostStoreModeChange(u32 on) override;
  ERRVAL PostAutomationStoreModeChange(u32 on) override;
  ERRVAL PostFloppyNotice(ASYNC_MSG_TYPE type, u32 value) override;

  cRemoteBridge* mBridge;
  std::recursive_mutex mLock;
  cNoRegisterStore mRegisters;
  cPanelModel mPanel;
  cScreenRoot mRoot;
  bool mInRecord = false;
  s32 mDeferredMachine = -1;
};
