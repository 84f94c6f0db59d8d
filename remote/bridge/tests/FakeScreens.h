/*
 * Every logged step goes through mNote, which appends to mLog under a mutex and then sets an
 * event. WaitUntil sleeps on that event and re-tests its condition after each entry. Log hands out
 * a copy, so tests can scan it while bridge threads keep appending. Each hook runs on whichever
 * bridge thread called the step.
 */
#pragma once
// A screens double for bridge tests: it records, in order, every notification handed to it
// ("S<type>:<value>"), every record from the remote ("R") and every refresh tick ("T"), lets a test hook each step, and plays
// the ready flag like the panel model.
#include "foundation/CorvathThread.h"
#include "platform/os/Clock.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/bridge/iRemoteScreens.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class cFakeScreens final : public iRemoteScreens {
 public:
  cFakeScreens() : mLock(CreateCorvathMutex()), mChanged(CreateCorvathEvent()) {}
  ~cFakeScreens() override {
    DeleteCorvathEvent(mChanged);
    DeleteCorvathMutex(mLock);
  }

  bool IsReady() const override { return ready.load(); }
  void SetReady(bool value) override { ready = value; }
  void StoreFirmwareVersion(u8, u8, u8) override {}
  void ResetState() override { mNote("reset"); }
  void ShowNotice(const char* text) override { mNote(std::string("notice:") + text); }
  int CreatePanelObjects() override {
    mNote("panel");
    if (onCreatePanelObjects) onCreatePanelObjects();
    return 0;
  }
  int CreateScreens() override {
    mNote("screens");
    return 0;
  }
  void SelectFirstMachine() override { mNote("machine"); }
  void LeaveScreens() override { mNote("leave"); }
  void DispatchRecord(const LINK_RECEIVED_RECORD&) override { mNote("R"); }
  void DispatchSignal(const cAsyncMsg& message) override {
    u32 value = 0;
    // Messages that are not cAsyncValueMsg are logged with the value 0, so a text message shows up
    // as "S<type>:0".
    if (auto* scalar = dynamic_cast<const cAsyncValueMsg*>(&message)) value = scalar->value;
    if (auto* text = dynamic_cast<const cAsyncTextMsg*>(&message)) lastText = text->text;
    mNote("S" + std::to_string(message.Type()) + ":" + std::to_string(value));
    // The hook runs after the entry is logged, so a test that blocks inside onSignal can already
    // find that entry with Saw.
    if (onSignal) onSignal(message);
  }
  void Tick() override {
    if (recordTicks) mNote("T");
  }
  int PollMeters() override { return ready ? 0 : -1; }
  int ShowTimecode() override { return ready ? 0 : -1; }

  std::vector<std::string> Log() const {
    WaitForCorvathMutex(mLock, CORVATH_INFINITE);
    std::vector<std::string> copy = mLog;
    ReleaseCorvathMutex(mLock);
    return copy;
  }
  bool Saw(const std::string& entry) const {
    for (const std::string& line : Log())
      if (line == entry) return true;
    return false;
  }
  // Waits until condition() holds, re-checking after every entry; false after timeoutMs.
  bool WaitUntil(const std::function<bool()>& condition, u32 timeoutMs = 15000) const {
    const u32 begin = OsTickCount();
    while (!condition()) {
      // The unsigned subtraction stays correct when OsTickCount wraps around.
      const u32 spent = OsTickCount() - begin;
      if (spent >= timeoutMs) return false;
      // It sleeps only for the time that is left, so the total wait stays close to timeoutMs even
      // when many entries wake it early.
      WaitForCorvathEvent(mChanged, timeoutMs - spent);
    }
    return true;
  }

  std::atomic<bool> ready{false};
  std::atomic<bool> recordTicks{false};
  std::function<void()> onCreatePanelObjects;
  std::function<void(const cAsyncMsg&)> onSignal;
  std::string lastText;  // display thread only

 private:
  void mNote(const std::string& entry) {
    WaitForCorvathMutex(mLock, CORVATH_INFINITE);
    mLog.push_back(entry);
    ReleaseCorvathMutex(mLock);
    // The event is set after the mutex is released, so a woken WaitUntil can take the lock in Log
    // without waiting.
    SetCorvathEvent(mChanged);
  }

  void* mLock;
  void* mChanged;
  std::vector<std::string> mLog;
};
