#pragma once
// The built program run headless on a root in tests: its standard input held open until
// Finish (the end of the input ends the program), its standard output gathered. Options
// follow "--root ROOT --headless"; unprivileged: it runs without any capability
// (DropEveryCapability), so that a test that runs as root meets the devices' permissions and
// exclusive mode as any user does.
#include "tests/unprivileged/Unprivileged.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

class cTestBenchProcess {
 public:
  explicit cTestBenchProcess(const std::string& root, const std::vector<std::string>& options = {},
                             bool unprivileged = false) {
    std::vector<std::string> words = {TESTBENCH_PATH, "--root", root, "--headless"};
    words.insert(words.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    int input[2], output[2];
    if (pipe(input) != 0 || pipe(output) != 0) return;
    mPid = fork();
    if (mPid == 0) {
      dup2(input[0], STDIN_FILENO);
      dup2(output[1], STDOUT_FILENO);
      for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
      if (unprivileged && !DropEveryCapability()) _exit(126);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(input[0]);
    close(output[1]);
    mInput = input[1];
    mOutput = output[0];
    mDrain = std::thread([this] {
      char buffer[4096];
      for (ssize_t got; (got = read(mOutput, buffer, sizeof buffer)) > 0;) mText.append(buffer, static_cast<size_t>(got));
    });
  }
  ~cTestBenchProcess() { Finish(); }

  bool Started() const { return mPid > 0; }
  // Types keys on its standard input.
  bool Type(const std::string& keys) {
    return mInput >= 0 && write(mInput, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
  }
  // Ends the input and waits for the program; its exit status (-1 when it did not exit).
  int Finish() {
    if (mInput >= 0) close(mInput);
    mInput = -1;
    if (mPid > 0) {
      int status = 0;
      waitpid(mPid, &status, 0);
      mStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      mPid = -1;
    }
    if (mDrain.joinable()) mDrain.join();
    if (mOutput >= 0) close(mOutput);
    mOutput = -1;
    return mStatus;
  }
  // Its standard output, complete after Finish.
  const std::string& Output() const { return mText; }

 private:
  pid_t mPid = -1;
  int mInput = -1;
  int mOutput = -1;
  int mStatus = -1;
  std::string mText;
  std::thread mDrain;
};
