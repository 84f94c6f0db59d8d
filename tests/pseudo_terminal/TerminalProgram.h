#pragma once
// A program run on a pseudo-terminal of the test's own, as a person runs it on a terminal: in
// a session of its own with that terminal as its controlling one, standard input and output
// on it (standard error too, unless kept apart on a pipe), TERM=xterm and a window of the
// given size. What it writes to the terminal is gathered as it comes; a test waits for a text
// in it. A program still running when the run is destroyed is killed.
#include "tests/pseudo_terminal/PseudoTerminal.h"

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <functional>
#include <mutex>
#include <string>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

class cTerminalProgram {
 public:
  struct OPTIONS {
    unsigned short rows = 24;
    unsigned short columns = 80;
    bool errorsApart = false;              // standard error on a pipe of its own (Errors)
    std::vector<std::string> environment;  // besides TERM=xterm
  };

  cTerminalProgram(std::vector<std::string> arguments, const OPTIONS& options) {
    std::string slave;
    if (!OpenPseudoTerminal(&mMaster, &slave)) return;
    winsize size{};
    size.ws_row = options.rows;
    size.ws_col = options.columns;
    if (ioctl(mMaster, TIOCSWINSZ, &size) != 0) return;
    int errors[2] = {-1, -1};
    if (options.errorsApart && pipe(errors) != 0) return;
    std::vector<std::string> environment = options.environment;
    environment.push_back("TERM=xterm");
    std::vector<char*> argv, envp;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (std::string& setting : environment) envp.push_back(setting.data());
    envp.push_back(nullptr);
    mPid = fork();
    if (mPid == 0) {
      setsid();
      const int terminal = open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
      if (terminal < 0) _exit(126);
      dup2(terminal, STDIN_FILENO);
      dup2(terminal, STDOUT_FILENO);
      dup2(options.errorsApart ? errors[1] : terminal, STDERR_FILENO);
      for (int fd : {terminal, mMaster, errors[0], errors[1]}) {
        if (fd > STDERR_FILENO) close(fd);
      }
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    if (options.errorsApart) {
      close(errors[1]);
      mErrors = errors[0];
    }
    if (mPid > 0) mReader = std::thread([this] { mRead(); });
  }
  ~cTerminalProgram() {
    Stop(SIGKILL);
    if (mMaster >= 0) close(mMaster);
    if (mErrors >= 0) close(mErrors);
  }
  cTerminalProgram(const cTerminalProgram&) = delete;
  cTerminalProgram& operator=(const cTerminalProgram&) = delete;

  bool Started() const { return mPid > 0; }

  // Waits until the terminal has received text at or after position from, at most timeoutMs;
  // where it begins, or npos when it did not come (or the program's terminal was closed).
  size_t WaitFor(const std::string& text, size_t from, unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(mLock);
    mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                      [&] { return mReceived.find(text, from) != std::string::npos || mClosed; });
    return mReceived.find(text, from);
  }
  // Waits until what the terminal has received satisfies shows (given it whole at each
  // arrival), at most timeoutMs; false when it did not (or the program's terminal was
  // closed first).
  bool WaitUntil(const std::function<bool(const std::string& received)>& shows, unsigned timeoutMs) {
    std::unique_lock<std::mutex> lock(mLock);
    return mChanged.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return shows(mReceived) || mClosed; }) &&
           shows(mReceived);
  }
  // Everything the terminal received so far.
  std::string Received() {
    std::lock_guard<std::mutex> guard(mLock);
    return mReceived;
  }

  // Ends the program with the signal and waits for it: its exit status, -1 when a signal
  // ended it (or it was not running). Its terminal output is complete afterwards.
  int Stop(int signal = SIGTERM) {
    if (mPid <= 0) return -1;
    kill(mPid, signal);
    int status = 0;
    waitpid(mPid, &status, 0);
    mPid = -1;
    if (mReader.joinable()) mReader.join();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // What it wrote on standard error when kept apart, complete once it was stopped.
  std::string Errors() {
    std::string said;
    char buffer[4096];
    for (ssize_t got; mErrors >= 0 && (got = read(mErrors, buffer, sizeof buffer)) > 0;) {
      said.append(buffer, static_cast<size_t>(got));
    }
    return said;
  }

 private:
  // Reads until the last holder of the terminal's other side has closed it (EIO).
  void mRead() {
    char buffer[4096];
    for (ssize_t got; (got = read(mMaster, buffer, sizeof buffer)) > 0;) {
      std::lock_guard<std::mutex> guard(mLock);
      mReceived.append(buffer, static_cast<size_t>(got));
      mChanged.notify_all();
    }
    std::lock_guard<std::mutex> guard(mLock);
    mClosed = true;
    mChanged.notify_all();
  }

  int mMaster = -1;
  int mErrors = -1;
  pid_t mPid = -1;
  std::thread mReader;
  std::mutex mLock;
  std::condition_variable mChanged;
  std::string mReceived;
  bool mClosed = false;
};
