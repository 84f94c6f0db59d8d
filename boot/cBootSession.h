#pragma once
// One remote's boot session: its link, its services, and the dispatch thread that hands
// every received system message to the session's dialogue.
#include "boot/cBootDialog.h"
#include "boot/cBootServices.h"
#include "boot/cSerialLink.h"
#include "boot/iBootSession.h"

#include <atomic>
#include <memory>

namespace boot {

class cBootSession : public iBootSession {
public:
  cBootSession(void* decisionEvent, PELLORANID link, BOOT_CONSOLE_SHARED* shared,
               BootConsoleWriter console = WriteBootConsole);
  // Stops the session (once), then the services close the boot log.
  ~cBootSession() override;

  int Start() override;
  int Stop();
  u32 Decision() const override { return mServices->Decision(); }
  bool RemoteLeft() const override { return mRemoteLeft.load() != 0; }
  void Display(const std::string& text) override { mServices->Display(text); }
  const std::string& Path(u32 index) const override { return mServices->Path(index); }
  bool FileExists(const std::string& path, bool report) override { return mServices->FileExists(path, report); }
  void SendRunApp() override;

private:
  static u32 mDispatchThread(void* session);
  void mNoteRemoteLeft();

  void* mDecisionEvent;
  void* mRecordsArrived;
  std::atomic<void*> mFirstMessage{nullptr};  // only while the session starts
  std::unique_ptr<cSerialLink> mLink;
  std::unique_ptr<cBootServices> mServices;
  std::unique_ptr<cBootDialog> mDialog;
  void* mStartEvent;
  std::atomic<u32> mRunning{0};
  std::atomic<u32> mRemoteLeft{0};
  void* mDispatch = nullptr;
};

}  // namespace boot
