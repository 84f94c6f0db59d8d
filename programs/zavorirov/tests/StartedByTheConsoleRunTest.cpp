// What the boot console tells of the settings, and what the programs it starts from its menu
// tell, as a site sees them: the built console on a root whose settings hold a value it
// cannot use, its remote (the remote test peer) choosing from the menu. TestBench, whose
// screen covers the console's lines, shows the problem in its console, whole at the
// terminal's 80 columns on the screen a person sees; the installer, whose errors stay on the console's terminal, does not
// tell it again.
#include "boot/tests/BootConsoleRun.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "platform/os/tests/TempRoot.h"
#include "programs/zavorirov/tests/InstallDisc.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "tests/pseudo_terminal/TerminalProgram.h"
#include "tests/pseudo_terminal/TerminalScreen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr u32 kExchangeMs = 30000;
constexpr u32 kProgramMs = 60000;  // a console and the program it started, run to their end
// Boot menu buttons of the remote.
constexpr u8 kUpdateOrvex = 9, kDiagnostics = 17;
constexpr int kRestartStatus = 64;  // the console asked the machine to restart

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

class StartedByTheConsoleTest : public ::testing::Test {
 protected:
  StartedByTheConsoleTest() {
    root.Put("Settings.ini", ORVEX_SECTION + "SimulatedCards=n:1\nMidiIn=s:none\nMidiOut=s:none\n" +
                                 "[Platform]\nMediaA=s:WriteProtect\n");
    media = root.Path() + "/Settings.ini: [Platform] MediaA=s:WriteProtect is not Ready, Absent, Empty or "
                          "WriteProtected: the drive is taken as Ready";
  }

  // The console on pipes, its errors among its output, its remote on COM1 choosing the menu
  // item (a silent one on COM2): its exit status, *output what it and what it started wrote.
  int ChooseFromTheMenu(u8 item, std::string* output) {
    cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_MENU)), silent;
    silent.SetSilent(true);
    cBootConsoleRun console;
    if (console.Start(root.Path(), &remote, &silent, true) <= 0) return -1;
    const bool menuShown = remote.WaitUntil([&] { return MenuShown(remote); }, kExchangeMs);
    if (menuShown) remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {item, 0});
    const int status = menuShown ? console.Wait() : -1;
    *output = console.Output();
    return status;
  }

  TempRoot root;
  std::string media;  // the problem as told, without its line end
};

// The console on a terminal of 80 columns tells the problem, then replaces itself with
// TestBench, chosen from its menu: the screen covers the console's line, so TestBench shows
// the problem in its console, each of its rows at 80 columns, before the banner's end. Read
// on the terminal's screen as a person sees it (a line written and then covered by the
// screen does not count).
TEST_F(StartedByTheConsoleTest, TestBenchStartedByTheConsoleShowsWhatTheConsoleTold) {
  cRemotePeer remote(BootMode(PSYS_PREFER_CBOOT_MENU));
  ASSERT_TRUE(remote.Start());
  cTerminalProgram::OPTIONS options;
  cTerminalProgram console({STARTUP_CONSOLE_PATH, "--root", root.Path(), "--com1", remote.DevicePath()}, options);
  ASSERT_TRUE(console.Started());
  ASSERT_TRUE(remote.WaitUntil([&] { return MenuShown(remote); }, kExchangeMs)) << console.Received();
  remote.SendSystemMessage(PSYS_MENU_SELECTION_DATA, {kDiagnostics, 0});
  const size_t handedOver = console.WaitFor("Running \"D:\\Orvex\\App\\TestBench.exe\" ...", 0, kExchangeMs);
  ASSERT_NE(handedOver, std::string::npos) << console.Received();
  std::vector<std::string> screen;
  const auto bannerShown = [&](const std::string& received) {
    screen = TerminalScreenRows(received, options.rows, options.columns);
    return std::find(screen.begin(), screen.end(), "Press 0 for a list of tests.") != screen.end();
  };
  const bool bannerDrawn = console.WaitUntil(bannerShown, kProgramMs);
  console.Stop();
  const std::string terminal = console.Received();
  std::string shown;
  for (const std::string& row : screen) shown += row + "\n";
  ASSERT_TRUE(bannerDrawn) << shown;
  EXPECT_EQ(Count(terminal.substr(0, handedOver), media + "\r\n"), 1u) << terminal;
  // The problem's rows, one under the other, below the version line.
  std::vector<std::string> rows;
  for (size_t at = 0; at < media.size(); at += options.columns) {
    std::string row = media.substr(at, options.columns);
    rows.push_back(row.erase(row.find_last_not_of(' ') + 1));
  }
  const auto version = std::find_if(screen.begin(), screen.end(), [](const std::string& row) { return row.rfind("Version 1.12 ", 0) == 0; });
  ASSERT_NE(version, screen.end()) << shown;
  EXPECT_NE(std::search(version, screen.end(), rows.begin(), rows.end()), screen.end()) << shown;
}

// Without a terminal TestBench refuses to start: it tells the problems it held for its
// screen on standard error, but not again what the console told there.
TEST_F(StartedByTheConsoleTest, TestBenchStartedByTheConsoleWithoutATerminalToldOncePerStart) {
  std::string output;
  EXPECT_EQ(ChooseFromTheMenu(kDiagnostics, &output), 1) << output;
  ASSERT_NE(output.find("TestBench: no terminal; use --headless"), std::string::npos) << output;
  EXPECT_EQ(Count(output, media + "\n"), 1u) << output;
}

// The console runs the install from its menu: the installer reads the same settings, and its
// errors go to the console's terminal, where the console told the problem already.
TEST_F(StartedByTheConsoleTest, InstallStartedByTheConsoleToldOncePerStart) {
  WriteFirmwareImage(root.Path(), 2, 0, 'A');  // the remote test peer's own version
  root.Put("C/boot.ini", BootIni(2));
  PutInstallDisc(root.Path());
  std::string output;
  ASSERT_EQ(ChooseFromTheMenu(kUpdateOrvex, &output), kRestartStatus) << output;
  ASSERT_EQ(root.Read("C/boot.ini"), BootIni(3)) << output;
  EXPECT_EQ(Count(output, media + "\n"), 1u) << output;
}

}  // namespace
