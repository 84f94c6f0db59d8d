/*
 * Drives the line editor through the fixture's Type and Run. It covers the 254-character line
 * limit and backspace echo, F3 recall behind a new prompt, keys typed while a command pumps
 * messages, and a key that only stops an endless run.
 */
#include "diagnostics/tests/DiagFixture.h"

namespace {

class LineEditorTest : public DiagFixture {};

TEST_F(LineEditorTest, TheLineHolds254CharactersAndBackspaceEchoes) {
  const std::string full(254, 'x');
  EXPECT_EQ(Type(full + "y"), full);  // the 255th character is dropped without echo
  EXPECT_EQ(engine->LineEditor().Line(), full);
  // Backspace erases on screen with back, space, back, and shortens the line by one.
  EXPECT_EQ(Type("\b"), "\b \b");
  EXPECT_EQ(engine->LineEditor().Line(), std::string(253, 'x'));
  Type(std::string(253, '\b'));
  EXPECT_EQ(Type("\b"), "");  // nothing left to remove
}

TEST_F(LineEditorTest, F3RecallsTheLastLineBehindANewPrompt) {
  Run("echo one");
  // Recall opens a new prompt and shows the last line; Enter then runs it.
  EXPECT_EQ(Type(std::string(1, DIAG_KEY_RECALL)), "\r\n>echo one");
  EXPECT_EQ(Type("\r"), "\n\r ONE\r\n>");
}

TEST_F(LineEditorTest, EnterTypedWhileACommandPumpsRunsWhenItReturns) {
  // A test that pumps while it runs; the keys typed meanwhile wait for it.
  struct cPumpingTest : cDiagTest {
    cPumpingTest(cDiagConsole& c, cCommandLine* l, cUiLoop& loop)
        : cDiagTest(c, l, "PUMP", "Pump", nullptr, DIAG_FUNCTION, 0), mLoop(loop) {}
    s32 m_LocalCommandHandler() override {
      // These posted keys form a full command line; the expected output shows it runs only after
      // PUMP prints and returns.
      for (char c : std::string("echo typed\r")) mLoop.Post(DIAG_VIEW_TARGET, DIAG_VIEW_CHAR, c);
      m_PumpMessages();
      m_Output("pump done\r");
      return 0;
    }
    cUiLoop& mLoop;
  } pump(*console, engine->Root().CommandLine(), loop);
  engine->Root().ReverbCardTestsTable().AddChild(&pump);
  Run("REVERBCARDTESTS");
  EXPECT_EQ(Run("PUMP"), "PUMP\n\rpump done\r\nREVERBCARDTESTS>echo typed\n\r TYPED\r\nREVERBCARDTESTS>");
}

TEST_F(LineEditorTest, AKeyDuringAnEndlessRunOnlyStopsIt) {
  struct cEndlessTest : cDiagTest {
    cEndlessTest(cDiagConsole& c, cCommandLine* l, cUiLoop& loop)
        : cDiagTest(c, l, "LOOP", "Loop", nullptr, DIAG_FUNCTION, 0), mLoop(loop) {}
    s32 m_LocalCommandHandler() override {
      m_BeginEndlessRun();
      u32 passes = 0;
      while (m_IsWaiting()) {
        m_PumpMessages();
        // The key posted on pass 3 is delivered by the fourth pump, which ends the wait, so the
        // count stops at 4.
        if (++passes == 3) mLoop.Post(DIAG_VIEW_TARGET, DIAG_VIEW_CHAR, 'q');  // the user stops it
      }
      m_Output(std::to_string(passes) + " passes\r");
      return 0;
    }
    cUiLoop& mLoop;
  } endless(*console, engine->Root().CommandLine(), loop);
  engine->Root().ReverbCardTestsTable().AddChild(&endless);
  Run("REVERBCARDTESTS");
  EXPECT_EQ(Run("loop"), "loop\n\rInfinite loop. Press any key to stop test.\r\n4 passes\r\nREVERBCARDTESTS>");
  // The stopping key is not added to the line.
  EXPECT_EQ(engine->LineEditor().Line(), "");
}

}  // namespace
