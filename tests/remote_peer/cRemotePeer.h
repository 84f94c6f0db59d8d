#pragma once
// A stand-in remote for tests: it holds the far end of a pseudo-terminal pair (or attaches
// to a device that already exists, such as the one a running host prints), speaks the
// link frame, plays the remote's side of the system-message handshake as the protocol's
// tables give it and nothing more, keeps a model of the screen the mainframe builds, runs
// the remote timers (or lets the test fire each expiry) and sends keys, faders, joystick and
// keyboard records.
#include "foundation/CorvathThread.h"
#include "platform/serial/cSerialPort.h"
#include "tests/remote_peer/PeerFrameCodec.h"
#include "tests/remote_peer/cRemoteScreenModel.h"

#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct REMOTE_PEER_OPTIONS {
  u8 firmware[4] = {2, 0, 'A', 1};  // major, minor, letter, build
  u32 heartbeatMs = 1000;          // "application running" while the application runs
  bool manualTimers = false;       // the test fires each timer expiry itself
  u8 rebootAnswer = 10;            // answer to a restart request: application rebooted
  u8 bootPreference = 0;           // boot firmware: answer to the boot-preference request
                                   // (3 application, 4 menu); 0 answers nothing
  bool applicationRunning = true;  // false: the boot firmware runs, no heartbeat
  bool answers = true;             // false: records what arrives, answers nothing (the
                                   // test sends each message itself)
};

// A remote whose boot firmware runs: no heartbeat, a restart request answered with
// "rebooted", the boot preference answered with preference (3 application, 4 menu).
inline REMOTE_PEER_OPTIONS BootFirmwarePeerOptions(u8 preference) {
  REMOTE_PEER_OPTIONS options;
  options.applicationRunning = false;
  options.rebootAnswer = 6;
  options.bootPreference = preference;
  return options;
}

class cRemotePeer {
public:
  explicit cRemotePeer(const REMOTE_PEER_OPTIONS& options = {});
  // Attaches to an existing device instead of making a pair of its own.
  cRemotePeer(const std::string& devicePath, const REMOTE_PEER_OPTIONS& options);
  ~cRemotePeer();
  cRemotePeer(const cRemotePeer&) = delete;
  cRemotePeer& operator=(const cRemotePeer&) = delete;

  // The device the mainframe opens (or the one attached to); empty when the
  // pseudo-terminal could not be made or the device could not be opened.
  const std::string& DevicePath() const { return mDevicePath; }
  // Why the device attached to could not be opened, as the serial layer tells it.
  const std::string& OpenProblem() const { return mPort.OpenProblem(); }

  // Starts the reader and the clock (heartbeat and remote timers); false when it cannot.
  bool Start();
  void Stop();

  // A silent remote sends nothing (no heartbeat, no answers) and ignores what it receives.
  void SetSilent(bool silent);
  void SetFirmwareVersion(u8 major, u8 minor, u8 letter, u8 build);

  // Records from the remote.
  bool SendKey(u8 key, u8 state);
  bool SendFader(u8 fader, u8 position);
  bool SendJoystick(u8 x, u8 y);
  bool SendTimerExpired(u8 id);
  bool SendKeyboardKey(u8 virtualKey, u8 state);
  bool SendSystemMessage(u8 id, const std::vector<u8>& data = {});
  // Any payload in a good frame, or any bytes as they stand (damaged frames).
  bool SendRecord(const std::vector<u8>& payload);
  bool SendRawBytes(const std::vector<u8>& bytes);

  // Manual timers: sends the expiry of a running timer and ends it; false when the timer
  // does not run.
  bool FireTimer(u8 id);

  // What arrived from the mainframe, in order (every record, system messages included).
  std::vector<std::vector<u8>> Records() const;
  size_t RecordCount() const;
  u32 SystemMessageCount(u16 id) const;
  u32 BadFrames() const;
  u32 BareFlowBytes() const;
  // True once the device the peer attached to hung up (its maker closed it); the peer then
  // receives nothing more. On a pair of the peer's own the far side may come and go.
  bool LineClosed() const { return mLineClosed.load() != 0; }
  // Runs fn on the screen model under the peer's lock.
  void InspectScreen(const std::function<void(const cRemoteScreenModel&)>& fn) const;
  bool HasObject(u8 id) const;
  bool IsTimerRunning(u8 id) const;

  // Waits until condition() holds (evaluated after every change), at most timeoutMs.
  bool WaitUntil(const std::function<bool()>& condition, u32 timeoutMs) const;

private:
  static void mReaderThread(void* peer);
  static void mClockThread(void* peer);
  bool mLaunch(cCorvathThreadBlock* block, void (*body)(void*), const char* name);
  void mReceive(const std::vector<u8>& record);
  void mAnswerSystemMessage(u16 id);
  void mRunClock();
  void mChanged() const;
  bool mWrite(const std::vector<u8>& bytes);

  REMOTE_PEER_OPTIONS mOptions;
  bool mOwnPair = false;  // the peer made the pseudo-terminal pair it holds
  cSerialPort mPort;
  std::string mDevicePath;
  std::atomic<u32> mRunning{0};
  std::atomic<u32> mLineClosed{0};
  std::atomic<u32> mSilent{0};
  void* mLock = CreateCorvathMutex();       // guards everything below
  void* mWriteLock = CreateCorvathMutex();  // one frame at a time on the line
  void* mChangeEvent = CreateCorvathEvent();
  void* mClockEvent = CreateCorvathEvent();
  cCorvathThreadBlock mReader;
  cCorvathThreadBlock mClock;
  cPeerFrameDecoder mDecoder;
  cRemoteScreenModel mScreen;
  std::vector<std::vector<u8>> mRecords;
  std::map<u16, u32> mSystemMessages;
};
