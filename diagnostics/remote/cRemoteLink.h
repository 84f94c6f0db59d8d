#pragma once
// The remote as a console of the diagnostics: the link on COM1 or COM2 (PelloranPort),
// a dispatch thread that answers the remote's system messages (walking it from reboot to
// text display) and turns its buttons and PC keyboard into typed characters, and the
// console's remote sink (text as display-text messages). Typed characters reach the line
// editor only as message 1029 to the loop target "RemoteLink" (wParam the character,
// lParam the function-key flag). Start, Stop, SetPort and the sink run on the loop's thread.
#include "boot/ScanCodes.h"
#include "boot/cSerialLink.h"
#include "diagnostics/engine/cDiagConsole.h"
#include "diagnostics/engine/iOutputSink.h"
#include "diagnostics/remote/cRemoteLinkSender.h"
#include "platform/ui/iUiTarget.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

inline constexpr const char* DIAG_REMOTE_TARGET = "RemoteLink";
constexpr u32 DIAG_REMOTE_CHAR = 1029;
// Posted to the main frame the first time a remote answers its boot preference.
constexpr u32 DIAG_REMOTE_DETECTED = 1033;
constexpr u8 DIAG_REMOTE_KEYBOARD_BUTTON = 80;

class cRemoteLink : public iUiTarget, public iOutputSink {
 public:
  struct HOOKS {
    std::function<void(char)> typeChar;           // a typed character, on the loop's thread
    std::function<void(const char*)> report;      // the sender's give-up message
    std::function<void(const std::string&)> status;  // the status line's key data (dispatch thread)
    std::string frameTarget;                      // gets DIAG_REMOTE_DETECTED
  };
  cRemoteLink(cDiagConsole& console, s32 portIndex, HOOKS hooks);
  ~cRemoteLink() override;
  cRemoteLink(const cRemoteLink&) = delete;
  cRemoteLink& operator=(const cRemoteLink&) = delete;

  // 0, or -1 when the port does not open (then nothing runs; OpenProblem says why). Nothing
  // when started.
  s32 Start();
  // Why the last Start could not open the port ("cannot open DEVICE: REASON", "no device is
  // set for the port"); empty when it opened.
  const std::string& OpenProblem() const { return mPort.OpenProblem(); }
  // Ends the dispatch thread, the writer and the reader and closes the port.
  void Stop();
  // A stopped link only stores the index; a started one moves to the new port: 0, or -1
  // when it does not start there (then it is stopped).
  s32 SetPort(s32 index);
  s32 Port() const { return mIndex; }
  bool IsStarted() const { return mStarted; }
  u32 BadChecksums() const { return mPort.BadChecksums(); }
  bool SenderEnabled() const { return mSender.Enabled(); }

  // Text out: pieces of at most 1016 bytes as display-text messages, stopping at the first
  // that fails; nothing for an empty text.
  void Write(const std::string& text) override;

  void OnUiMessage(const UI_MESSAGE& message) override;
  void OnUiTimer(u32) override {}

 private:
  void mDispatch();
  void mHandle(const LINK_RECEIVED_RECORD& record);
  void mAnswer(u16 message);
  void mKey(u8 button, u8 scanCode);

  cDiagConsole& mConsole;
  HOOKS mHooks;
  s32 mIndex;
  void* mDispatchEvent;
  boot::cSerialLink mPort;
  cRemoteLinkSender mSender;
  std::atomic<bool> mAnnounced{false};
  std::atomic<bool> mRunning{false};
  std::thread mDispatcher;
  cScanCodeTranslator mKeyboard;  // the dispatch thread's only
  bool mStarted = false;
};
