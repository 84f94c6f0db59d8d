#pragma once
// The built StartupConsole run once on a root, with remote test peers on COM1 and COM2: its
// standard output collected as it comes (the boot log's lines are written there too), its
// end and exit status waited for. A console (or the program it replaced itself with) still
// running when the run is destroyed is ended.
#include "remote/link/SystemMessages.h"
#include "tests/remote_peer/cRemotePeer.h"
#include "tests/unprivileged/Unprivileged.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class cBootConsoleRun {
 public:
  // How long a console (with the program it started) may take before it counts as hung.
  static constexpr u32 kRunMs = 60000;

  cBootConsoleRun() = default;
  cBootConsoleRun(const cBootConsoleRun&) = delete;
  cBootConsoleRun& operator=(const cBootConsoleRun&) = delete;
  ~cBootConsoleRun() {
    if (mChild > 0) {
      kill(mChild, SIGKILL);
      waitpid(mChild, nullptr, 0);
    }
    if (mOutputReader.joinable()) mOutputReader.join();
  }

  // Starts both remotes and the console on root with their lines as COM1 and COM2; the
  // console's pid (0 when it could not be started). Its standard error is collected too when
  // errorsToo, else it stays the test's own (where a sanitizer's report shows).
  pid_t Start(const std::string& root, cRemotePeer* first, cRemotePeer* second, bool errorsToo = false) {
    first->Start();
    second->Start();
    return StartOn(root, first->DevicePath(), second->DevicePath(), errorsToo);
  }

  // Starts the console on root with these devices as COM1 and COM2. unprivileged: it runs
  // without any capability (DropEveryCapability), so that a test that runs as root meets the
  // devices' permissions and exclusive mode as any user does.
  pid_t StartOn(const std::string& root, const std::string& com1, const std::string& com2, bool errorsToo = false,
                bool unprivileged = false) {
    std::vector<std::string> words = {STARTUP_CONSOLE_PATH, "--root", root, "--com1", com1, "--com2", com2};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0) return 0;
    pid_t child = fork();
    if (child == 0) {
      dup2(output[1], STDOUT_FILENO);
      if (errorsToo) dup2(output[1], STDERR_FILENO);
      if (unprivileged && !DropEveryCapability()) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (child < 0) child = 0;
    close(output[1]);
    mChild = child;
    mOutputReader = std::thread([this, fd = output[0]] { mReadOutput(fd); });
    return child;
  }

  // The console's exit status; a console (or the program it started) still running after
  // kRunMs is ended and counts as -1. Its output ends when it and what it started ended.
  int Wait() {
    if (mChild <= 0) return -1;
    bool ended;
    {
      std::unique_lock<std::mutex> lock(mOutputLock);
      ended = mOutputChanged.wait_for(lock, std::chrono::milliseconds(kRunMs), [&] { return mOutputEnded; });
    }
    if (!ended) kill(mChild, SIGKILL);
    int status = -1;
    waitpid(mChild, &status, 0);
    mChild = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Waits until the console (or what it started) has written this text, at most timeoutMs.
  bool WaitForOutput(const std::string& text, u32 timeoutMs) {
    std::unique_lock<std::mutex> lock(mOutputLock);
    mOutputChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                            [&] { return mOutput.find(text) != std::string::npos || mOutputEnded; });
    return mOutput.find(text) != std::string::npos;
  }
  std::string Output() {
    std::lock_guard<std::mutex> guard(mOutputLock);
    return mOutput;
  }

 private:
  void mReadOutput(int fd) {
    char buffer[256];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
      std::lock_guard<std::mutex> guard(mOutputLock);
      mOutput.append(buffer, static_cast<size_t>(got));
      mOutputChanged.notify_all();
    }
    close(fd);
    std::lock_guard<std::mutex> guard(mOutputLock);
    mOutputEnded = true;
    mOutputChanged.notify_all();
  }

  pid_t mChild = 0;
  std::thread mOutputReader;
  std::mutex mOutputLock;
  std::condition_variable mOutputChanged;
  std::string mOutput;
  bool mOutputEnded = false;
};

// A remote that boots as a real one does, preferring the application or the menu.
inline REMOTE_PEER_OPTIONS BootMode(u8 preference) {
  REMOTE_PEER_OPTIONS options;
  options.heartbeatMs = 3600000;
  options.bootPreference = preference;
  return options;
}

// How often the remote was shown the boot menu.
inline u32 MenusShown(const cRemotePeer& remote) {
  u32 shown = 0;
  for (const std::vector<u8>& record : remote.Records()) {
    const std::string text(record.begin(), record.end());
    if (text.find("8)  Copy internal log to Floppy") != std::string::npos) ++shown;
  }
  return shown;
}
inline bool MenuShown(const cRemotePeer& remote) { return MenusShown(remote) != 0; }
