// What the boot console tells of the settings, and what the programs it starts from its menu
// tell, as a site sees them: the built console on a root whose settings hold a value it
// cannot use, its remote (the remote test peer) choosing from the menu. TestBench, whose
// screen covers the console's lines, shows the problem in its console, whole at the
// terminal's 80 columns; the installer, whose errors stay on the console's terminal, does not
// tell it again.
#include "boot/tests/BootConsoleRun.h"
#include "platform/os/tests/MachineSettingsText.h"
#include "platform/os/tests/TempRoot.h"
#include "programs/zavorirov/tests/InstallDisc.h"
#include "remote/bridge/tests/FirmwareImage.h"
#include "tests/pseudo_terminal/TerminalProgram.h"

#include <gtest/gtest.h>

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
// the problem in its console, each of its rows at 80 columns, before the banner's end.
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
  const bool bannerDrawn = console.WaitFor("Press 0 for a list of tests.", handedOver, kProgramMs) != std::string::npos;
  console.Stop();
  const std::string terminal = console.Received();
  ASSERT_TRUE(bannerDrawn) << terminal;
  EXPECT_EQ(Count(terminal.substr(0, handedOver), media + "\r\n"), 1u) << terminal;
  // Each row as the screen is sent it: the terminal moves over blanks at a row's ends.
  const std::string screen = terminal.substr(handedOver);
  size_t at = 0;
  for (size_t row = 0; row < media.size(); row += options.columns) {
    std::string text = media.substr(row, options.columns);
    text = text.substr(text.find_first_not_of(' '));
    text.erase(text.find_last_not_of(' ') + 1);
    at = screen.find(text, at);
    ASSERT_NE(at, std::string::npos) << "row " << row / options.columns << " '" << text << "' of " << screen;
  }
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
