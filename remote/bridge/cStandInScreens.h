#pragma once
// The screens a bridge runs until the panel model and the screen root are part of the
// build: the link-up notices in the notice box, the machine status text, user activity
// for the backlight, and the meters of the first DSP unit. It shows no modes or pages.
#include "remote/bridge/iRemoteScreens.h"
#include "remote/link/cFixedScreenSender.h"

#include <atomic>

class cStandInScreens final : public iRemoteScreens {
 public:
  explicit cStandInScreens(const REMOTE_SCREENS_CONTEXT& context);

  bool IsReady() const override { return mReady.load() != 0; }
  void SetReady(bool ready) override { mReady = ready ? 1 : 0; }
  void StoreFirmwareVersion(u8, u8, u8) override {}
  void ResetState() override { mReady = 0; }
  void ShowNotice(const char* text) override;
  int CreatePanelObjects() override { return 0; }
  int CreateScreens() override;
  void SelectFirstMachine() override;
  void LeaveScreens() override {}
  void DispatchRecord(const LINK_RECEIVED_RECORD& record) override;
  void DispatchSignal(const cAsyncMsg&) override {}
  void Tick() override {}
  bool RefreshesEveryTick() const override { return false; }
  int PollMeters() override;
  int ShowTimecode() override { return IsReady() ? 0 : -1; }

 private:
  void mSendColour(u8 object, u16 command, u32 colour);

  REMOTE_SCREENS_CONTEXT mContext;
  cFixedScreenSender mFixedScreen;
  std::atomic<u32> mReady{0};
};
