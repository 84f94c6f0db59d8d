/*
 * Runs console scripts through DiagFixture and checks whole transcripts: the echoed command, each
 * line's output, and a final report that pops the failure stack newest first. Scripts are written
 * under D/Orvex/Diags and named by DOS path or by a number. The console's failure stack gets an
 * entry when a test starts and loses it when the test passes, and halting and nesting decide how
 * much of it a report takes. The last test drives cFailureStack directly, showing its
 * hundred-entry limit and the depth it still counts past that.
 */
#include "diagnostics/tests/DiagFixture.h"

namespace {

class ScriptTest : public DiagFixture {
 protected:
  // The tests name these files by DOS path in either letter case.
  void Script(const std::string& name, const std::string& lines) { WriteFile("D/Orvex/Diags/" + name, lines); }
};

TEST_F(ScriptTest, RunsLinesAsTypedAndReportsFailuresNewestFirst) {
  // Line ends mix CR LF and LF; the last line has no line end and leaves no output in the expected
  // transcript. FAKE 7 PASS removes its own entry, so the report lists Z80DpramTest then MIDITest,
  // newest first.
  Script("run.txt", "REVERBCARDTESTS\r\nFAKE 5 FAIL\r\nFAKE 7 PASS\nFAKE 17 FAIL\nUP\nECHO not run");
  EXPECT_EQ(Run("script d:\\orvex\\diags\\run.txt"),
            "script d:\\orvex\\diags\\run.txt\n\r"
            "Fake failed\r\nPassed\r\nFake failed\r\n"
            "\r\nFinal report:\r\n*** Failure in test Z80DpramTest\r\n*** Failure in test MIDITest\r\n>");
  // The final report pops every failure it lists, leaving the stack empty.
  EXPECT_EQ(console->Failures().Count(), 0u);

  Script("good", "REM only a comment\nEXIT\n");
  // With nothing on the stack the report says All tests passed.
  EXPECT_EQ(Run("script D:\\Orvex\\Diags\\good"), "script D:\\Orvex\\Diags\\good\n\r\r\nFinal report:\r\nAll tests passed.\r\n>");
  // A missing file and a missing argument each print one error and end at the root prompt.
  EXPECT_EQ(Run("script D:\\nothing.txt"), "script D:\\nothing.txt\n\rError: Couldn't open script file.\r\n>");
  EXPECT_EQ(Run("script"), "script\n\rNot enough parameters. Usage: Script file_name\r\n>");
}

TEST_F(ScriptTest, NumberedCommandsRunTheSystemDrivesScriptsAndZeroHasNoReport) {
  Script("0.txt", "REVERBCARDTESTS\nFAKE 5 FAIL\n");
  Script("18.txt", "ECHO eighteen\n");
  // A numbered command runs its script without a final report and stays in the menu the script
  // left, REVERBCARDTESTS.
  EXPECT_EQ(Run("0"), "0\n\rFake failed\r\nREVERBCARDTESTS>");
  EXPECT_EQ(console->Failures().Count(), 1u);  // left for whoever looks
  EXPECT_EQ(Run("up"), "up\n\r>");
  // The number 10 runs 18.txt, as its echo shows; ECHO prints its text upper-cased after a space.
  EXPECT_EQ(Run("10"), "10\n\r EIGHTEEN\r\n\r\nFinal report:\r\nAll tests passed.\r\n>");
  EXPECT_EQ(Run("3"), "3\n\rError: Couldn't open script file.\r\n>");
}

TEST_F(ScriptTest, TheStackHoldsAHundredFailuresAndAPassDoesNotEraseAnEarlierOne) {
  std::string lines = "REVERBCARDTESTS\n";
  // Trace: 99 failures of 5 and one of 21 fill the hundred entries; FAKE 3 starts past the limit,
  // so its pass removes only its own unrecorded entry, and FAKE 7 fails unrecorded. The report
  // shows SerialTest, then 99 MIDITest lines.
  for (int i = 0; i < 99; ++i) lines += "FAKE 5 FAIL\n";
  lines += "FAKE 21 FAIL\nFAKE 3 PASS\nFAKE 7 FAIL\n";
  Script("many.txt", lines);
  const std::string text = Run("script D:\\Orvex\\Diags\\many.txt");
  const std::size_t report = text.find("Final report:");
  ASSERT_NE(report, std::string::npos);
  std::string expected = "Final report:\r\n*** Failure in test SerialTest\r\n";
  for (int i = 0; i < 99; ++i) expected += "*** Failure in test MIDITest\r\n";
  EXPECT_EQ(text.substr(report), expected + "REVERBCARDTESTS>");
}

TEST_F(ScriptTest, HaltScriptEndsAtTheFirstLineThatAddsAFailureAndKeepsEveryFailure) {
  // With haltScript set, a passing line goes on and the first failing line ends the script; the
  // report holds only that failure, since the pass removed its own entry.
  console->Settings().haltScript = 1;
  Script("halt.txt", "REVERBCARDTESTS\nFAKE 5 PASS\nFAKE 4 FAIL\nECHO not reached\n");
  EXPECT_EQ(Run("script D:\\Orvex\\Diags\\halt.txt"),
            "script D:\\Orvex\\Diags\\halt.txt\n\rPassed\r\nFake failed\r\n"
            "\r\nFinal report:\r\n*** Failure in test IOClockBdTest\r\nREVERBCARDTESTS>");
}

TEST_F(ScriptTest, ANestedScriptReportsOnlyItsOwnFailures) {
  Script("inner.txt", "FAKE 17 FAIL\n");
  Script("outer.txt",
         "REVERBCARDTESTS\nFAKE 5 FAIL\nSCRIPT D:\\Orvex\\Diags\\inner.txt\nFAKE 7 FAIL\n");
  // The inner report lists only its own Z80DpramTest; the outer report then lists DpramTest and
  // MIDITest, so a nested report stops at the depth its script began with.
  EXPECT_EQ(Run("script D:\\Orvex\\Diags\\outer.txt"),
            "script D:\\Orvex\\Diags\\outer.txt\n\rFake failed\r\n"
            "Fake failed\r\n\r\nFinal report:\r\n*** Failure in test Z80DpramTest\r\n"
            "Fake failed\r\n\r\nFinal report:\r\n*** Failure in test DpramTest\r\n*** Failure in test MIDITest\r\n"
            "REVERBCARDTESTS>");
}

TEST_F(ScriptTest, ANumberedScriptOfGlobalCommandsAndTestsGivesTheWholeTranscript) {
  // A fixed wall clock keeps the TIMEDATE line stable.
  OsSetWallClockSource([](bool, OsUtcTime* time) { *time = OsUtcTime{2026, 12, 1, 14, 9, 41, 0, 0}; });
  Script("7.txt",
         "REM a whole session\r\nECHO begin\r\nREVERBCARDTESTS\r\nFAKE 12 FAIL\r\nFAKE 5 PASS\r\nHELP FAKE\r\n"
         "UP\r\nTIMEDATE\r\nCD SERIAL\r\nDIR\r\nCD ..\r\nLOGFILE\r\nNOSUCH\r\nEXIT\r\n");
  // HELP FAKE prints this file with its <BR> tag removed.
  WriteFile("D/Orvex/Diags/Fake.htm", "<BR>Pretends to test.\r\n");
  // REM, UP, CD and DIR add nothing to the transcript; the report lists only SerialAudioTest
  // because FAKE 5 passed.
  EXPECT_EQ(Run("7"),
            "7\n\r"
            " BEGIN\r\n"
            "Fake failed\r\n"
            "Passed\r\n"
            "Pretends to test.\r\n"
            "09:41AM Monday, December 14 2026\r\n"
            "Log file (F:\\Orvex\\Diags\\err.txt) is disabled\r\n"
            "Command not found: NOSUCH\r\n"
            "\r\nFinal report:\r\n"
            "*** Failure in test SerialAudioTest\r\n"
            ">");
}

TEST(FailureStack, PassesMatchTheirOwnPushes) {
  cFailureStack stack;
  // Each start pushes its id; a hundred fill the stack.
  for (u32 i = 0; i < 100; ++i) stack.RecordTestEvent(DIAG_TEST_EVENT_STARTED, 5);
  stack.RecordTestEvent(DIAG_TEST_EVENT_STARTED, 9);  // not recorded
  EXPECT_EQ(stack.Count(), 100u);
  // Depth still counts the unrecorded start, 101 against a Count of 100.
  EXPECT_EQ(stack.Depth(), 101u);
  stack.RecordTestEvent(DIAG_TEST_EVENT_PASSED, 0);  // the unrecorded one passed
  EXPECT_EQ(stack.Count(), 100u);
  // This pass removes the newest recorded entry.
  stack.RecordTestEvent(DIAG_TEST_EVENT_PASSED, 0);
  EXPECT_EQ(stack.Count(), 99u);
  // An event of NONE leaves the stack as it is.
  stack.RecordTestEvent(DIAG_TEST_EVENT_NONE, 3);
  EXPECT_EQ(stack.Count(), 99u);
  // The argument acts as a floor: with 99 entries the first pop returns id 5, and the second, at
  // 98 entries, returns 0.
  EXPECT_EQ(stack.PopFailure(98), 5u);
  EXPECT_EQ(stack.PopFailure(98), 0u);
  stack.ClearFailures();
  EXPECT_EQ(stack.PopFailure(), 0u);
  stack.RecordTestEvent(DIAG_TEST_EVENT_PASSED, 0);  // nothing to remove
  // A pass on an empty stack leaves Depth at zero.
  EXPECT_EQ(stack.Depth(), 0u);
  EXPECT_STREQ(DiagFailureName(21), "SerialTest");
  // Id 22 has no name, so the lookup returns null.
  EXPECT_EQ(DiagFailureName(22), nullptr);
}

}  // namespace
