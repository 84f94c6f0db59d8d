/*
 * Checks how the host's command line becomes HostOptions. Parse adds a program name and lets
 * ReadCommandLine split the arguments by HostCommandLineOptions. Only when that answers RUN does
 * it hand the line to TakeHostOptions, whose refusal becomes REFUSED. One test reads the defaults
 * and the values, both as separate arguments and joined with '='. The other checks that bad lines
 * are refused with an error that begins with the expected text.
 */
#include "programs/zavorirov/HostOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
// The line as the host's start reads it; the root it names in *root.
PROGRAM_LINE Parse(std::vector<const char*> arguments, HostOptions* options, std::string* error,
                   std::string* root = nullptr) {
  // ReadCommandLine takes argv as a process gets it, with the program name at index 0, so the
  // test's own arguments start at index 1.
  arguments.insert(arguments.begin(), "Zavorirov");
  PROGRAM_COMMAND_LINE line;
  const PROGRAM_LINE answer = ReadCommandLine(static_cast<int>(arguments.size()), arguments.data(),
                                              HostCommandLineOptions(), 0, &line, error);
  // Any answer other than RUN from the reader is returned as it is, before any option is taken or
  // any root is read.
  if (answer != PROGRAM_LINE::RUN) return answer;
  if (root != nullptr) *root = RootFromCommandLine(line);
  return TakeHostOptions(line, options, error) ? PROGRAM_LINE::RUN : PROGRAM_LINE::REFUSED;
}
}  // namespace

TEST(HostOptions, DefaultsAndValues) {
  HostOptions options;
  std::string error, root;
  // With no arguments the host takes 3 cards, marks them as not given, and uses the default root.
  ASSERT_EQ(Parse({}, &options, &error, &root), PROGRAM_LINE::RUN);
  EXPECT_EQ(options.cardCount, 3u);
  EXPECT_FALSE(options.cardCountGiven);
  EXPECT_EQ(root, DefaultHostRoot());

  ASSERT_EQ(Parse({"--root", "/tmp/x", "--cards", "0", "--com2", "/dev/pts/9"}, &options, &error, &root),
            PROGRAM_LINE::RUN);
  EXPECT_EQ(root, "/tmp/x");
  EXPECT_EQ(options.cardCount, 0u);
  EXPECT_TRUE(options.cardCountGiven);
  // serial[0] holds COM1 and serial[1] holds COM2; only --com2 was given here.
  EXPECT_EQ(options.serial[0], "");
  EXPECT_EQ(options.serial[1], "/dev/pts/9");
  EXPECT_EQ(options.midiIn, "");

  // No root pointer is passed here, so RootFromCommandLine is not called.
  ASSERT_EQ(Parse({"--midi-in", "pipe:/tmp/in", "--midi-out", "none"}, &options, &error), PROGRAM_LINE::RUN);
  EXPECT_EQ(options.midiIn, "pipe:/tmp/in");
  EXPECT_EQ(options.midiOut, "none");

  // The same values joined to their options, as getopt_long takes them.
  ASSERT_EQ(Parse({"--root=/tmp/y", "--cards=1", "--com1=/dev/pts/8", "--midi-in=none"}, &options, &error, &root),
            PROGRAM_LINE::RUN);
  EXPECT_EQ(root, "/tmp/y");
  EXPECT_EQ(options.cardCount, 1u);
  EXPECT_EQ(options.serial[0], "/dev/pts/8");
  EXPECT_EQ(options.midiIn, "none");
}

TEST(HostOptions, BadCommandLinesAreRefusedWithTheReason) {
  const struct {
    std::vector<const char*> arguments;
    const char* error;
  } cases[] = {{{"--cards", "4"}, "--cards takes a number from 0 to 3, not '4'"},
               {{"--cards", "x"}, "--cards takes a number from 0 to 3, not 'x'"},
               {{"--cards"}, "missing value after --cards"},
               {{"--cards", "-1"}, "--cards takes a number from 0 to 3, not '-1'"},
               {{"--cards=-1"}, "--cards takes a number from 0 to 3, not '-1'"},
               {{"--cards="}, "missing value after --cards"},
               {{"--system-drive=D"}, "--system-drive takes no value, not 'D'"},
               {{"--bogus"}, "unknown option --bogus"},
               {{"--bogus", "1"}, "unknown option --bogus"},
               {{"--root", ""}, "missing value after --root"},
               {{"--root", "--cards", "1"}, "missing value after --root"},
               {{"--root", "--cards=1"}, "missing value after --root"},
               {{"--midi-in", "-x"}, "--midi-in: "},
               {{"--midi-in", "/dev/midi1"}, "--midi-in: "},
               {{"--midi-out", "pipe:"}, "--midi-out: "}};
  for (const auto& c : cases) {
    HostOptions options;
    std::string error;
    EXPECT_EQ(Parse(c.arguments, &options, &error), PROGRAM_LINE::REFUSED) << c.arguments[0];
    // rfind at position 0 checks that the error begins with the case's text. The MIDI cases give
    // only the option's name, so any reason after it passes.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
  }
}
