#pragma once
// A user interface for tests of the core's notifications: it writes one line per
// notification, text and core detach it receives, in arrival order, and lets the test wait
// for a number of lines.
#include "uisupport/cDRAVuserInterface.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

class cRecordingUserInterface final : public cDRAVuserInterface {
 public:
  explicit cRecordingUserInterface(iDRAVcommandInterface* core) : cDRAVuserInterface(core) {
    Startup();
  }
  ~cRecordingUserInterface() override { DisconnectFromCommandProcessor(); }

  // Runs on the core's thread in DetachFromDRAV before the base forgets the core.
  std::function<void()> onDetach;

  std::vector<std::string> Lines() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
  }
  // False when fewer than count lines arrive within 10 s.
  bool WaitForLines(size_t count) {
    std::unique_lock<std::mutex> lock(mMutex);
    return mArrived.wait_for(lock, std::chrono::seconds(10),
                             [&] { return mLines.size() >= count; });
  }
  std::string faultText;

  ERRVAL Stdout(const char* text) override {
    Add("stdout " + std::string(text));
    return 0;
  }
  int LocalPrintf(const char*, ...) override { return 0; }
  // The base's detach comes last: a thread disconnecting this object may free it then.
  void DetachFromDRAV() override {
    if (onDetach) onDetach();
    Add("detached");
    cDRAVuserInterface::DetachFromDRAV();
  }
  void SignalTextMessage(const char* text) override { Add("text " + std::string(text)); }
  void SignalSystemMute(u8 mute) override { Add("system mute " + std::to_string(mute)); }
  void SignalBankChange(u32 bank) override { Add("bank " + std::to_string(bank)); }
  void SignalRestore(u8 started) override { Add("restore " + std::to_string(started)); }
  void SignalFloppyFormat(u32 state, bool) override { Add("format " + std::to_string(state)); }
  void SignalFloppyFlush(u32 state, bool) override { Add("flush " + std::to_string(state)); }
  void SignalFloppyLoad(u32 state, bool) override { Add("load " + std::to_string(state)); }
  void SignalFloppyBankProgress(u32 bank, bool) override { Add("floppy bank " + std::to_string(bank)); }
  // What the database holds when the notification arrives.
  void SignalJitter(u8 jitter) override {
    Add("jitter " + std::to_string(jitter) + " db " + std::to_string(CurrentJitterStatus()));
  }
  void SignalSampleRate(SAMPLE_RATE rate) override {
    Add("rate " + std::to_string(rate) + " db " + std::to_string(CurrentSampleRate()));
  }
  void SignalDSPfault(DSP_UNIT_ID unit, u32 z80, u32 chip, ERRVAL code, const char* text) override {
    {
      std::lock_guard<std::mutex> lock(mMutex);
      faultText = text;
    }
    Add("fault " + std::to_string(unit) + " " + std::to_string(z80) + " " + std::to_string(chip) +
        " " + std::to_string(code));
  }

 private:
  void Add(std::string line) {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.push_back(std::move(line));
    mArrived.notify_all();
  }

  std::mutex mMutex;
  std::condition_variable mArrived;
  std::vector<std::string> mLines;
};
