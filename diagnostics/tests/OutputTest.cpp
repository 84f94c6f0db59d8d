/*
 * Exercises a command's output helpers through the fixture's fake command. It covers error value
 * texts, copying text to each enabled sink and to a capture string, progress dots, the
 * once-a-second progress timer while the loop pumps, and the delay loop. The tick and performance
 * counter sources are replaced by test functions and reset to nullptr at the end.
 */
#include "diagnostics/tests/DiagFixture.h"

#include <vector>

namespace {

class OutputTest : public DiagFixture {
 protected:
  cDiagCommand& Command() { return *fake; }
};

TEST_F(OutputTest, ErrvalTextsTakeTheFirstRowOrSayThereIsNone) {
  // 0x20000 prints its text, 41 has no definition and says so, and -1 prints the undefined text.
  Command().m_OutputErrval(0x20000);
  Command().m_OutputErrval(41);
  Command().m_OutputErrval(-1);
  EXPECT_EQ(driver.TakeText(),
            "Fennoc base diag error\r\nThere is no definition for this error value: 41\r\nUndefined error\r\n");
}

TEST_F(OutputTest, TextGoesToEveryEnabledConsoleAndTheCapture) {
  cTextSink terminal;
  cTextSink remote;
  console->SetSink(DiagSink::Terminal, &terminal);
  console->SetSink(DiagSink::Remote, &remote);
  std::string capture;
  Command().m_Capture = &capture;
  Command().m_Output("a\r");
  Command().m_Output("b");
  console->Settings().pelloranEnable = 0;
  console->Settings().terminalEnable = 1;
  Command().m_Output("c");
  engine->LineEditor().EchoText("d\r");
  // Each "\r" from m_Output reaches the driver as "\r\n", while echoed text keeps its bare "\r".
  EXPECT_EQ(driver.TakeText(), "a\r\nbcd\r");
  // Once pelloranEnable is cleared the remote sink gets nothing, so it holds only "a" and "b".
  EXPECT_EQ(remote.written, "a\r\nb");
  EXPECT_EQ(terminal.written, "cd\r");
  // The capture takes command output but not text echoed by the line editor.
  EXPECT_EQ(capture, "a\r\nbc");
  Command().m_Capture = nullptr;
}

TEST_F(OutputTest, The42ndProgressDotStartsANewLine) {
  for (int i = 0; i < 42; ++i) Command().m_ProgressDot();
  // A line holds 41 dots, and the 42nd starts after a line break.
  EXPECT_EQ(driver.TakeText(), std::string(41, '.') + "\r\n.");
  console->SetWaiting();
  // While the console waits, quiet output is dropped.
  Command().m_QuietOutput("hidden\r");
  EXPECT_EQ(driver.TakeText(), "");
}

TEST_F(OutputTest, TheProgressTimerWritesADotEachSecondWhileTheLoopPumps) {
  static u32 tick = 5000;
  OsSetTickSource([] { return tick; });
  Command().m_StartProgressTimer();
  // At 999 ms no dot appears; the next tick reaches 1000 and one dot is written.
  tick += 999;
  loop.PumpMessages();
  EXPECT_EQ(driver.TakeText(), "");
  tick += 1;
  loop.PumpMessages();
  EXPECT_EQ(driver.TakeText(), ".");
  Command().m_StopProgressTimer();
  tick += 5000;
  loop.PumpMessages();
  EXPECT_EQ(driver.TakeText(), "");
  OsSetTickSource(nullptr);
}

std::vector<u64> gReadings;
u64 gCounter = 0;
// Records each reading and steps 1000 per call, so the test can count the delay's reads and see
// where they stopped.
u64 StepCounter() {
  gReadings.push_back(gCounter);
  const u64 value = gCounter;
  gCounter += 1000;
  return value;
}

TEST_F(OutputTest, DelayWaitsTwentyCounterTicksAStep) {
  gCounter = 7;
  gReadings.clear();
  OsSetPerformanceCounterSource(StepCounter);
  // 9000 becomes 180000 ticks, 20 per step. The last reading reaches 7 + 180000, and the one
  // before falls short.
  Command().m_Delay(9000);
  EXPECT_EQ(gReadings.front(), 7u);
  EXPECT_GE(gReadings.back(), 7u + 180000u);
  EXPECT_LT(gReadings[gReadings.size() - 2], 7u + 180000u);

  // A target past the counter's end waits for the wrap first.
  gCounter = ~u64{0} - 2500;
  gReadings.clear();
  // The readings are start, start + 1000, start + 2000 (still before the wrap), 499 and 1499, so
  // five reads end on the target.
  Command().m_Delay(200);  // 4000 ticks: the target is 1499 past the wrap
  EXPECT_EQ(gReadings.size(), 5u);
  EXPECT_EQ(gReadings.back(), 1499u);
  OsSetPerformanceCounterSource(nullptr);
}

}  // namespace
