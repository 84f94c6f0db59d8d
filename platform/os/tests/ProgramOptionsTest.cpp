#include "platform/os/ProgramOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The options of a program like the diagnostics console: a root, a flag, a device and
// one plain argument.
const std::vector<PROGRAM_OPTION> kOptions = {{"--root", true}, {"--headless", false}, {"--com1", true}};

struct LINE_CASE {
  std::vector<const char*> arguments;  // after the program's name
  PROGRAM_LINE answer;
  const char* error;                   // the reason of a refused line
  std::vector<std::pair<std::string, std::string>> options;
  std::vector<std::string> plain;
};

TEST(ProgramOptions, OneRuleForHelpUnknownOptionsValuesAndPlainArguments) {
  const LINE_CASE cases[] = {
      {{}, PROGRAM_LINE::RUN, "", {}, {}},
      {{"--root", "/r", "--headless", "script.txt"},
       PROGRAM_LINE::RUN, "", {{"--root", "/r"}, {"--headless", ""}}, {"script.txt"}},
      {{"script.txt", "--com1", "/dev/pts/3"}, PROGRAM_LINE::RUN, "", {{"--com1", "/dev/pts/3"}}, {"script.txt"}},
      // Help anywhere, also after options, a plain argument, an unknown option or in a
      // value's place, and before a bad line.
      {{"--help"}, PROGRAM_LINE::HELP, "", {}, {}},
      {{"-h"}, PROGRAM_LINE::HELP, "", {}, {}},
      {{"--root", "/r", "--help"}, PROGRAM_LINE::HELP, "", {}, {}},
      {{"--root", "/r", "script.txt", "-h"}, PROGRAM_LINE::HELP, "", {}, {}},
      {{"--bogus", "--help"}, PROGRAM_LINE::HELP, "", {}, {}},
      {{"--root", "-h"}, PROGRAM_LINE::HELP, "", {}, {}},
      {{"-h", "one", "two"}, PROGRAM_LINE::HELP, "", {}, {}},
      // Anything else that begins with '-' is an option of the program or unknown, whether
      // a value follows it or not.
      {{"--bogus"}, PROGRAM_LINE::REFUSED, "unknown option --bogus", {}, {}},
      {{"--root", "/r", "--bogus", "1"}, PROGRAM_LINE::REFUSED, "unknown option --bogus", {}, {}},
      {{"-x"}, PROGRAM_LINE::REFUSED, "unknown option -x", {}, {}},
      {{"-"}, PROGRAM_LINE::REFUSED, "unknown option -", {}, {}},
      {{"--bogus=1"}, PROGRAM_LINE::REFUSED, "unknown option --bogus=1", {}, {}},
      {{"--=x"}, PROGRAM_LINE::REFUSED, "unknown option --=x", {}, {}},
      {{"-h=1"}, PROGRAM_LINE::REFUSED, "unknown option -h=1", {}, {}},
      // A value joined to its option with '=' is the same as the next argument; an option
      // that takes none refuses one, help too.
      {{"--root=/r", "--com1=/dev/pts/3"}, PROGRAM_LINE::RUN, "", {{"--root", "/r"}, {"--com1", "/dev/pts/3"}}, {}},
      {{"--root=a=b", "--root==c"}, PROGRAM_LINE::RUN, "", {{"--root", "a=b"}, {"--root", "=c"}}, {}},
      {{"--root=--headless"}, PROGRAM_LINE::RUN, "", {{"--root", "--headless"}}, {}},
      {{"--headless=1"}, PROGRAM_LINE::REFUSED, "--headless takes no value, not '1'", {}, {}},
      {{"--headless="}, PROGRAM_LINE::REFUSED, "--headless takes no value, not ''", {}, {}},
      {{"--help=1"}, PROGRAM_LINE::REFUSED, "--help takes no value, not '1'", {}, {}},
      // A value may begin with '-'; it is missing when it is empty, absent, or one of the
      // program's own options stands in its place.
      {{"--com1", "-x"}, PROGRAM_LINE::RUN, "", {{"--com1", "-x"}}, {}},
      {{"--root", "-", "--com1", "--bogus"}, PROGRAM_LINE::RUN, "", {{"--root", "-"}, {"--com1", "--bogus"}}, {}},
      {{"--root"}, PROGRAM_LINE::REFUSED, "missing value after --root", {}, {}},
      {{"--root="}, PROGRAM_LINE::REFUSED, "missing value after --root", {}, {}},
      {{"--root", ""}, PROGRAM_LINE::REFUSED, "missing value after --root", {}, {}},
      {{"--root", "--headless"}, PROGRAM_LINE::REFUSED, "missing value after --root", {}, {}},
      {{"--root", "--com1=/dev/pts/3"}, PROGRAM_LINE::REFUSED, "missing value after --root", {}, {}},
      {{"--root", "--help=1"}, PROGRAM_LINE::REFUSED, "missing value after --root", {}, {}},
      // No more plain arguments than the program takes.
      {{"one", "two"}, PROGRAM_LINE::REFUSED, "unexpected argument 'two'", {}, {}},
  };
  for (const LINE_CASE& c : cases) {
    std::vector<const char*> argv = {"TestBench"};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::string shown;
    for (const char* argument : c.arguments) shown += std::string(argument) + " ";
    SCOPED_TRACE(shown);
    PROGRAM_COMMAND_LINE line;
    std::string error;
    EXPECT_EQ(ReadCommandLine(static_cast<int>(argv.size()), argv.data(), kOptions, 1, &line, &error), c.answer);
    EXPECT_EQ(error, c.error);
    if (c.answer != PROGRAM_LINE::RUN) continue;
    EXPECT_EQ(line.options, c.options);
    EXPECT_EQ(line.plain, c.plain);
  }
}

TEST(ProgramOptions, TheLastValueGivenCounts) {
  const std::vector<const char*> argv = {"P", "--root", "/a", "--headless", "--root", "/b"};
  PROGRAM_COMMAND_LINE line;
  std::string error;
  ASSERT_EQ(ReadCommandLine(static_cast<int>(argv.size()), argv.data(), kOptions, 0, &line, &error),
            PROGRAM_LINE::RUN);
  EXPECT_EQ(line.Value("--root", "/default"), "/b");
  EXPECT_EQ(line.Value("--com1", "/default"), "/default");
  EXPECT_TRUE(line.Has("--headless"));
  EXPECT_FALSE(line.Has("--com1"));
}

}  // namespace
