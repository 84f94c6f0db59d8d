#pragma once
// Runs the host program (and the other programs of a root) in tests: started on a private
// root with more arguments, its output read line by line, its exit status, its files and
// its ring log.
#include "tests/unprivileged/Unprivileged.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A started program: its input held open on a pipe, its standard output on another.
struct Program {
  pid_t pid = -1;
  int input = -1;
  FILE* output = nullptr;
};

// Starts arguments[0] with arguments. Its standard error goes to the output pipe too when
// errorsToo, else it stays the test's own (where a sanitizer's report shows). unprivileged:
// it runs without any capability (DropEveryCapability), so that a test that runs as root
// meets file permissions as any user does.
inline Program Spawn(std::vector<std::string> arguments, bool errorsToo = true, bool unprivileged = false) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int input[2], output[2];
  if (pipe(input) != 0) return {};
  if (pipe(output) != 0) {
    close(input[0]);
    close(input[1]);
    return {};
  }
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    if (errorsToo) dup2(output[1], STDERR_FILENO);
    for (int fd : {input[0], input[1], output[0], output[1]}) close(fd);
    if (unprivileged && !DropEveryCapability()) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  return {pid, input[1], fdopen(output[0], "r")};
}

struct HostRun {
  pid_t pid = -1;
  FILE* output = nullptr;
};

// Without a card count the host takes it from the settings. The host reads no input.
inline HostRun StartHost(const std::string& root, const char* cards, std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {ZAVORIROV_PATH, "--root", root};
  if (cards != nullptr) arguments.insert(arguments.end(), {"--cards", cards});
  arguments.insert(arguments.end(), more.begin(), more.end());
  const Program host = Spawn(std::move(arguments), false);
  if (host.input >= 0) close(host.input);
  return {host.pid, host.output};
}

// Reads the host's output until a line starts with prefix (or the output ends).
inline std::string ReadUntil(FILE* output, const std::string& prefix, std::string* all) {
  char line[512];
  while (std::fgets(line, sizeof line, output) != nullptr) {
    *all += line;
    if (std::string(line).rfind(prefix, 0) == 0) return line;
  }
  return "";
}

inline int WaitExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file whole ("" when missing).
inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string ReadRingLog(const std::string& root) {
  std::string text = ReadFile(root + "/C/Corvath.log");
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

// Runs a program that should end by itself: its exit status and everything it wrote. One
// that does not end is killed after a minute (status -1). withoutInput: its input ends at
// once (a headless console then ends after its start).
inline int RunToEnd(std::vector<std::string> arguments, std::string* text, bool unprivileged = false,
                    bool withoutInput = false) {
  Program program = Spawn(std::move(arguments), true, unprivileged);
  if (withoutInput) {
    close(program.input);
    program.input = -1;
  }
  std::mutex lock;
  std::condition_variable ended;
  bool done = false;
  std::thread watchdog([&] {
    std::unique_lock<std::mutex> guard(lock);
    if (!ended.wait_for(guard, std::chrono::seconds(60), [&] { return done; })) kill(program.pid, SIGKILL);
  });
  ReadUntil(program.output, "\x01never", text);
  const int status = WaitExit(program.pid);
  {
    std::lock_guard<std::mutex> guard(lock);
    done = true;
  }
  ended.notify_one();
  watchdog.join();
  if (program.input >= 0) close(program.input);
  std::fclose(program.output);
  return status;
}

// Starts the host on the root (no card count: the settings give it), waits until it runs and
// stops it with SIGTERM; true when it ran and then ended with status 0. *all receives all it
// wrote (its errors too when errorsToo).
inline bool RunsAndStops(const std::string& root, std::string* all, bool errorsToo = false) {
  Program host = Spawn({ZAVORIROV_PATH, "--root", root}, errorsToo);
  if (host.pid <= 0) return false;
  close(host.input);
  const bool running = ReadUntil(host.output, "Running.", all) != "";
  kill(host.pid, SIGTERM);
  ReadUntil(host.output, "\x01never", all);
  const int status = WaitExit(host.pid);
  std::fclose(host.output);
  return running && status == 0;
}

// Every file below the root with its bytes.
inline std::map<std::string, std::string> Files(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files[entry.path().string()] = ReadFile(entry.path().string());
  }
  return files;
}

// The names of the files that differ between two readings.
inline std::string Changed(const std::map<std::string, std::string>& before,
                           const std::map<std::string, std::string>& after) {
  std::string names;
  for (const auto& [name, bytes] : after) {
    const auto old = before.find(name);
    if (old == before.end() || old->second != bytes) names += name + " ";
  }
  for (const auto& [name, bytes] : before) {
    if (after.count(name) == 0) names += name + " ";
  }
  return names;
}

class HostRunTest : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/orvex-host-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(mRoot); }
  std::string mRoot;
};

