// A setting a program cannot use, through the programs themselves: a card count outside 0
// to 3 stops every program that reads it with one answer before it locks or writes anything;
// a value it cannot use otherwise is told once, on standard error and in the host's ring log,
// and the program runs on with what it used before.
#include "programs/zavorirov/tests/HostRun.h"
#include "platform/os/tests/MachineSettingsText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string ProgramName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST_F(HostRunTest, SimulatedCardsSettingNotUnderstoodStopsEveryProgramThatReadsIt) {
  const std::vector<std::vector<std::string>> programs = {
      {ZAVORIROV_PATH}, {TESTBENCH_PATH, "--headless"}, {MICROLISTER_HOST_PATH, "--headless"}};
  const std::string file = mRoot + "/Settings.ini";
  for (const char* value : {"n:9", "n:4", "s:3", "n:three"}) {
    const std::string written = ORVEX_SECTION + "SimulatedCards=" + value + "\nWRITEABLE_DRIVE=s:F:\n";
    for (const std::vector<std::string>& program : programs) {
      SCOPED_TRACE(program[0] + " " + value);
      std::ofstream(file) << written;
      std::vector<std::string> arguments = {program[0], "--root", mRoot};
      arguments.insert(arguments.end(), program.begin() + 1, program.end());
      std::string text;
      EXPECT_EQ(RunToEnd(arguments, &text, false, true), 1) << text;
      EXPECT_NE(text.find(ProgramName(program[0]) + ": SimulatedCards in " + file + " must be a number from 0 to 3\n"),
                std::string::npos)
          << text;
      EXPECT_EQ(ReadFile(file), written);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(mRoot), {}), 1);  // no lock, no folder
    }
  }
}

// The host's --cards is the count; the setting is then not read.
TEST_F(HostRunTest, CardsOptionOverridesASimulatedCardsSettingNotUnderstood) {
  const std::string written = ORVEX_SECTION + "SimulatedCards=n:9\n";
  std::ofstream(mRoot + "/Settings.ini") << written;
  HostRun host = StartHost(mRoot, "1");
  ASSERT_GT(host.pid, 0);
  std::string all;
  EXPECT_NE(ReadUntil(host.output, "Running.", &all), "") << all;
  EXPECT_NE(all.find("1 simulated DSP card(s)"), std::string::npos) << all;
  kill(host.pid, SIGTERM);
  EXPECT_EQ(WaitExit(host.pid), 0);
  std::fclose(host.output);
  EXPECT_EQ(ReadFile(mRoot + "/Settings.ini").rfind(written, 0), 0u);
}

// Each program tells the values it reads and cannot use, once, and runs on; the host also
// in its ring log, those told before the log opened included.
TEST_F(HostRunTest, PlatformSettingNotUnderstoodIsToldByEveryProgram) {
  const std::string file = mRoot + "/Settings.ini";
  std::ofstream(file) << ORVEX_SECTION
                      << "SimulatedCards=n:1\nWRITEABLE_DRIVE=s:F:\nMidiIn=s:none\nMidiOut=s:none\n"
                         "MidiManufacturerId=n:200\nTerminalPort=n:9\n[Platform]\nMediaA=s:WriteProtect\n";
  const std::string key = ORVEX_SECTION.substr(0, ORVEX_SECTION.size() - 1);
  const std::string media = file + ": [Platform] MediaA=s:WriteProtect is not Ready, Absent, Empty or "
                                   "WriteProtected: the drive is taken as Ready\n";
  const std::string manufacturer = file + ": " + key +
                                   " MidiManufacturerId=n:200 is not a number from 1 to 127: MidiManufacturerId "
                                   "125 is taken\n";
  const std::string port = file + ": " + key + " TerminalPort=n:9 is not a number from 1 to 2: TerminalPort 2 is taken\n";

  std::string all;
  EXPECT_TRUE(RunsAndStops(mRoot, &all, true)) << all;
  EXPECT_EQ(Count(all, media), 1u) << all;
  EXPECT_EQ(Count(all, manufacturer), 1u) << all;
  EXPECT_EQ(Count(all, port), 0u) << all;
  const std::string log = ReadRingLog(mRoot);
  EXPECT_NE(log.find(media), std::string::npos) << log;
  EXPECT_NE(log.find(manufacturer), std::string::npos) << log;

  struct RUN {
    std::vector<std::string> arguments;
    bool tellsPort;
  } runs[] = {{{TESTBENCH_PATH, "--root", mRoot, "--headless"}, true},
              {{MICROLISTER_HOST_PATH, "--root", mRoot, "--headless"}, false}};
  for (const RUN& run : runs) {
    SCOPED_TRACE(run.arguments[0]);
    std::string text;
    EXPECT_EQ(RunToEnd(run.arguments, &text, false, true), 0) << text;
    EXPECT_EQ(Count(text, media), 1u) << text;
    EXPECT_EQ(Count(text, port), run.tellsPort ? 1u : 0u) << text;
    EXPECT_EQ(Count(text, manufacturer), 0u) << text;
  }
}

// A SystemDrive that names no drive pins nothing for any program: the host's answer to
// --system-drive (scripts/run.sh installs the modules by it) and the installer's running
// system are the partition C:\boot.ini boots, the one the boot console starts from.
TEST_F(HostRunTest, SystemDriveThatNamesNoDriveIsTheBootedPartitionForEveryProgram) {
  std::filesystem::create_directories(mRoot + "/C");
  std::ofstream(mRoot + "/C/boot.ini") << "[boot loader]\ndefault=multi(0)disk(0)rdisk(0)partition(3)\\WINNT\n";
  const std::string file = mRoot + "/Settings.ini";
  std::ofstream(file) << ORVEX_SECTION << "SimulatedCards=n:1\n[Platform]\nSystemDrive=s:1\n";
  const std::string told = file +
                           ": [Platform] SystemDrive=s:1 is not a drive letter: it is ignored and the system drive "
                           "is the one the machine boots, E:\n";
  std::string text;
  EXPECT_EQ(RunToEnd({ZAVORIROV_PATH, "--root", mRoot, "--system-drive"}, &text, false, true), 0) << text;
  EXPECT_EQ(text, told + "E\n");
  text.clear();
  EXPECT_EQ(RunToEnd({SITE_SETUP_PATH, "--root", mRoot, "E:"}, &text, false, true), 2) << text;
  EXPECT_NE(text.find("The running system is E: (%SystemDrive%).\n"), std::string::npos) << text;
  EXPECT_EQ(Count(text, told), 1u) << text;
}

}  // namespace
