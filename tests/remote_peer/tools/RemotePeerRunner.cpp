// Runs the remote test peer on existing devices (the ones a running host prints), one peer
// per device, until SIGINT or SIGTERM. Prints "linked <device>" once a remote has received
// meters, so a script knows the link is up.
#include "remote/link/FixedScreenCommands.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
constexpr u32 kLinkUpMs = 60000;

bool HasMeters(const cRemotePeer& peer) {
  bool found = false;
  peer.InspectScreen([&](const cRemoteScreenModel& screen) {
    found = screen.LastCommand(0, FIXED_SCREEN_METERS).has_value();
  });
  return found;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s DEVICE...\n", argv[0]);
    return 2;
  }
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  std::vector<std::unique_ptr<cRemotePeer>> peers;
  for (int i = 1; i < argc; ++i) {
    auto peer = std::make_unique<cRemotePeer>(argv[i], REMOTE_PEER_OPTIONS{});
    if (peer->DevicePath().empty() || !peer->Start()) {
      std::fprintf(stderr, "cannot attach at %s\n", argv[i]);
      return 1;
    }
    peers.push_back(std::move(peer));
  }
  for (auto& peer : peers) {
    const bool linked = peer->WaitUntil([&] { return HasMeters(*peer); }, kLinkUpMs);
    std::printf("%s %s\n", linked ? "linked" : "not-linked", peer->DevicePath().c_str());
    std::fflush(stdout);
  }
  int signal = 0;
  sigwait(&stop, &signal);
  for (auto& peer : peers) peer->Stop();
  return 0;
}
