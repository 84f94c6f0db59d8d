#include "diagnostics/app/cReverbCardAccess.h"
#include "diagnostics/app/cTestBenchFrame.h"
#include "diagnostics/engine/DiagVersion.h"
#include "diagnostics/tests/TestBenchRoot.h"
#include "platform/os/Clock.h"
#include "platform/ui/cUiHeadlessDriver.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

namespace {

// The banner with the card object's listing of the default backplane.
const char kBanner[] =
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

u32 gTick = 0;
u32 TestTick() { return gTick; }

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
    auto frame = std::make_unique<cTestBenchFrame>(loop, view, std::make_unique<cReverbCardAccess>(), script);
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

TEST_F(TestBenchStartTest, TheBannerComesAtTheFirstTickAndTheStartScriptRunsAfterIt) {
  root.Write("F/Orvex/Diags/start.txt", "ECHO started\n");
  auto frame = Start("F:\\Orvex\\Diags\\start.txt");
  EXPECT_EQ(driver.TakeText(),
            std::string(kBanner) + " STARTED\r\n\r\nFinal report:\r\nAll tests passed.\r\n>");
  gTick += 1000;
  loop.PumpMessages();
  EXPECT_EQ(driver.TakeText(), "");  // the start-up timer ran once
  driver.TypeAndSettle("echo x\r");
  EXPECT_EQ(driver.TakeText(), "echo x\n\r X\r\n>");
}

TEST_F(TestBenchStartTest, AnEnabledLogOpensAtStartAndLogfileStoresItsSwitch) {
  root.Write("F/Orvex/Diags/TestBench.ini", "[GlobalSettings]\r\nLogFileEnable=0100000001\r\n");
  {
    auto frame = Start();
    driver.TypeAndSettle("logfile off\r");
  }
  EXPECT_EQ(root.Read("F/Orvex/Diags/err.txt"), std::string(kBanner) + "logfile off\n\r");
  EXPECT_NE(root.Read("F/Orvex/Diags/TestBench.ini").find("LogFileEnable=0000000000"), std::string::npos);
}

// Runs the program headless on the root with the given input; returns its output.
std::string RunProgram(const std::string& rootPath, const std::string& input) {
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

TEST_F(TestBenchStartTest, TheProgramPrintsItsBannerRunsTypedLinesAndKeepsItsSettings) {
  const std::string first = RunProgram(root.Path(), "dir\nlogfile on\n");
  ASSERT_EQ(first.rfind("\rTervoxa Orvex Diagnostics\r\nVersion 1.12 ", 0), 0u) << first;
  const std::size_t prompt = first.find("   Card 4: unknown\r\n\r\nPress 0 for a list of tests.\r\n>dir\n\r");
  ASSERT_NE(prompt, std::string::npos) << first;
  EXPECT_NE(first.find("D:\\Orvex\\Diags\\Tests\\Test0.txt file not found\r\n0  - \r\n"), std::string::npos);
  EXPECT_NE(first.find(">logfile on\n\rLog File Enabled\r\n>"), std::string::npos);
  EXPECT_NE(root.Read("F/Orvex/Diags/TestBench.ini").find("LogFileEnable=0100000001"), std::string::npos);

  const std::string second = RunProgram(root.Path(), "logfile\n");
  EXPECT_NE(second.find(">logfile\n\rLog file (F:\\Orvex\\Diags\\err.txt) is enabled\r\n>"), std::string::npos);
  EXPECT_NE(root.Read("F/Orvex/Diags/err.txt").find("Tervoxa Orvex Diagnostics"), std::string::npos);
}

}  // namespace
