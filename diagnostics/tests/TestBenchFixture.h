#pragma once
// A started console frame on a temporary root, driven headless with a test tick.
#include "diagnostics/app/cReverbCardAccess.h"
#include "diagnostics/app/cTestBenchFrame.h"
#include "diagnostics/engine/DiagVersion.h"
#include "diagnostics/tests/TestBenchRoot.h"
#include "platform/os/Clock.h"
#include "platform/os/MachineSettings.h"
#include "platform/ui/cUiHeadlessDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace testbench_fixture {

// The banner with the card object's listing of the default backplane.
inline const char kBanner[] =
    "\rTervoxa Orvex Diagnostics\r\nVersion 1.12 Aug  6 2002 12:57:33\r\n\r\nIO Card Info:\r\n"
    "   Card 0: Clock Version 2\r\n   Card 1: AES Version 3\r\n   Card 2: Analog In Version 1\r\n"
    "   Card 3: Analog Out Version 1\r\n   Card 4: unknown\r\n\r\nPress 0 for a list of tests.\r\n>";

class cDriverView : public iOutputSink {
 public:
  explicit cDriverView(cUiHeadlessDriver& driver) : mDriver(driver) {}
  void Write(const std::string& text) override { mDriver.Write(text); }

 private:
  cUiHeadlessDriver& mDriver;
};

inline u32 gTick = 0;
inline u32 TestTick() { return gTick; }

class TestBenchStartTest : public ::testing::Test {
 protected:
  TestBenchStartTest() {
    SetDiagBuildStamp("Aug  6 2002", "12:57:33");
    OsSetTickSource(TestTick);
  }
  ~TestBenchStartTest() override {
    SetDiagBuildStamp("", "");
    OsSetTickSource(nullptr);
  }
  // Starts the frame and lets its start-up timer run out.
  std::unique_ptr<cTestBenchFrame> Start(const std::string& script = "") {
    u32 cards = 0;
    std::string problem;
    EXPECT_TRUE(OsReadSimulatedCards(&cards, &problem)) << problem;
    auto frame = std::make_unique<cTestBenchFrame>(loop, view, std::make_unique<cReverbCardAccess>(cards), script);
    loop.PumpMessages();
    gTick += DIAG_STARTUP_PERIOD_MS;
    loop.PumpMessages();
    return frame;
  }

  TestBenchRoot root;
  cUiLoop loop;
  cUiHeadlessDriver driver{loop, DIAG_VIEW_TARGET, DIAG_VIEW_CHAR};
  cDriverView view{driver};
};

// Runs the program headless on the root with the given input; returns its output.
inline std::string RunProgram(const std::string& rootPath, const std::string& input) {
  const std::string inputFile = rootPath + "/input.txt";
  std::ofstream(inputFile, std::ios::binary) << input;
  const std::string command = std::string(TESTBENCH_PATH) + " --root " + rootPath + " --headless < " + inputFile;
  FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  std::array<char, 4096> buffer{};
  for (std::size_t got; (got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) output.append(buffer.data(), got);
  EXPECT_EQ(pclose(pipe), 0);
  return output;
}

}  // namespace testbench_fixture
