// Whether there is a terminal is asked before a program touches its root, and answered as
// the terminal's own start answers it, without taking the terminal over.
#include "platform/ui/cCursesTerminal.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ostream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct TERMINAL_CASE {
  const char* name;
  bool onTerminal;   // standard input and output on a pseudo-terminal, else /dev/null
  const char* type;  // TERM, or none
  bool available;
};

void PrintTo(const TERMINAL_CASE& c, std::ostream* out) { *out << c.name; }

// What the child found, as its exit status's bits.
constexpr int kAvailable = 1;
constexpr int kStarted = 2;
constexpr int kWroteWhenAsked = 4;  // the terminal received something while only asked about
constexpr int kNoTerminal = 64;     // no pseudo-terminal could be had

class CursesTerminalTest : public testing::TestWithParam<TERMINAL_CASE> {};

TEST_P(CursesTerminalTest, AvailableAnswersAsStartDoesAndTakesNothingOver) {
  const TERMINAL_CASE& c = GetParam();
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) _exit(kNoTerminal);
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    const int other = open("/dev/null", O_RDWR);
    if (slave < 0 || other < 0) _exit(kNoTerminal);
    dup2(c.onTerminal ? slave : other, STDIN_FILENO);
    dup2(c.onTerminal ? slave : other, STDOUT_FILENO);
    if (c.type != nullptr) setenv("TERM", c.type, 1);
    else unsetenv("TERM");
    int found = cCursesTerminal::Available() ? kAvailable : 0;
    pollfd written{master, POLLIN, 0};
    if (poll(&written, 1, 0) > 0) found |= kWroteWhenAsked;
    cCursesTerminal terminal;
    if (terminal.Start()) found |= kStarted;
    terminal.Stop();
    _exit(found);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), c.available ? kAvailable | kStarted : 0);
}

INSTANTIATE_TEST_SUITE_P(CursesTerminal, CursesTerminalTest,
                         testing::Values(TERMINAL_CASE{"KnownType", true, "xterm", true},
                                         TERMINAL_CASE{"UnknownType", true, "no-such-terminal", false},
                                         TERMINAL_CASE{"NoType", true, nullptr, false},
                                         TERMINAL_CASE{"NotATerminal", false, "xterm", false}),
                         [](const testing::TestParamInfo<TERMINAL_CASE>& info) { return info.param.name; });

}  // namespace
