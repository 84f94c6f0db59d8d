// Every program answers --help and -h, wherever they stand, with what it is, its usage and
// Every program answers --help and -h, wherever they stand, with what it is, its usage and
// its options on standard output and status 0 (help it cannot write is told on standard
// error, status 1); it tells an unknown option, an option without its value, or a plain
// argument more than it takes, with the usage on standard error and status 2; it refuses to
// run (below) with the reason. Its options take their values joined ("--root=DIR") as well.
// Either way it touches nothing: a root that is missing stays missing, one that is there
// stays as it was.
#include "programs/zavorirov/tests/HostRun.h"
#include "platform/os/ProgramRoot.h"
#include "platform/os/RootLock.h"
#include "platform/os/tests/MachineSettingsText.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <poll.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kRootMark = "ROOT";  // stands for the program's root in a row's arguments
constexpr const char* kFullDisk = "/dev/full";  // every write to it fails with ENOSPC

struct PROGRAM_ROW {
  const char* name;                  // the program's name, the start of its error lines
  const char* what;                  // the row's part of the test name
  const char* path;
  std::vector<std::string> before;   // the arguments before the one probed
  std::vector<std::string> options;  // the options its help names
  bool takesRoot;                    // it takes --root, and its help names ORVEX_ROOT
  const char* extra;                 // a plain argument more than it takes after before; null: it takes one more
};

std::vector<PROGRAM_ROW> Programs() {
  const std::string device = std::string(kRootMark) + "/pts";
  const std::vector<std::string> hostOptions = {"--root",     "--cards",   "--com1",        "--com2",
                                                "--midi-in", "--midi-out", "--system-drive"};
  return {
      {"Zavorirov", "AfterItsOptions", ZAVORIROV_PATH, {"--root", kRootMark, "--cards", "1", "--com1", device},
       hostOptions, true, "extra"},
      {"Zavorirov", "AfterJoinedOptions", ZAVORIROV_PATH, {"--root=" + std::string(kRootMark), "--cards=1", "--com1=" + device},
       hostOptions, true, "extra"},
      {"Zavorirov", "Alone", ZAVORIROV_PATH, {}, {"--root"}, true, "extra"},
      {"StartupConsole", "AfterItsOptions", STARTUP_CONSOLE_PATH, {"--root", kRootMark, "--com1", device},
       {"--root", "--com1", "--com2"}, true, "extra"},
      {"StartupConsole", "AfterJoinedOptions", STARTUP_CONSOLE_PATH, {"--root=" + std::string(kRootMark), "--com2=" + device},
       {"--root", "--com1", "--com2"}, true, "extra"},
      {"SiteSetup", "AfterTheTarget", SITE_SETUP_PATH, {"--root", kRootMark, "E:"}, {"--root", "TARGET"}, true, "F:"},
      {"SiteSetup", "AfterJoinedRootAndTarget", SITE_SETUP_PATH, {"--root=" + std::string(kRootMark), "E:"},
       {"--root", "TARGET"}, true, "F:"},
      {"SiteSetup", "Alone", SITE_SETUP_PATH, {}, {"--root"}, true, nullptr},
      {"TestBench", "AfterItsOptions", TESTBENCH_PATH, {"--root", kRootMark, "--headless", "script.txt"},
       {"--root", "--headless", "--com1", "--com2", "SCRIPT"}, true, "more.txt"},
      {"TestBench", "AfterJoinedOptions", TESTBENCH_PATH,
       {"--root=" + std::string(kRootMark), "--com1=" + device, "--headless", "script.txt"},
       {"--root", "--headless", "--com1", "--com2", "SCRIPT"}, true, "more.txt"},
      {"TestBench", "OnTheTerminal", TESTBENCH_PATH, {"--root", kRootMark}, {"--headless"}, true, nullptr},
      {"MicroListerHost", "AfterItsOptions", MICROLISTER_HOST_PATH, {"--root", kRootMark, "--headless"},
       {"--root", "--headless"}, true, "extra"},
      {"MicroListerHost", "AfterJoinedOptions", MICROLISTER_HOST_PATH, {"--root=" + std::string(kRootMark), "--headless"},
       {"--root", "--headless"}, true, "extra"},
      // It takes any number of devices.
      {"RemotePeerRunner", "AfterADevice", REMOTE_PEER_RUNNER_PATH, {device}, {"DEVICE"}, false, nullptr},
  };
}

enum class PROBE { HELP, SHORT_HELP, HELP_NOT_WRITTEN, UNKNOWN_OPTION, MISSING_VALUE, UNEXPECTED_ARGUMENT };
enum class ROOT_STATE { MISSING, THERE };

struct HELP_CASE {
  PROGRAM_ROW program;
  PROBE probe;
  ROOT_STATE root;
};

void PrintTo(const HELP_CASE& c, std::ostream* out) { *out << c.program.name << " " << c.program.what; }

std::vector<HELP_CASE> Cases() {
  std::vector<HELP_CASE> cases;
  for (const PROGRAM_ROW& program : Programs()) {
    for (PROBE probe : {PROBE::HELP, PROBE::SHORT_HELP, PROBE::HELP_NOT_WRITTEN, PROBE::UNKNOWN_OPTION,
                        PROBE::MISSING_VALUE, PROBE::UNEXPECTED_ARGUMENT}) {
      if (probe == PROBE::MISSING_VALUE && !program.takesRoot) continue;  // no option with a value
      if (probe == PROBE::UNEXPECTED_ARGUMENT && program.extra == nullptr) continue;
      for (ROOT_STATE root : {ROOT_STATE::MISSING, ROOT_STATE::THERE}) cases.push_back({program, probe, root});
    }
  }
  return cases;
}

std::string CaseName(const testing::TestParamInfo<HELP_CASE>& info) {
  const char* probes[] = {"Help", "ShortHelp", "HelpNotWritten", "UnknownOption", "MissingValue", "UnexpectedArgument"};
  return std::string(info.param.program.name) + info.param.program.what + "_" +
         probes[static_cast<int>(info.param.probe)] + (info.param.root == ROOT_STATE::MISSING ? "_NoRoot" : "_Root");
}

struct RUN_APART {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the program with its standard output (or the file output names) and standard error
// apart, no input, and ORVEX_ROOT set to root (so a program without --root takes it, never
// the user's own). One that does not end is killed after a minute (status -1).
RUN_APART RunApart(std::vector<std::string> arguments, const std::string& root, const char* output = nullptr) {
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  RUN_APART run;
  int out[2], err[2];
  if (pipe(out) != 0) return run;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    const int none = open("/dev/null", O_RDONLY);
    dup2(none, STDIN_FILENO);
    dup2(err[1], STDERR_FILENO);
    const int given = output != nullptr ? open(output, O_WRONLY) : out[1];
    dup2(given, STDOUT_FILENO);
    for (int fd : {none, given, out[0], out[1], err[0], err[1]}) close(fd);
    setenv(ORVEX_ROOT_VARIABLE, root.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  pollfd ends[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  for (int reading = 2; reading > 0;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(ends, 2, static_cast<int>(left)) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (ends[i].fd < 0 || ends[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(ends[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        texts[i]->append(buffer, static_cast<size_t>(got));
        continue;
      }
      close(ends[i].fd);
      ends[i].fd = -1;
      --reading;
    }
  }
  for (const pollfd& end : ends) {
    if (end.fd >= 0) close(end.fd);
  }
  run.status = WaitExit(pid);
  return run;
}

// Every entry below the folder: a file with its bytes, a folder as such; "missing" when
// the folder is not there.
std::map<std::string, std::string> Entries(const std::string& folder) {
  if (!fs::exists(folder)) return {{"", "missing"}};
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    entries[entry.path().string()] = entry.is_directory() ? "folder" : ReadFile(entry.path().string());
  }
  return entries;
}

// Why a refused probe is refused.
std::string Refusal(const HELP_CASE& c) {
  switch (c.probe) {
    case PROBE::UNKNOWN_OPTION:
      return "unknown option --bogus";
    case PROBE::MISSING_VALUE:
      return "missing value after --root";
    default:
      return "unexpected argument '" + std::string(c.program.extra) + "'";
  }
}

class HelpAndUnknownOptionTest : public HostRunTest, public testing::WithParamInterface<HELP_CASE> {};

TEST_P(HelpAndUnknownOptionTest, IsAnsweredAndTouchesNothing) {
  const HELP_CASE& c = GetParam();
  const std::string root = mRoot + "/root";
  if (c.root == ROOT_STATE::THERE) {
    fs::create_directories(root + "/F");
    std::ofstream(root + "/Settings.ini") << ORVEX_SECTION + "SimulatedCards=n:1\n";
  }
  std::vector<std::string> arguments = {c.program.path};
  for (std::string argument : c.program.before) {
    if (const size_t mark = argument.find(kRootMark); mark != std::string::npos)
      argument.replace(mark, std::strlen(kRootMark), root);
    arguments.push_back(argument);
  }
  const char* probes[] = {"--help", "-h", "--help", "--bogus", "--root", c.program.extra};
  arguments.push_back(probes[static_cast<int>(c.probe)]);
  const auto before = Entries(mRoot);

  const RUN_APART run = RunApart(arguments, root, c.probe == PROBE::HELP_NOT_WRITTEN ? kFullDisk : nullptr);

  const std::string name = c.program.name;
  if (c.probe == PROBE::HELP_NOT_WRITTEN) {
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, name + ": cannot write the help: " + std::strerror(ENOSPC) + "\n");
  } else if (c.probe == PROBE::HELP || c.probe == PROBE::SHORT_HELP) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.rfind(name + ", ", 0), 0u) << run.out;  // the first line says what it is
    EXPECT_NE(run.out.find("\nUsage: " + name + " "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\nOptions:\n"), std::string::npos) << run.out;
    for (const std::string& option : c.program.options) EXPECT_NE(run.out.find(option), std::string::npos) << option;
    EXPECT_NE(run.out.find("  -h, --help "), std::string::npos) << run.out;
    if (c.program.takesRoot) {
      EXPECT_NE(run.out.find("environment variable ORVEX_ROOT"), std::string::npos) << run.out;
      EXPECT_NE(run.out.find("(here: " + root + ")"), std::string::npos) << run.out;
    }
  } else {
    const std::string reason = Refusal(c);
    EXPECT_EQ(run.status, 2) << run.out << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(name + ": " + reason + "\nUsage: " + name + " ", 0), 0u) << run.err;
    EXPECT_TRUE(run.err.ends_with("\n'" + name + " --help' tells more.\n")) << run.err;
  }
  EXPECT_EQ(Entries(mRoot), before);
}

INSTANTIATE_TEST_SUITE_P(ProgramHelpAndUnknownOption, HelpAndUnknownOptionTest, testing::ValuesIn(Cases()), CaseName);

// A program that will not run says why before anything in its root changes: a root that
// was missing is still missing, one with files is as it was, its ring log aside. The
// refusals: no terminal without --headless, a target the installer does not take (none
// given, or the running system's), a card count the cards cannot be (the boot console's
// too: its host would refuse it), a settings file that cannot be read.
enum class REFUSAL { NO_TERMINAL, NO_TARGET, RUNNING_TARGET, CARD_COUNT, UNREADABLE_SETTINGS };

struct REFUSAL_CASE {
  const char* name;
  const char* path;
  std::vector<std::string> arguments;  // after "--root ROOT"
  REFUSAL refusal;
  ROOT_STATE root;
};

void PrintTo(const REFUSAL_CASE& c, std::ostream* out) { *out << c.name; }

std::vector<REFUSAL_CASE> RefusalCases() {
  struct PROGRAM {
    const char* name;
    const char* path;
    std::vector<std::string> arguments;  // to run but for the refusal probed
  };
  const PROGRAM host{"Zavorirov", ZAVORIROV_PATH, {}}, console{"StartupConsole", STARTUP_CONSOLE_PATH, {}},
      testBench{"TestBench", TESTBENCH_PATH, {"--headless"}}, installer{"SiteSetup", SITE_SETUP_PATH, {"E:"}},
      viewer{"MicroListerHost", MICROLISTER_HOST_PATH, {"--headless"}};
  std::vector<REFUSAL_CASE> cases;
  for (ROOT_STATE root : {ROOT_STATE::MISSING, ROOT_STATE::THERE}) {
    cases.push_back({testBench.name, testBench.path, {}, REFUSAL::NO_TERMINAL, root});
    cases.push_back({viewer.name, viewer.path, {}, REFUSAL::NO_TERMINAL, root});
    cases.push_back({installer.name, installer.path, {}, REFUSAL::NO_TARGET, root});
    cases.push_back({installer.name, installer.path, {"D:"}, REFUSAL::RUNNING_TARGET, root});
  }
  // What the settings file says needs a root that is there.
  for (const PROGRAM& program : {host, console, testBench, viewer}) {
    cases.push_back({program.name, program.path, program.arguments, REFUSAL::CARD_COUNT, ROOT_STATE::THERE});
  }
  for (const PROGRAM& program : {host, console, testBench, installer, viewer}) {
    cases.push_back({program.name, program.path, program.arguments, REFUSAL::UNREADABLE_SETTINGS, ROOT_STATE::THERE});
  }
  return cases;
}

std::string RefusalCaseName(const testing::TestParamInfo<REFUSAL_CASE>& info) {
  const char* refusals[] = {"NoTerminal", "NoTarget", "RunningTarget", "CardCount", "UnreadableSettings"};
  return std::string(info.param.name) + "_" + refusals[static_cast<int>(info.param.refusal)] +
         (info.param.root == ROOT_STATE::MISSING ? "_NoRoot" : "_Root");
}

class RefusedBeforeTouchingTest : public HostRunTest, public testing::WithParamInterface<REFUSAL_CASE> {};

TEST_P(RefusedBeforeTouchingTest, SaysWhyAndLeavesTheRootAsItWas) {
  const REFUSAL_CASE& c = GetParam();
  const std::string root = mRoot + "/root";
  const std::string settings = root + "/Settings.ini";
  if (c.root == ROOT_STATE::THERE) {
    // The ring log's drive and the data drive with a file; no other drive folder yet.
    fs::create_directories(root + "/C");
    fs::create_directories(root + "/F/Orvex");
    std::ofstream(root + "/F/Orvex/Mine.txt") << "mine";
    if (c.refusal == REFUSAL::UNREADABLE_SETTINGS) {
      fs::create_directory(settings);
    } else {
      std::ofstream(settings) << ORVEX_SECTION + "SimulatedCards=n:" + (c.refusal == REFUSAL::CARD_COUNT ? "9" : "1") +
                                     "\n";
    }
  }
  std::vector<std::string> arguments = {c.path, "--root", root};
  arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
  const auto before = Entries(mRoot);

  const RUN_APART run = RunApart(arguments, root);

  const std::string name = c.name;
  switch (c.refusal) {
    case REFUSAL::NO_TERMINAL:
      EXPECT_EQ(run.status, 1) << run.out;
      EXPECT_EQ(run.err, name + ": no terminal; use --headless\n");
      break;
    case REFUSAL::NO_TARGET:
    case REFUSAL::RUNNING_TARGET:
      EXPECT_EQ(run.status, 2) << run.err;
      // The refusal first: nothing before it, also of a ring log that cannot be written.
      EXPECT_EQ(run.out.rfind("Install target 'D:' refused.\n" +
                                  std::string(c.refusal == REFUSAL::NO_TARGET ? "No target was given: D: is the default.\n"
                                                                              : "") +
                                  "The running system is D: (%SystemDrive%).\n",
                              0),
                0u)
          << run.out;
      break;
    case REFUSAL::CARD_COUNT:
      EXPECT_EQ(run.status, 1) << run.out;
      EXPECT_EQ(run.err, name + ": SimulatedCards in " + settings + " must be a number from 0 to 3\n");
      break;
    case REFUSAL::UNREADABLE_SETTINGS:
      EXPECT_EQ(run.status, name == "SiteSetup" ? 2 : 1) << run.out;
      EXPECT_EQ(run.err, name + ": cannot read the settings file " + settings + ": " + std::strerror(EISDIR) + "\n");
      break;
  }
  auto after = Entries(mRoot);
  after.erase(root + "/C/Corvath.log");
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(ProgramRefusedBeforeTouching, RefusedBeforeTouchingTest, testing::ValuesIn(RefusalCases()),
                         RefusalCaseName);

// The host's answer to --system-drive is what scripts/run.sh installs the modules by: one
// that cannot be written is a failure, never an empty drive with status 0.
TEST_F(HostRunTest, TheSystemDriveAnswerThatCannotBeWrittenIsAFailure) {
  const std::string root = mRoot + "/root";
  const RUN_APART told = RunApart({ZAVORIROV_PATH, "--root", root, "--system-drive"}, root);
  EXPECT_EQ(told.status, 0) << told.err;
  EXPECT_EQ(told.out, "D\n");

  const RUN_APART full = RunApart({ZAVORIROV_PATH, "--root", root, "--system-drive"}, root, kFullDisk);
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, std::string("Zavorirov: cannot write the system drive: ") + std::strerror(ENOSPC) + "\n");
}

// It is answered before the host's start changes anything: on a root another program holds
// (the running host, whose root scripts/run.sh installs modules into) and on one without the
// drive folders, lock and settings a start would make, the answer is the booted drive and
// the root stays as it was.
TEST_F(HostRunTest, TheSystemDriveIsAnsweredBeforeAnythingChanges) {
  const std::string root = mRoot + "/root";
  fs::create_directories(root + "/C");
  std::ofstream(root + "/C/boot.ini") << "[boot loader]\ndefault=multi(0)disk(0)rdisk(0)partition(3)\\WINNT\n";
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "a root in use" : "a root without its folders");
    cRootLock holder;
    std::string error;
    if (held) {
      ASSERT_TRUE(holder.Take(root, "Zavorirov", &error)) << error;
    }
    const auto before = Entries(mRoot);
    const RUN_APART run = RunApart({ZAVORIROV_PATH, "--root", root, "--system-drive"}, root);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "E\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Entries(mRoot), before);
  }
}

}  // namespace
