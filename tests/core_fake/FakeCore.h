#pragma once
// A control core that answers commands as a test tells it: complete at once with a
// result, refuse to queue, or hold the command until the test completes it.
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <vector>

#include "DRAV/interface/iDRAVcommandInterface.h"
#include "DRAV/interface/iDRAVuserInterface.h"
#include "DRAV/interface/cCommand.h"
#include "foundation/CorvathThread.h"

class FakeCore : public iDRAVcommandInterface {
 public:
  enum class Mode { Complete, Refuse, Hold };

  struct Queued {
    cCommand* command;
    void* event;
    u32 tag;
  };

  Mode mode = Mode::Complete;
  ERRVAL result = 0;
  // Runs on every queued command before it is completed (a query fills its answers here).
  std::function<void(cCommand*)> onQueue;
  iDRAVsystemDatabase* database = nullptr;
  // Runs when a user interface leaves the core, before it is detached.
  std::function<void()> onDetachUI;

  ERRVAL Startup() override { return 0; }
  void DeleteDRAV() override {
    std::vector<iDRAVuserInterface*> attached;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      attached.swap(mAttached);
    }
    for (iDRAVuserInterface* ui : attached) ui->DetachFromDRAV();
    deleted = true;
  }
  void StdoutServer(const char*) override {}
  ERRVAL GetRunnableStatus() override { return 0; }
  ERRVAL AddReverbCard(iFennocStandard*) override { return 0; }
  bool DetachUI(iDRAVuserInterface* ui) override {
    if (onDetachUI) onDetachUI();
    std::lock_guard<std::mutex> lock(mMutex);
    std::erase(mAttached, ui);
    ui->SetSystemDatabase(nullptr);
    return true;
  }
  bool AttachUI(iDRAVuserInterface* ui) override {
    std::lock_guard<std::mutex> lock(mMutex);
    mAttached.push_back(ui);
    ui->SetSystemDatabase(database);
    return true;
  }
  bool QueueCommand(cCommand* command, void* event, u32 tag) override {
    if (mode == Mode::Refuse) return false;
    command->completionEvent = event;
    command->originatorTag = tag;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      queuedCodes.push_back(command->code);
    }
    if (onQueue) onQueue(command);
    if (mode == Mode::Complete) {
      Complete(command, result);
    } else {
      std::lock_guard<std::mutex> lock(mMutex);
      mHeld.push_back(command);
    }
    return true;
  }
  void BroadcastText(const char* text) override { lastBroadcast = text; }
  u32 CreateTag() override { return mNextTag++; }
  iFennocStandard* GetFennoc() override { return nullptr; }
  ERRVAL RestorePowerupState() override { return 0; }
  bool FetchTimecode(TIMECODE_STATUS* time, TIMECODE_RATE* rate) override {
    if (time) *time = 0x01020304;
    if (rate) *rate = TIMECODE_RATE_25;
    return true;
  }
  const char* GetCommandString(COMMAND) override { return "TEST_COMMAND"; }

  // Completes the oldest held command with the given result, as the core's executor does.
  bool CompleteHeld(ERRVAL heldResult) {
    cCommand* command;
    {
      std::lock_guard<std::mutex> lock(mMutex);
      if (mHeld.empty()) return false;
      command = mHeld.front();
      mHeld.pop_front();
    }
    Complete(command, heldResult);
    return true;
  }
  static void Complete(cCommand* command, ERRVAL commandResult) {
    command->result = commandResult;
    SetCorvathEvent(command->completionEvent);
  }
  size_t HeldCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mHeld.size();
  }
  size_t AttachedCount() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mAttached.size();
  }

  std::vector<COMMAND> queuedCodes;
  std::string lastBroadcast;
  bool deleted = false;

 private:
  std::mutex mMutex;
  std::vector<iDRAVuserInterface*> mAttached;
  std::deque<cCommand*> mHeld;
  u32 mNextTag = 2;
};
