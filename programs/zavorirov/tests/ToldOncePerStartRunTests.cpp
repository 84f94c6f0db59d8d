// A setting a program cannot use is told once a start on the terminal, however many programs
// of the start read it, and once per program in the ring log: the boot console and the host
// it becomes, the host's drive query that scripts/run.sh asks before it starts the host, and
// TestBench, whose screen would cover standard error, in its console.
#include "programs/zavorirov/tests/HostRun.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "tests/pseudo_terminal/TerminalProgram.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class ToldOncePerStartTest : public HostRunTest {
 protected:
  void SetUp() override {
    HostRunTest::SetUp();
    file = mRoot + "/Settings.ini";
    std::ofstream(file) << ORVEX_SECTION
                        << "SimulatedCards=n:1\nWRITEABLE_DRIVE=s:F:\nMidiIn=s:none\nMidiOut=s:none\n"
                           "MidiManufacturerId=n:200\nTerminalPort=n:9\nZModemSender=s:/no/such/sz\n"
                           "[Platform]\nMediaA=s:WriteProtect\nWindowsNT=s:1\n";
    const std::string key = file + ": " + ORVEX_SECTION_LINE + " ";
    media = file + ": [Platform] MediaA=s:WriteProtect is not Ready, Absent, Empty or WriteProtected: the drive is "
                   "taken as Ready\n";
    windows = file + ": [Platform] WindowsNT=s:1 is a text, not 0 or 1 (a number is written WindowsNT=n:NUMBER): "
                     "the system is taken as Windows NT\n";
    maker = key + "MidiManufacturerId=n:200 is not a number from 1 to 127: MidiManufacturerId 125 is taken\n";
    port = key + "TerminalPort=n:9 is not a number from 1 to 2: TerminalPort 2 is taken\n";
    sender = key + "ZModemSender=s:/no/such/sz names no file: txzm.exe is not linked to it\n";
  }

  std::string file, media, windows, maker, port, sender;
};

// The boot console tells what it reads, then hands over to the host in its place: the host
// tells on the terminal only what the console did not, and its ring log holds all it read.
TEST_F(ToldOncePerStartTest, BootConsoleHandingOverToTheHostToldOncePerStart) {
  Program console = Spawn({STARTUP_CONSOLE_PATH, "--root", mRoot});
  ASSERT_GT(console.pid, 0);
  close(console.input);
  std::string all;
  const bool running = ReadUntil(console.output, "Running.", &all) != "";
  kill(console.pid, SIGTERM);
  ReadUntil(console.output, "\x01never", &all);
  EXPECT_EQ(WaitExit(console.pid), 0) << all;
  std::fclose(console.output);
  ASSERT_TRUE(running) << all;
  ASSERT_NE(all.find("Running \"D:\\Orvex\\App\\Zavorirov.exe\" ..."), std::string::npos) << all;
  for (const std::string* told : {&media, &windows, &maker, &sender}) EXPECT_EQ(Count(all, *told), 1u) << *told << all;
  const std::string log = ReadRingLog(mRoot);
  for (const std::string* told : {&media, &windows, &maker}) EXPECT_EQ(Count(log, *told), 1u) << *told << log;
  EXPECT_EQ(Count(log, sender), 0u) << log;  // the host does not read it
}

// scripts/run.sh asks the host for the system drive quietly and then starts it: all the
// query tells when asked by hand, the host tells, once, and the ring log holds once.
TEST_F(ToldOncePerStartTest, SystemDriveQueryThenTheHostToldOncePerStart) {
  std::string query;
  EXPECT_EQ(RunToEnd({ZAVORIROV_PATH, "--root", mRoot, "--system-drive"}, &query), 0) << query;
  EXPECT_EQ(Count(query, media), 1u) << query;
  EXPECT_EQ(Count(query, windows), 1u) << query;
  std::string all;
  EXPECT_TRUE(RunsAndStops(mRoot, &all, true)) << all;
  std::istringstream lines(query);
  for (std::string line; std::getline(lines, line);) {
    if (line == "D") continue;
    EXPECT_EQ(Count(all, line + "\n"), 1u) << line << "\n" << all;
  }
  EXPECT_EQ(Count(all, maker), 1u) << all;
  const std::string log = ReadRingLog(mRoot);
  for (const std::string* told : {&media, &windows, &maker}) EXPECT_EQ(Count(log, *told), 1u) << *told << log;
}

// TestBench on a terminal (a pseudo-terminal here, wide enough for the whole line): what it
// cannot use in the settings is in its console on the screen, and nothing goes to standard
// error, which the screen would cover.
TEST_F(ToldOncePerStartTest, TestBenchOnATerminalToldOncePerStartInItsConsole) {
  cTerminalProgram::OPTIONS options;
  options.rows = 50;
  options.columns = 400;
  options.errorsApart = true;
  cTerminalProgram testBench({TESTBENCH_PATH, "--root", mRoot}, options);
  ASSERT_TRUE(testBench.Started());
  // The problems come before the banner's end, and the screen is drawn from the top.
  const bool bannerDrawn = testBench.WaitFor("Press 0 for a list of tests.", 0, 60000) != std::string::npos;
  EXPECT_NE(testBench.Stop(), 0);
  const std::string screen = testBench.Received();
  ASSERT_TRUE(bannerDrawn) << screen;
  EXPECT_NE(screen.find("MediaA=s:WriteProtect"), std::string::npos) << screen;
  EXPECT_NE(screen.find("TerminalPort=n:9"), std::string::npos) << screen;
  const std::string said = testBench.Errors();
  EXPECT_EQ(said.find("Settings.ini"), std::string::npos) << said;
}

}  // namespace
