// Runs the remote test peer on existing devices (the ones a running host prints), one peer
// per device, until SIGINT or SIGTERM. Prints "linked <device>" once a remote has received
// meters, so a script knows the link is up.
#include "platform/os/ProgramOptions.h"
#include "remote/link/FixedScreenCommands.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {
// How long each peer may wait for meters before it is reported not-linked.
constexpr u32 kLinkUpMs = 60000;

PROGRAM_HELP PeerRunnerHelp() {
  return {"RemotePeerRunner",
          "RemotePeerRunner, the remote test peer: a remote's side of the serial link.\n",
          "Usage: RemotePeerRunner DEVICE...\n",
          "It attaches one peer to each DEVICE (a remote's device that a running host\n"
          "prints), prints \"linked DEVICE\" once the mainframe sends that remote meters\n"
          "(\"not-linked DEVICE\" when none came within 60 s), and holds the links until\n"
          "SIGINT or SIGTERM.\n",
          HELP_OPTION_HELP};
}

// True once the fixed screen (object 0) holds any meters command; found is read only after
// InspectScreen has run the callback.
bool HasMeters(const cRemotePeer& peer) {
  bool found = false;
  peer.InspectScreen([&](const cRemoteScreenModel& screen) {
    found = screen.LastCommand(0, FIXED_SCREEN_METERS).has_value();
  });
  return found;
}
}  // namespace

int main(int argc, char** argv) {
  PROGRAM_COMMAND_LINE commandLine;
  std::string error;
  // Every plain argument, up to argc of them, is taken as a device; none at all becomes a refusal
  // below.
  PROGRAM_LINE answer = ReadCommandLine(argc, argv, {}, static_cast<size_t>(argc), &commandLine, &error);
  if (answer == PROGRAM_LINE::RUN && commandLine.plain.empty()) {
    answer = PROGRAM_LINE::REFUSED;
    error = "no DEVICE given";
  }
  if (answer != PROGRAM_LINE::RUN) return AnswerCommandLine(answer, PeerRunnerHelp(), error);
  // SIGINT and SIGTERM are blocked before any peer starts, so threads started after this inherit
  // the mask and sigwait receives the signal instead of its default action ending the process.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  std::vector<std::unique_ptr<cRemotePeer>> peers;
  for (const std::string& device : commandLine.plain) {
    auto peer = std::make_unique<cRemotePeer>(device, REMOTE_PEER_OPTIONS{});
    const bool opened = !peer->DevicePath().empty();
    // A device that cannot be opened or whose threads do not start ends the program with status 1.
    if (!opened || !peer->Start()) {
      const std::string why = opened ? "its threads did not start" : peer->OpenProblem();
      std::fprintf(stderr, "RemotePeerRunner: cannot attach at %s: %s\n", device.c_str(), why.c_str());
      return 1;
    }
    peers.push_back(std::move(peer));
  }
  for (auto& peer : peers) {
    // Peers are waited on in order, so a slow link delays the report of the next, each for up to
    // 60 s.
    const bool linked = peer->WaitUntil([&] { return HasMeters(*peer); }, kLinkUpMs);
    std::printf("%s %s\n", linked ? "linked" : "not-linked", peer->DevicePath().c_str());
    std::fflush(stdout);
  }
  int signal = 0;
  sigwait(&stop, &signal);
  // Every peer is stopped before the vector destroys it.
  for (auto& peer : peers) peer->Stop();
  return 0;
}
