/*
 * Drives the test bench frame's settings form, Help and View menu items and Tools dialogs through
 * desk input lines (show, click id, type id text). The tests then check the console settings,
 * TestBench.ini on the simulated F drive, the link switches and the console text. RecordingLinks
 * stands in for the frame's links and logs each switch as a string. RemoteSwitchTest instead gives
 * the frame its own ports, so a remote link really opens a serial device or fails to. Input is
 * posted before a menu choice because the form reads it while it runs.
 */
#include "diagnostics/app/DiagMenu.h"
#include "diagnostics/tests/TestBenchFixture.h"
#include "platform/os/Files.h"
#include "platform/serial/SerialPortMap.h"
#include "tests/remote_peer/cRemotePeer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <string>
#include <vector>

namespace {

using namespace testbench_fixture;

// Stands in for the frame's links, logging each switch as a line that the tests compare whole.
class RecordingLinks : public iDiagLinks {
 public:
  // Reports success exactly when asked to switch on.
  bool EnableTerminal(bool on, s32 port) override {
    calls.push_back("terminal " + std::to_string(on) + " " + std::to_string(port));
    return on;
  }
  void MoveRemoteLink(s32 link) override { calls.push_back("move " + std::to_string(link)); }
  void EnableRemoteLink(bool on, s32 link) override {
    calls.push_back("remote " + std::to_string(on) + " " + std::to_string(link));
  }
  std::vector<std::string> calls;
};

// The frame with its settings form, run from the Help menu with input lines queued first.
class SettingsFormTest : public TestBenchStartTest {
 protected:
  // Message boxes land in messages, and each show dump of a form lands in replies.
  void SetUp() override {
    frame = Start();
    frame->SetLinks(&links);
    frame->Desk().SetMessageSink([this](const std::string& line) { messages.push_back(line); });
    frame->Desk().SetReplySink([this](const std::string& line) { replies.push_back(line); });
  }
  // The lines are queued before Choose because the form reads them while it runs; the form must be
  // closed by the time Choose returns.
  void RunSettings(const std::vector<std::string>& input) {
    for (const std::string& line : input) frame->Desk().PostInput(line);
    ASSERT_TRUE(frame->Menu().Choose("Help/Global Settings"));
    EXPECT_EQ(frame->Desk().Active(), nullptr);
  }
  // Empty while nothing has been written.
  std::string Ini() const { return root.Read("F/Orvex/Diags/TestBench.ini"); }
  DIAG_SETTINGS& Settings() { return frame->Console().Settings(); }

  std::unique_ptr<cTestBenchFrame> frame;
  RecordingLinks links;
  std::vector<std::string> messages, replies;
};

TEST_F(SettingsFormTest, TheLogToggleActsAtOnceAndCancelKeepsWhatTheTogglesDid) {
  // 1012 toggles the log file, 1014 is the board revision box and 2 is Cancel.
  RunSettings({"click 1012", "type 1014 7", "click 2"});
  // The log toggle took effect at once, and Cancel did not undo it.
  EXPECT_TRUE(frame->Console().Log().IsOpen());
  EXPECT_EQ(Settings().logFileEnable, 1);
  EXPECT_EQ(Settings().boardRev, 1) << "Cancel takes no values";
  EXPECT_EQ(Ini(), "") << "Cancel writes nothing";
  // Console input now reaches err.txt.
  driver.TypeAndSettle("echo x\r");
  EXPECT_NE(root.Read("F/Orvex/Diags/err.txt").find("echo x"), std::string::npos);

  // show dumps the form with the log box ticked; clicking the box again closes the log at once.
  RunSettings({"show", "click 1012", "click 2"});
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_NE(replies[0].find("1012 [x] Enable Log File\n"), std::string::npos) << "the form shows the open log";
  EXPECT_FALSE(frame->Console().Log().IsOpen());
  EXPECT_EQ(Settings().logFileEnable, 0);
}

TEST_F(SettingsFormTest, OkTakesTheValuesKeepsThePortsApartAndWritesTheFile) {
  // 1047 and 1044 are both typed as 1; OK moves the terminal to 2 so the two ports stay apart,
  // 1045 sets haltScript and 1005 takes the help path.
  RunSettings({"type 1047 1", "type 1044 1", "type 1014 3", "click 1045", "type 1005 D:\\Help", "click 1"});
  EXPECT_EQ(Settings().terminalPort, 2);
  EXPECT_EQ(Settings().boardRev, 3);
  EXPECT_EQ(Settings().haltScript, 1);
  const std::string ini = Ini();
  EXPECT_NE(ini.find("TerminalPort=0200000002"), std::string::npos) << ini;
  EXPECT_NE(ini.find("PelloranPort=0100000001"), std::string::npos) << ini;
  EXPECT_NE(ini.find("BoardRev=0300000003"), std::string::npos) << ini;
  EXPECT_NE(ini.find("HelpFilePath=D:\\Help"), std::string::npos) << ini;
  // The only link call is the remote moved to its new port, logged as move 0.
  EXPECT_EQ(links.calls, std::vector<std::string>{"move 0"});

  // Reopening after OK shows the saved values, read from the file.
  RunSettings({"show", "click 2"});  // the next opening reads the file
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_NE(replies[0].find("1014 Board Rev: 3\n"), std::string::npos) << replies[0];
  EXPECT_NE(replies[0].find("1044 Terminal Port: 2\n"), std::string::npos) << replies[0];
}

TEST_F(SettingsFormTest, APortOutsideItsRangeStopsOkWithTheRangeMessage) {
  // Port 3 is out of range, so OK shows the range message titled with the form's name and leaves
  // the form open; typing 2 lets the second OK through.
  RunSettings({"type 1047 3", "click 1", "type 1047 2", "click 1"});
  EXPECT_EQ(messages, std::vector<std::string>{"Global Settings (saved in the Registry): Enter a number from 1 to 2."});
  EXPECT_EQ(Settings().pelloranPort, 2);
  // The terminal keeps 1, already apart from the remote's 2.
  EXPECT_EQ(Settings().terminalPort, 1);
}

TEST_F(SettingsFormTest, TheTerminalAndRemoteBoxesSwitchTheirLinksAtOnce) {
  // 1013 and 1046 switch the terminal and remote links at once; the Cancel that follows undoes
  // neither switch nor its setting.
  RunSettings({"type 1044 1", "click 1013", "type 1047 2", "click 1046", "click 2"});
  // The terminal switches on at the port typed in the form, 1, before any OK.
  EXPECT_EQ(links.calls, (std::vector<std::string>{"terminal 1 1", "remote 0 1"}));
  EXPECT_EQ(Settings().terminalEnable, 1);
  EXPECT_EQ(Settings().pelloranEnable, 0);
}

TEST_F(SettingsFormTest, TheMenuShowsAboutTogglesTheStatusBarAndExits) {
  // show and click 1 are queued for the About box, which reads them when it opens.
  frame->Desk().PostInput("show");
  frame->Desk().PostInput("click 1");
  ASSERT_TRUE(frame->Menu().Choose("Help/About"));
  ASSERT_EQ(replies.size(), 1u);
  EXPECT_NE(replies[0].find("Orvex Diags Version 1.12"), std::string::npos);
  // The status bar starts checked.
  EXPECT_TRUE(frame->Menu().Checked(DIAG_MENU_STATUS_BAR));
  frame->Menu().Choose("View/Status Bar");
  EXPECT_FALSE(frame->Menu().Checked(DIAG_MENU_STATUS_BAR));
  frame->Desk().Input("menu File/Exit");
  // File/Exit sets the loop's quit request.
  EXPECT_TRUE(loop.QuitRequested());
}

TEST_F(SettingsFormTest, TheToolsMenuOpensEachDialogOnceAndTheFrameClosesIt) {
  std::vector<std::string> items;
  // Collects the Tools menu's item texts in order.
  for (const MENU& menu : frame->Menu().Menus()) {
    if (menu.title != "Tools") continue;
    for (const MENU_ITEM& item : menu.items) items.push_back(item.text);
  }
  EXPECT_EQ(items, (std::vector<std::string>{"PeekZ80 Tool", "Poke Z80 Tool", "Peek 56k Tool", "Poke 56k Tool",
                                             "IO Clock Board Tool", "CMix Host Register Tool", "Serial Audio Tool",
                                             "AES Board Reg Tool", "Dorazadov ADF Tool", "Dorazadov DRAM Tool"}));
  frame->Desk().Input("menu Tools/Dorazadov DRAM Tool");
  EXPECT_EQ(frame->Desk().Windows().size(), 1u);
  // 1053 closes the DRAM tool, and the window is gone once the messages are pumped.
  frame->Desk().Input("click 1053");
  loop.PumpMessages();
  EXPECT_EQ(frame->Desk().Active(), nullptr);
  frame->Desk().Input("menu Tools/PeekZ80 Tool");
  frame->Desk().Input("menu Tools/PeekZ80 Tool");
  // Choosing a tool whose dialog is open still leaves one window.
  EXPECT_EQ(frame->Desk().Windows().size(), 1u);
  // Click 2 on the PeekZ80 dialog posts a close message; the window stays until the loop pumps it.
  frame->Desk().Input("click 2");
  EXPECT_EQ(frame->Desk().Windows().size(), 1u) << "closed by the frame's message";
  loop.PumpMessages();
  EXPECT_EQ(frame->Desk().Active(), nullptr);
  // Without dialog tools, a tool's action shows a message box instead of running.
  frame->SetDialogTools(nullptr);
  frame->Desk().Input("menu Tools/Serial Audio Tool");
  frame->Desk().Input("click 1048");
  EXPECT_EQ(messages, std::vector<std::string>{"Serial Audio Tool: The card tools are not available."});
}

TEST_F(SettingsFormTest, TheBoardDialogsReadAndWriteTheSimulatedBackplane) {
  // Queued for the IO Clock Board dialog: show dumps it, and 1 is OK.
  frame->Desk().PostInput("show");
  frame->Desk().PostInput("click 1039");  // PWCLK_EN
  frame->Desk().PostInput("click 1");
  frame->Desk().Input("menu Tools/IO Clock Board Tool");
  ASSERT_FALSE(replies.empty());
  // The dump shows the simulated board's version, 2.
  EXPECT_NE(replies[0].find("1029 Board Version:\n  2\n"), std::string::npos) << replies[0];
  frame->Desk().Input("menu Tools/AES Board Reg Tool");
  frame->Desk().Input("click 1074");  // Get ID
  // Get ID writes the AES board's id into its box.
  EXPECT_EQ(frame->ToolDialogs().Dialog(DIAG_AES_REGISTER).Form().Text(TOOL_AES_BOX), "0x33");
}

TEST_F(SettingsFormTest, TheMemoryDialogsShowWhatTheTypedCommandsShowOnTheConsolesAndInTheirBoxes) {
  // The typed commands run first; their console text is kept to compare with the dialogs' boxes.
  driver.TypeAndSettle("REVERBCARDTOOLS\r");
  driver.TakeText();
  driver.TypeAndSettle("POKE56K 0 0 9D0000 5A\r");
  driver.TypeAndSettle("PEEK56K 0 0 9D0000 1\r");
  driver.TypeAndSettle("POKEZ80 0 0 0 3600 77\r");
  driver.TypeAndSettle("PEEKZ80 0 0 0 3600 1\r");
  const std::string typed = driver.TakeText();

  frame->Desk().Input("menu Tools/Poke 56k Tool");
  frame->Desk().Input("type 1024 A5");
  // The dialog's default address is 9D0000, so A5 overwrites the 5A typed above.
  frame->Desk().Input("click 1025");  // the default address "9d0000"
  cForm& poke56k = frame->ToolDialogs().Dialog(DIAG_POKE_56K).Form();
  EXPECT_EQ(poke56k.Text(TOOL_STATUS), "56k Poked\r\n");
  frame->Desk().Input("menu Tools/Peek 56k Tool");
  frame->Desk().Input("type 1016 1");
  frame->Desk().Input("click 1018");
  const std::string peek56k = frame->ToolDialogs().Dialog(DIAG_PEEK_56K).Form().Text(TOOL_OUTPUT);
  // The peek dialog uses the same layout as the typed PEEK56K.
  EXPECT_EQ(peek56k, "009D0000:  0000A5\n");
  frame->Desk().Input("menu Tools/PeekZ80 Tool");
  // Clears the console text so the last check sees only what the dialog's peek echoed.
  driver.TakeText();
  frame->Desk().Input("click 1018");  // 3600, count 1
  const std::string box = frame->ToolDialogs().Dialog(DIAG_PEEK_Z80).Form().Text(TOOL_OUTPUT);
  // The PeekZ80 dialog defaults to 3600 and one byte, so it reads back the 77 poked from the
  // console.
  EXPECT_EQ(box, "3600:  77\n");
  EXPECT_NE(typed.find(box), std::string::npos) << typed;
  EXPECT_NE(driver.TakeText().find(box), std::string::npos) << "the consoles show it too";
}

TEST_F(SettingsFormTest, TheProgramTakesMenuAndFormLinesAmongItsKeys) {
  // The frame is dropped so the program runs on its own over the same root.
  frame.reset();
  // Lines starting with ESC are menu and form input and the rest are keys; the form here types
  // both ports as 2.
  const std::string output = RunProgram(root.Path(),
                                        "echo a\n\x1bmenu Help/Global Settings\n\x1btype 1047 2\n\x1btype 1044 2\n"
                                        "\x1b" "click 1\necho b\n\x1bmenu Help/Nothing\n");
  // OK moved the remote to COM2, which has no device here: the move was tried and told.
  EXPECT_NE(output.find(" A\r\n>\r\nRemote 2 (COM2:): no device is set for the port\r\necho b\n\r B\r\n>"
                        "no menu item Help/Nothing\n"),
            std::string::npos)
      << output;
  const std::string ini = Ini();
  // With both ports typed as 2, OK keeps the remote on 2 and moves the terminal to 1, the mirror
  // of the case where both were 1.
  EXPECT_NE(ini.find("TerminalPort=0100000001"), std::string::npos) << ini;
  EXPECT_NE(ini.find("PelloranPort=0200000002"), std::string::npos) << ini;
}

// OK on a drive that takes no write (a read-only TestBench.ini, a full drive) tells the
// console why the values are not saved; they hold for this run and the file stays as it was.
TEST_F(SettingsFormTest, OkThatCannotSaveTellsTheConsoleAndLeavesTheFile) {
  // A first save gives the file a known content to compare against.
  RunSettings({"type 1014 3", "click 1"});
  const std::string saved = Ini();
  ASSERT_NE(saved.find("BoardRev=0300000003"), std::string::npos);
  const std::string file = root.Path() + "/F/Orvex/Diags/TestBench.ini";
  const std::pair<const char*, int> cases[] = {{"read-only", EACCES}, {"full drive", ENOSPC}};
  for (const auto& [what, error] : cases) {
    SCOPED_TRACE(what);
    if (error == EACCES) {
      // The read-only case marks the file itself.
      ASSERT_TRUE(OsSetFileReadOnly("F:\\Orvex\\Diags\\TestBench.ini", true));
    } else {
      // Sums the bytes already on F so the capacity leaves no room for another write.
      u64 used = 0;
      for (const auto& entry : std::filesystem::recursive_directory_iterator(root.Path() + "/F")) {
        if (entry.is_regular_file()) used += entry.file_size();
      }
      OsSetMediaCapacity('F', static_cast<u32>(used));
    }
    driver.TakeText();
    RunSettings({"type 1014 4", "click 1"});
    // The console names the file and the system's reason for this case's error, as strerror gives
    // it.
    EXPECT_NE(driver.Text().find("The Global Settings are not saved: cannot write F:\\Orvex\\Diags\\TestBench.ini: " +
                                 std::string(std::strerror(error)) + "\r\n"),
              std::string::npos)
        << driver.Text();
    // The new value holds in memory for this run.
    EXPECT_EQ(Settings().boardRev, 4);
    EXPECT_EQ(Ini(), saved);
    // No temporary .new file is left beside it.
    EXPECT_FALSE(std::filesystem::exists(file + ".new"));
    // Clears the read-only mark and resets the capacity before the next case.
    OsSetFileReadOnly("F:\\Orvex\\Diags\\TestBench.ini", false);
    OsSetMediaCapacity('F', 0);
  }
  driver.TakeText();
  RunSettings({"type 1014 5", "click 1"});
  // With both conditions gone, OK saves again and says nothing.
  EXPECT_EQ(driver.Text().find("not saved"), std::string::npos) << driver.Text();
  EXPECT_NE(Ini().find("BoardRev=0500000005"), std::string::npos);
}

// The form's remote switch and OK's port move start the link at once, on the frame's own
// ports: a link that does not start is told on the console once, with the device and the
// system's reason (a port without a device too: the user asked for the remote just now), and
// the console goes on without the remote.
class RemoteSwitchTest : public SettingsFormTest {
 protected:
  void SetUp() override {
    SettingsFormTest::SetUp();
    // The frame's own ports replace RecordingLinks, so a switch opens a real serial device.
    frame->SetLinks(&frame->Ports());
  }
  void TearDown() override {
    // The frame goes first, so its links close before the device names are cleared.
    frame.reset();
    SetSerialPortDevice("COM1:", "");
    SetSerialPortDevice("COM2:", "");
  }
  // How often the console was told of the remote on COM2 since the last look.
  size_t ToldOfTheSecondRemote() {
    // Takes the console text, so each count covers only what came since the previous call.
    const std::string text = driver.TakeText();
    size_t told = 0;
    // Each search starts one past the last hit.
    for (size_t at = text.find("Remote 2 (COM2:): "); at != std::string::npos; at = text.find("Remote 2 (COM2:): ", at + 1)) ++told;
    return told;
  }
};

TEST_F(RemoteSwitchTest, ALinkTheFormCannotStartIsToldOnceAndTheConsoleGoesOn) {
  // A peer gives COM1 a device, while COM2 names a path that does not exist.
  cRemotePeer remote(BootFirmwarePeerOptions(0));
  ASSERT_TRUE(remote.Start());
  SetSerialPortDevice("COM1:", remote.DevicePath().c_str());
  const std::string missing = root.Path() + "/ttyNOPE";
  SetSerialPortDevice("COM2:", missing.c_str());
  const std::string cannotOpen = "\r\nRemote 2 (COM2:): cannot open " + missing + ": No such file or directory\r\n";

  // The two clicks switch the remote off and then on; it starts on COM1, so nothing about COM2 is
  // told.
  RunSettings({"click 1046", "click 1046", "click 2"});  // switched off, then on, on COM1
  EXPECT_TRUE(frame->Ports().Remote().IsStarted());
  EXPECT_EQ(ToldOfTheSecondRemote(), 0u);

  // Moving the running link to COM2 stops it and tells the open failure once.
  RunSettings({"type 1047 2", "click 1"});  // OK moves the running link to COM2
  EXPECT_FALSE(frame->Ports().Remote().IsStarted());
  EXPECT_NE(driver.Text().find(cannotOpen), std::string::npos) << driver.Text();
  EXPECT_EQ(ToldOfTheSecondRemote(), 1u);

  // Each new try on COM2 tells its failure once more, with the same text.
  RunSettings({"click 1046", "click 1046", "click 2"});  // switched off, then on, on COM2
  EXPECT_NE(driver.Text().find(cannotOpen), std::string::npos) << driver.Text();
  EXPECT_EQ(ToldOfTheSecondRemote(), 1u);

  // With no device set, the failure is told as such, once.
  SetSerialPortDevice("COM2:", "");
  RunSettings({"click 1046", "click 1046", "click 2"});
  EXPECT_NE(driver.Text().find("\r\nRemote 2 (COM2:): no device is set for the port\r\n"), std::string::npos)
      << driver.Text();
  EXPECT_EQ(ToldOfTheSecondRemote(), 1u);

  // The console still takes typed commands after the failed links.
  driver.TypeAndSettle("echo on\r");
  EXPECT_NE(driver.Text().find(" ON\r\n>"), std::string::npos) << driver.Text();
}

// A link that did not start (the frame started with no device on COM1) is tried on the port
// OK moves it to, whether it ran before or not: told when it does not start there either,
// running when it does. With the remote switched off a move only takes the port.
TEST_F(RemoteSwitchTest, ALinkThatDidNotStartIsTriedOnThePortOkMovesItTo) {
  // The frame started with no device on COM1, so the remote is not running.
  ASSERT_FALSE(frame->Ports().Remote().IsStarted());
  const std::string missing = root.Path() + "/ttyNOPE";
  SetSerialPortDevice("COM2:", missing.c_str());
  // The move to COM2 tries the link even though it never ran, and tells the failure.
  RunSettings({"type 1047 2", "click 1"});
  EXPECT_NE(driver.Text().find("\r\nRemote 2 (COM2:): cannot open " + missing + ": No such file or directory\r\n"),
            std::string::npos)
      << driver.Text();
  EXPECT_EQ(ToldOfTheSecondRemote(), 1u);

  cRemotePeer remote(BootFirmwarePeerOptions(0));
  ASSERT_TRUE(remote.Start());
  SetSerialPortDevice("COM1:", remote.DevicePath().c_str());
  // Back on port 1 with a peer, the link starts; Port counts from 0, so port 1 reads as 0.
  RunSettings({"type 1047 1", "click 1"});
  EXPECT_TRUE(frame->Ports().Remote().IsStarted());
  EXPECT_EQ(frame->Ports().Remote().Port(), 0);

  // With the remote switched off first, the move only changes the port: nothing starts and nothing
  // is told.
  RunSettings({"click 1046", "type 1047 2", "click 1"});
  EXPECT_FALSE(frame->Ports().Remote().IsStarted());
  EXPECT_EQ(frame->Ports().Remote().Port(), 1);
  EXPECT_EQ(ToldOfTheSecondRemote(), 0u);
}

}  // namespace
