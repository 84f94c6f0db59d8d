#pragma once
// Runs the host program in tests: started on a private root with more arguments, its
// output read line by line, its exit status and its ring log.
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

struct HostRun {
  pid_t pid = -1;
  FILE* output = nullptr;
};

// Without a card count the host takes it from the settings.
inline HostRun StartHost(const std::string& root, const char* cards, std::vector<std::string> more = {}) {
  std::vector<std::string> arguments = {ZAVORIROV_PATH, "--root", root};
  if (cards != nullptr) arguments.insert(arguments.end(), {"--cards", cards});
  arguments.insert(arguments.end(), more.begin(), more.end());
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeEnds[1], STDOUT_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    execv(ZAVORIROV_PATH, argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  return {pid, fdopen(pipeEnds[0], "r")};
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

inline std::string ReadRingLog(const std::string& root) {
  std::ifstream log(root + "/C/Corvath.log", std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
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

