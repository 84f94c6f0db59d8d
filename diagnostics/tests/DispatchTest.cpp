#include "diagnostics/tests/DiagFixture.h"

namespace {

class DispatchTest : public DiagFixture {};

struct DispatchCase {
  std::string line;
  std::string output;  // after the echoed "\n\r", up to the prompt
  std::string table;   // keyword of the current table afterwards
};

TEST_F(DispatchTest, LinesReachTheRightCommandAndTable) {
  // The cases run in order and share state: each line starts in the table the one before it left.
  // For example, "MIDI" is not found inside REVERBCARDTESTS, but after "up" the same line enters
  // MIDI. The empty line gives "Command not found: " with an empty name.
  const std::vector<DispatchCase> cases = {
      {"echo a", " A\r\n", "ROOT"},
      {"reverbcardtests", "", "REVERBCARDTESTS"},
      {"fake 5 pass", "Passed\r\n", "REVERBCARDTESTS"},
      {"FAKE 5", "Not enough parameters. Usage: Fake id result\r\n", "REVERBCARDTESTS"},
      {"MIDI", "Command not found: MIDI\r\n", "REVERBCARDTESTS"},  // group tables live in ROOT only
      {"up", "", "ROOT"},
      {"MIDI", "", "MIDI"},
      {"GLOBAL", "Command not found: GLOBAL\r\n", "MIDI"},
      {"UP", "", "ROOT"},
      {"UP", "", "ROOT"},
      {"", "Command not found: \r\n", "ROOT"},
      {"nothing here", "Command not found: NOTHING\r\n", "ROOT"},
  };
  for (const DispatchCase& c : cases) {
    // The root table's prompt is a bare ">"; every other table puts its keyword first, e.g.
    // "MIDI>".
    const std::string prompt = c.table == "ROOT" ? ">" : c.table + ">";
    EXPECT_EQ(Run(c.line), c.line + "\n\r" + c.output + prompt) << c.line;
    EXPECT_EQ(Current().Keyword(), c.table) << c.line;
  }
}

// With no table entered yet, both UP and "cd .." leave the root current and print only the prompt.
TEST_F(DispatchTest, UpBeforeAnyTableWasEnteredStaysAtRoot) {
  EXPECT_EQ(Run("UP"), "UP\n\r>");
  EXPECT_EQ(&Current(), &engine->Root());
  EXPECT_EQ(Run("cd .."), "cd ..\n\r>");
  EXPECT_EQ(&Current(), &engine->Root());
}

TEST_F(DispatchTest, ATableFoundInGlobalIsRefused) {
  // A global command that is a table does not exist in the shipped tree; put one there.
  cCommandTable extra(*console, engine->Root().CommandLine(), "EXTRA", "Extra", nullptr, "");
  // Adds the extra table to GLOBAL by hand, so typing its keyword reaches the refusal instead of
  // entering it.
  engine->Root().GlobalTable().AddChild(&extra);
  EXPECT_EQ(Run("extra"), "extra\n\rFound TABLE in global commands: Not allowed\r\n>");
  EXPECT_EQ(&Current(), &engine->Root());
}

TEST_F(DispatchTest, QuestionMarksShowHelpInsteadOfRunning) {
  WriteFile("D/Orvex/Diags/Fake.htm",
            "<HTML><BODY><FONT <P>\r\nFAKE\r\n<BR>Pretends to test.\r\nLine two.\r\n</BODY>");
  Run("REVERBCARDTESTS");
  EXPECT_EQ(Run("fake ?"), "fake ?\n\rPretends to test.\r\n" "REVERBCARDTESTS>");
  EXPECT_EQ(Run("fake ??"), "fake ??\n\r\r\nFAKE\r\nPretends to test.\r\nLine two.\r\nREVERBCARDTESTS>");
  // An empty failure stack shows the test never ran. LastCommand still names it, because the help
  // lookup resolved the keyword.
  EXPECT_EQ(console->Failures().Count(), 0u);  // the test never ran
  EXPECT_EQ(engine->Root().LastCommand(), fake.get());

  std::filesystem::remove(mRoot + "/D/Orvex/Diags/Fake.htm");
  EXPECT_EQ(Run("fake ?"), "fake ?\n\rD:\\Orvex\\Diags\\Fake.htm file not found\r\n\r\nREVERBCARDTESTS>");
  EXPECT_EQ(Run("fake ??"),
            "fake ??\n\rD:\\Orvex\\Diags\\Fake.htm file not found\r\nNo extended help available.\r\nREVERBCARDTESTS>");
}

}  // namespace
