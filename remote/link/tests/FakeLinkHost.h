#pragma once
// A bridge stand-in for link tests: records the link states it is told and the firmware
// version it is given; the panel becomes ready when the link goes up (the link-up sequence
// succeeds at once) and stops being ready when it goes down. Safe to call from the link's
// threads while a test reads it.
#include "foundation/CorvathThread.h"
#include "remote/link/iLinkHost.h"

#include <atomic>
#include <functional>
#include <vector>

class cFakeLinkHost : public iLinkHost {
public:
  cFakeLinkHost() : mLock(CreateCorvathMutex()) {}
  ~cFakeLinkHost() override { DeleteCorvathMutex(mLock); }

  void SetLinkState(u32 up) override {
    WaitForCorvathMutex(mLock, CORVATH_INFINITE);
    mStates.push_back(up);
    ReleaseCorvathMutex(mLock);
    mReady = up != 0;
    if (onChange) onChange(up);
  }
  bool IsPanelReady() const override { return mReady.load(); }
  void StoreFirmwareVersion(u8 major, u8 minor, u8 letter) override {
    WaitForCorvathMutex(mLock, CORVATH_INFINITE);
    mFirmware = {major, minor, letter};
    ReleaseCorvathMutex(mLock);
    if (onChange) onChange(2);
  }

  std::vector<u32> States() const {
    WaitForCorvathMutex(mLock, CORVATH_INFINITE);
    std::vector<u32> copy = mStates;
    ReleaseCorvathMutex(mLock);
    return copy;
  }
  std::vector<u8> Firmware() const {
    WaitForCorvathMutex(mLock, CORVATH_INFINITE);
    std::vector<u8> copy = mFirmware;
    ReleaseCorvathMutex(mLock);
    return copy;
  }

  // Called after every change (on the calling thread); set before the link starts.
  std::function<void(u32)> onChange;

private:
  void* mLock;
  std::vector<u32> mStates;
  std::vector<u8> mFirmware;
  std::atomic<bool> mReady{false};
};
