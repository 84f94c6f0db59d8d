// One program per root: a second host, and the diagnostics console, are refused at once
// while a host runs on the root, without touching a file of it; a killed holder does not
// block the next start.
#include "programs/zavorirov/tests/HostRun.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

namespace {

// The refused program's run while the holder is stopped, so that only the refused one
// could change the root.
int RunRefused(pid_t holder, const std::string& root, std::vector<std::string> arguments, std::string* text) {
  kill(holder, SIGSTOP);
  const auto before = Files(root);
  const int status = RunToEnd(std::move(arguments), text);
  EXPECT_EQ(Changed(before, Files(root)), "") << *text;
  kill(holder, SIGCONT);
  return status;
}

TEST_F(HostRunTest, ASecondProgramOnTheRootIsRefusedAndAKilledHostBlocksNothing) {
  HostRun first = StartHost(mRoot, "1");
  ASSERT_GT(first.pid, 0);
  std::string all;
  ASSERT_NE(ReadUntil(first.output, "Running.", &all), "") << all;
  const std::string holder = "Zavorirov (process " + std::to_string(first.pid) + ")";

  std::string text;
  EXPECT_EQ(RunRefused(first.pid, mRoot, {ZAVORIROV_PATH, "--root", mRoot, "--cards", "1"}, &text), 1);
  EXPECT_NE(text.find("Zavorirov: the root " + mRoot + " is in use by " + holder), std::string::npos) << text;
  text.clear();
  EXPECT_EQ(RunRefused(first.pid, mRoot, {TESTBENCH_PATH, "--root", mRoot, "--headless"}, &text), 1);
  EXPECT_NE(text.find("TestBench: the root " + mRoot + " is in use by " + holder), std::string::npos) << text;
  EXPECT_EQ(ReadRingLog(mRoot).find("****APPLICATION_BOOT::"), ReadRingLog(mRoot).rfind("****APPLICATION_BOOT::"));

  kill(first.pid, SIGKILL);
  WaitExit(first.pid);
  std::fclose(first.output);
  HostRun next = StartHost(mRoot, "1");
  all.clear();
  EXPECT_NE(ReadUntil(next.output, "Running.", &all), "") << all;
  kill(next.pid, SIGTERM);
  EXPECT_EQ(WaitExit(next.pid), 0);
  std::fclose(next.output);
}

TEST_F(HostRunTest, AHostIsRefusedWhileTheDiagnosticsRunOnTheRoot) {
  Program bench = Spawn({TESTBENCH_PATH, "--root", mRoot, "--headless"});
  ASSERT_GT(bench.pid, 0);
  // It writes its banner only once it holds the root.
  std::string all;
  ASSERT_NE(ReadUntil(bench.output, "\rTervoxa Orvex Diagnostics", &all), "") << all;
  ASSERT_EQ(ReadFile(mRoot + "/Root.lock"), std::to_string(bench.pid) + " TestBench\n");

  std::string text;
  EXPECT_EQ(RunRefused(bench.pid, mRoot, {ZAVORIROV_PATH, "--root", mRoot, "--cards", "1"}, &text), 1);
  EXPECT_NE(text.find("Zavorirov: the root " + mRoot + " is in use by TestBench (process " +
                      std::to_string(bench.pid) + ")"),
            std::string::npos)
      << text;
  close(bench.input);
  ReadUntil(bench.output, "\x01never", &all);
  std::fclose(bench.output);
  EXPECT_EQ(WaitExit(bench.pid), 0);
}

}  // namespace
