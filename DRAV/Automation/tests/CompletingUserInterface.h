#pragma once
// A user interface on a started core that keeps the result of each state-changing
// automation command's notification 30.
#include "foundation/CorvathThread.h"
#include "uisupport/cDRAVuserInterface.h"

#include <atomic>

class cCompletingUserInterface final : public cDRAVuserInterface {
 public:
  explicit cCompletingUserInterface(iDRAVcommandInterface* core)
      : cDRAVuserInterface(core), complete(CreateCorvathEvent()) {}
  ~cCompletingUserInterface() override {
    DisconnectFromCommandProcessor();
    DeleteCorvathEvent(complete);
  }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
  void SignalAutomationComplete(u32 result) override {
    last = result;
    SetCorvathEvent(complete);
  }
  // The result in the next notification 30 (0xDEAD when none came within 20 s).
  u32 NextResult() { return WaitForCorvathEvent(complete, 20000) ? last.load() : 0xDEAD; }

  void* complete;
  std::atomic<u32> last{0};
};
