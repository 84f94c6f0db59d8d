#pragma once
// Runs the host program (and the other programs of a root) in tests: started on a private
// root with more arguments, its output read line by line, its exit status, its files and
// its ring log.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// A started program: its input held open on a pipe, its standard output on another.
struct Program {
  pid_t pid = -1;
  int input = -1;
  FILE* output = nullptr;
};

// Starts arguments[0] with arguments. Its standard error goes to the output pipe too when
// errorsToo, else it stays the test's own (where a sanitizer's report shows).
inline Program Spawn(std::vector<std::string> arguments, bool errorsToo = true) {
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

