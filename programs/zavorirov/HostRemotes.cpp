#include "programs/zavorirov/HostRemotes.h"

#include "platform/fennapi/iFennocStandard.h"
#include "platform/serial/SerialPortMap.h"
#include "platform/serial/cSerialPort.h"
#include "remote/bridge/cRemoteBridge.h"

#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// A relay wakes this often while its side is silent (the remote watchdog's period), to
// free the remote's device when the process that had it died without closing it.
constexpr u32 kRelayIdleMs = 3000;
constexpr u32 kRelayStallMs = 2000;
constexpr u32 kRelayChunk = 256;

// A null-modem cable made of two pseudo-terminals: the bridge opens one end's device, a
// remote the other's, and two threads carry the bytes across. Bytes that the far side does
// not take in time (nobody attached yet) are dropped, as on an open line. A remote that
// closes its end has left the line, which the cable tells at once; the bridge's end closed
// (its link stopped) is waited out.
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
      const SERIAL_RESULT read = from->Read(bytes, kRelayChunk, &got, kRelayIdleMs);
      if (read == SERIAL_RESULT::TIMEOUT) {
        if (from == &mRemoteSide && mRemoteSide.ReleaseAbandonedFarEnd()) {
          std::printf("Remote device %s: left by a remote that went away; free again\n",
                      mRemoteSide.SlavePath().c_str());
          std::fflush(stdout);
        }
        continue;
      }
      if (read == SERIAL_RESULT::HANGUP) {
        if (from == &mRemoteSide) mTellRemoteLeft();
        continue;
      }
      if (read != SERIAL_RESULT::OK) return;
      if (to->Write(bytes, got, kRelayStallMs) == SERIAL_RESULT::CANCELLED) return;
    }
  }

  void mTellRemoteLeft() {
    std::lock_guard<std::mutex> guard(mToldLock);
    if (mRemoteLeft) mRemoteLeft();
  }

  std::atomic<bool> mRunning{true};
  std::mutex mToldLock;  // held while the remote's departure is told
  std::function<void()> mRemoteLeft;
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
    if (built != 0 || started != 0) {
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
