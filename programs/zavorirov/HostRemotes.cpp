#include "programs/zavorirov/HostRemotes.h"

#include "platform/fennapi/iFennocStandard.h"
#include "platform/os/Handles.h"
#include "platform/serial/SerialPortMap.h"
#include "platform/serial/cSerialPort.h"
#include "remote/bridge/cRemoteBridge.h"
#include "remote/link/PelloranId.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr u32 kRelayStallMs = 2000;
constexpr u32 kRelayChunk = 256;

// A null-modem cable made of two pseudo-terminals: the bridge opens one end's device, a
// remote the other's, and two threads carry the bytes across. Bytes that the far side does
// not take in time are dropped, as on an open line. A remote that closes its end has left
// the line, which the cable tells at once; the bridge's end closed (its link stopped) is
// waited out. What the bridge sends is carried to the remote only once the remote has spoken
// since it came: records of an old link that a departed remote left unread, or that were on
// their way when it left, never reach the next remote.
class cPseudoTerminalCable {
 public:
  // Called on the cable's thread each time the remote closes its end; set it before the
  // bridge starts and clear it before the bridge goes.
  void TellRemoteLeft(std::function<void()> told) {
    std::lock_guard<std::mutex> guard(mToldLock);
    mRemoteLeft = std::move(told);
  }
  bool Open() {
    if (!mBridgeSide.OpenPseudoTerminal() || !mRemoteSide.OpenPseudoTerminal()) return false;
    mToRemote = std::thread([this] { mCarry(&mBridgeSide, &mRemoteSide); });
    mToBridge = std::thread([this] { mCarry(&mRemoteSide, &mBridgeSide); });
    return true;
  }
  ~cPseudoTerminalCable() {
    mRunning = false;
    mBridgeSide.Cancel();
    mRemoteSide.Cancel();
    if (mToRemote.joinable()) mToRemote.join();
    if (mToBridge.joinable()) mToBridge.join();
  }
  const std::string& BridgeDevice() const { return mBridgeSide.SlavePath(); }
  const std::string& RemoteDevice() const { return mRemoteSide.SlavePath(); }

 private:
  // What arrived is carried on in one write: a frame costs one wake-up and three calls
  // rather than four calls a byte.
  void mCarry(cSerialPort* from, cSerialPort* to) {
    while (mRunning.load()) {
      u8 bytes[kRelayChunk];
      u32 got = 0;
      const SERIAL_RESULT read = from->Read(bytes, kRelayChunk, &got, OS_INFINITE);
      if (read == SERIAL_RESULT::TIMEOUT) continue;
      if (read == SERIAL_RESULT::HANGUP) {
        if (from == &mRemoteSide) mRemoteGone();
        continue;
      }
      if (read != SERIAL_RESULT::OK) return;
      if (from == &mRemoteSide) mRemoteSpoke = true;
      if (mPass(to, bytes, got) == SERIAL_RESULT::CANCELLED) return;
    }
  }

  SERIAL_RESULT mPass(cSerialPort* to, const u8* bytes, u32 count) {
    if (to != &mRemoteSide) return to->Write(bytes, count, kRelayStallMs);
    std::lock_guard<std::mutex> guard(mGateLock);
    if (!mRemoteSpoke.load()) return SERIAL_RESULT::OK;  // nobody to hear it yet
    return to->Write(bytes, count, kRelayStallMs);
  }

  // The remote left: what was on its way to it is dropped, and nothing more goes out until
  // the next remote speaks. Then the bridge is told.
  void mRemoteGone() {
    {
      std::lock_guard<std::mutex> guard(mGateLock);
      mRemoteSpoke = false;
      mRemoteSide.DropUnreadOutput();
    }
    std::lock_guard<std::mutex> guard(mToldLock);
    if (mRemoteLeft) mRemoteLeft();
  }

  std::atomic<bool> mRunning{true};
  std::mutex mToldLock;  // held while the remote's departure is told
  std::function<void()> mRemoteLeft;
  std::mutex mGateLock;                  // held while bytes go out to the remote
  std::atomic<bool> mRemoteSpoke{false};  // the remote spoke since it came (set by the reader of its side)
  cSerialPort mBridgeSide;
  cSerialPort mRemoteSide;
  std::thread mToRemote;
  std::thread mToBridge;
};

struct HOST_REMOTE {
  PELLORANID link;
  std::unique_ptr<cPseudoTerminalCable> cable;  // null when the port has a device
  std::unique_ptr<cRemoteBridge> bridge;
};

_fennconfig_ gCardConfiguration{};
std::vector<HOST_REMOTE> gRemotes;

}  // namespace

void StartHostRemotes(iDRAVcommandInterface* core, iFennocStandard* cards, ERRVAL startupStatus) {
  const int hardwareOk = cards != nullptr && cards->GetConfiguration(&gCardConfiguration) == 0;
  for (PELLORANID link : {PELLORAN_COM1, PELLORAN_COM2}) {
    const char* port = PelloranPortName(link);
    HOST_REMOTE remote{link, nullptr, nullptr};
    std::string device = FindSerialPortDevice(port);
    if (device.empty()) {
      remote.cable = std::make_unique<cPseudoTerminalCable>();
      if (!remote.cable->Open()) {
        std::printf("Remote %u (%s): no pseudo-terminal could be made\n", link + 1, port);
        continue;
      }
      SetSerialPortDevice(port, remote.cable->BridgeDevice().c_str());
      device = remote.cable->RemoteDevice();
    }
    ERRVAL built = 0;
    remote.bridge = std::make_unique<cRemoteBridge>(link, core, &gCardConfiguration, startupStatus,
                                                    &built, hardwareOk);
    if (remote.cable) {
      cRemoteBridge* bridge = remote.bridge.get();
      remote.cable->TellRemoteLeft([bridge, link, port, device] {
        std::printf("Remote %u (%s): the remote left %s\n", link + 1, port, device.c_str());
        std::fflush(stdout);
        bridge->LineDropped();
      });
    }
    remote.bridge->ConnectToDRAV();
    const ERRVAL started = remote.bridge->Start();
    if (started != 0 && !remote.bridge->LinkOpenProblem().empty()) {
      std::printf("%s\n", RemoteLinkLine(link, remote.bridge->LinkOpenProblem()).c_str());
    } else if (built != 0 || started != 0) {
      std::printf("Remote %u (%s): the bridge did not start (%d, %d)\n", link + 1, port, built,
                  started);
    } else {
      std::printf("Remote %u (%s): attach the remote at %s\n", link + 1, port, device.c_str());
    }
    gRemotes.push_back(std::move(remote));
  }
  std::fflush(stdout);
}

// Bridges go first: each stops its link before its cable goes.
void StopHostRemotes() {
  for (HOST_REMOTE& remote : gRemotes) {
    if (remote.cable) remote.cable->TellRemoteLeft(nullptr);
    remote.bridge.reset();
    if (remote.cable) SetSerialPortDevice(PelloranPortName(remote.link), "");
  }
  gRemotes.clear();
}
