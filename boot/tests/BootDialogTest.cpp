/*
 * Tests cBootDialog's handling of remote messages, with a FakeBootServices double recording what
 * it sends, logs, shows and decides. Each record is built here as the byte 5, then the message id,
 * then the data, and passed to HandleRecord one at a time. The cases cover replies to system
 * messages, the firmware check, the install and update offers, the boot menu and its buttons, and
 * typed confirmation lines. A shared BOOT_CONSOLE_SHARED object carries the install offer from one
 * dialog to the next. The decision event shows whether a final decision was signalled.
 */
#include "boot/cBootDialog.h"

#include "boot/tests/FakeBootServices.h"
#include "platform/os/Clock.h"
#include "platform/os/Handles.h"
#include "platform/os/Settings.h"
#include "platform/os/tests/TempRoot.h"
#include "remote/link/SystemMessages.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using namespace boot;

void NoSleep(u32) {}

class BootDialogTest : public ::testing::Test {
 protected:
  // Sleeps become no-ops, so update and install steps that wait run instantly.
  BootDialogTest() { OsSetSleepHook(NoSleep); }
  // The event is created in the member initialiser below, so closing it here frees the one handle
  // each test makes.
  ~BootDialogTest() override { OsCloseHandle(decisionEvent); }

  // Data follows the id unchanged; with no data the record is just the two header bytes.
  void Message(u8 id, std::vector<u8> data = {}) {
    std::vector<u8> record{5, id};
    record.insert(record.end(), data.begin(), data.end());
    dialog.HandleRecord(record.data(), static_cast<u32>(record.size()));
  }
  // A menu selection carries the button number and a zero byte.
  void Button(u8 button) { Message(PSYS_MENU_SELECTION_DATA, {button, 0}); }
  // Each scan code goes in its own selection message, with 80 before the code, so typing several
  // keys takes several records.
  void Scan(std::vector<u8> codes) {
    for (u8 code : codes) Message(PSYS_MENU_SELECTION_DATA, {80, code});
  }
  // A zero timeout only polls the event, so this never blocks.
  bool DecisionSignalled() { return OsWait(decisionEvent, 0) == OsWaitResult::Signalled; }

  // Members are built in declaration order. The root exists before the services and the dialog use
  // it, and decisionEvent is made before the dialog is given it.
  TempRoot root;
  FakeBootServices services;
  BOOT_CONSOLE_SHARED shared;
  void* decisionEvent = OsCreateEvent(false, false);
  cBootDialog dialog{&services, &shared, decisionEvent};
};

// Clearing sent and log in every pass keeps each expectation to that one message.
TEST_F(BootDialogTest, AnswersTheRemotesSystemMessages) {
  struct Case {
    u8 id;
    std::vector<u16> sent;
    const char* logged;
    // The decision each message leaves; only the shutdown request changes it from 0.
    u32 decision;
  } cases[] = {
      {PSYS_I_AM_HERE, {CSYS_VREBOOT}, "Got PSYS_I_AM_HERE message|Sent CSYS_VREBOOT message|", 0},
      {PSYS_REBOOTED, {CSYS_ARE_YOU_THERE}, "Got PSYS_REBOOTED message|Sent CSYS_ARE_YOU_THERE message|", 0},
      {PSYS_APP_RUNNING, {CSYS_VREBOOT}, "Got PSYS_APP_RUNNING message|Sent CSYS_VREBOOT message|", 0},
      {PSYS_REQUEST_BOOT_INSTRUCTION, {CSYS_REQUEST_FIRMWARE_VERSION},
       "Got PSYS_REQUEST_BOOT_INSTRUCTION message|Sent CSYS_REQUEST_FIRMWARE_VERSION message|", 0},
      {PSYS_APP_REBOOTED, {}, "Got PSYS_APP_REBOOTED message|", 0},
      {12, {}, "Got PSYS_INVALID_COMMAND message|", 0},
      {PSYS_REQUEST_SHUTDOWN, {}, "Got PSYS_REQUEST_SHUTDOWN message|quitting...|", BOOT_DECISION_SHUTDOWN},
  };
  // Only the last case decides, so the event checked after the loop was signalled by the shutdown
  // request.
  for (const Case& c : cases) {
    services.sent.clear();
    services.log.clear();
    Message(c.id);
    EXPECT_EQ(services.sent, c.sent) << int(c.id);
    EXPECT_EQ(services.log, c.logged) << int(c.id);
    EXPECT_EQ(services.decision, c.decision) << int(c.id);
  }
  EXPECT_TRUE(DecisionSignalled());
}

TEST_F(BootDialogTest, EqualFirmwareRunsTheApplication) {
  // The bytes {2, 5, 'B', 9} are logged as "2.05B 9" and match the image's version, so the dialog
  // asks for the boot preference instead of offering an update. ALIVE is not final, so nothing is
  // signalled yet.
  Message(PSYS_FIRMWARE_VERSION, {2, 5, 'B', 9});
  EXPECT_EQ(services.decision, BOOT_DECISION_ALIVE);
  EXPECT_FALSE(DecisionSignalled());
  EXPECT_EQ(services.sent, std::vector<u16>{CSYS_REQUEST_BOOT_PREFERENCE});
  EXPECT_NE(services.log.find("1 Got Pelloran version: 2.05B 9\n"), std::string::npos);
  Message(PSYS_PREFER_CBOOT_APP);
  EXPECT_EQ(services.decision, BOOT_DECISION_RUN_APP);
  EXPECT_TRUE(DecisionSignalled());
  EXPECT_EQ(services.shown, "\f\n\n");
  EXPECT_EQ(dialog.State(), BOOT_STATE_MENU);
}

// With a disc present, the first dialog to reach the preference shows the install offer and sets
// shared.offerShown. A second dialog on the same shared state skips the offer and runs the
// application.
TEST_F(BootDialogTest, ADiscBringsTheInstallOfferOnce) {
  services.disc = true;
  Message(PSYS_FIRMWARE_VERSION, {2, 5, 'B', 9});
  Message(PSYS_PREFER_CBOOT_APP);
  EXPECT_EQ(dialog.State(), BOOT_STATE_INSTALL_PROMPT);
  EXPECT_EQ(services.shown,
            "\f\n\n\nInstall disc found in drive  -  [ ORVEX DISC ]\n\n"
            "Update / Install Orvex : press '1' to install\n"
            "                        press '0' to continue with no install\n\n");
  EXPECT_TRUE(shared.offerShown.load());
  Button(33);  // '0': go on without installing, the firmware matches, the application runs
  EXPECT_EQ(services.decision, BOOT_DECISION_RUN_APP);
  EXPECT_EQ(services.installs, 0u);

  // A new services double and dialog, sharing only `shared` and the event, stand in for the second
  // remote's session.
  FakeBootServices second;
  second.disc = true;
  cBootDialog other(&second, &shared, decisionEvent);
  std::vector<u8> version{5, PSYS_FIRMWARE_VERSION, 2, 5, 'B', 9}, prefer{5, PSYS_PREFER_CBOOT_APP};
  other.HandleRecord(version.data(), 6);
  other.HandleRecord(prefer.data(), 2);
  EXPECT_EQ(second.decision, BOOT_DECISION_RUN_APP);  // no second offer
}

TEST_F(BootDialogTest, InstallFromTheOfferDecidesAReboot) {
  services.disc = true;
  Message(PSYS_FIRMWARE_VERSION, {2, 5, 'B', 9});
  Message(PSYS_PREFER_CBOOT_APP);
  Button(8);  // '1'
  EXPECT_EQ(services.installs, 1u);
  EXPECT_EQ(services.decision, BOOT_DECISION_REBOOT);
  EXPECT_NE(services.shown.find("Updating Orvex Software\nA restart of the Orvex will be needed when Done...\n\n"),
            std::string::npos);
}

// {2, 4, 'A', 1} is shown as "2.04A", which differs from 2.05B, so the preference leads to the
// update prompt. Choosing '1' downloads the software and asks for the version again, going back to
// the firmware check.
TEST_F(BootDialogTest, OtherFirmwareAsksAndUpdates) {
  Message(PSYS_FIRMWARE_VERSION, {2, 4, 'A', 1});
  Message(PSYS_PREFER_CBOOT_APP);
  EXPECT_EQ(dialog.State(), BOOT_STATE_UPDATE_PROMPT);
  EXPECT_NE(services.shown.find("Vexil2 Firmware Version to be Installed: 2.05B\n"
                                "        Current Vexil2 Firmware Version: 2.04A\n\n"
                                "Update needed on Vexil2; press '1' to update\n"),
            std::string::npos);
  services.sent.clear();
  Button(8);  // '1'
  EXPECT_EQ(services.updates, std::vector<u16>{CSYS_DOWNLOAD_SOFTWARE});
  EXPECT_EQ(services.sent, std::vector<u16>{CSYS_REQUEST_FIRMWARE_VERSION});
  EXPECT_EQ(dialog.State(), BOOT_STATE_FIRMWARE_CHECK);
  EXPECT_EQ(services.decision, BOOT_DECISION_ALIVE);
}

// Declining the update leaves the decision at ALIVE. The application is decided only when the next
// message arrives, here PSYS_APP_REBOOTED.
TEST_F(BootDialogTest, ZeroAtTheFirmwarePromptStartsOnlyWithTheNextMessage) {
  Message(PSYS_FIRMWARE_VERSION, {2, 4, 'A', 1});
  Message(PSYS_PREFER_CBOOT_APP);
  Button(33);  // '0'
  EXPECT_NE(services.shown.find("Not updating Vexil2 Software\n"), std::string::npos);
  EXPECT_EQ(services.decision, BOOT_DECISION_ALIVE);
  Message(PSYS_APP_REBOOTED);
  EXPECT_EQ(services.decision, BOOT_DECISION_RUN_APP);
}

// With the offer already shown and the image unreadable, the version shows as "(invalid)" and the
// dialog falls back to the menu without deciding.
TEST_F(BootDialogTest, AMissingImageAfterTheOfferEndsInTheMenu) {
  shared.offerShown = true;
  services.imageReadable = false;
  Message(PSYS_FIRMWARE_VERSION, {2, 5, 'B', 9});
  Message(PSYS_PREFER_CBOOT_APP);
  EXPECT_EQ(dialog.State(), BOOT_STATE_MENU);
  EXPECT_TRUE(dialog.MenuMode());
  EXPECT_NE(services.shown.find("  Orvex Boot Menu   -   Version: (invalid)"), std::string::npos);
  EXPECT_EQ(services.decision, BOOT_DECISION_ALIVE);
}

TEST_F(BootDialogTest, MenuHeaderAndItems) {
  // The processor speed and BIOS date come from these settings and appear in the menu header.
  OsSettingsSetNumber("HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~MHz", 450);
  OsSettingsSetString("HKLM\\HARDWARE\\DESCRIPTION\\System", "SystemBiosDate", "04/01/99");
  services.disc = true;
  Message(PSYS_PREFER_CBOOT_MENU);
  // Only the first 200 characters are compared, so everything after the fifth item is left to the
  // next check.
  EXPECT_EQ(services.shown.substr(0, 200),
            std::string("\f\n  Orvex Boot Menu   -   Version: 2.05B  Speed: 450 MHz  BIOS: 04/01/99\n\n\n"
                        "    1)  Run Orvex\n    2)  Update Orvex Software\n    3)  Update Vexil2 Boot ROM\n"
                        "    4)  Update Vexil2 Software\n    5)  Orvex Diagnostics\n").substr(0, 200));
  EXPECT_NE(services.shown.find("    8)  Copy internal log to Floppy\n\nInstall disc found in drive  -  [ ORVEX DISC ]\n"),
            std::string::npos);

  // With the BIOS date gone, "NO BIOS VERSION" follows the speed directly, and the unreadable
  // image makes the version "(invalid)".
  OsSettingsDelete("HKLM\\HARDWARE\\DESCRIPTION\\System", "SystemBiosDate");
  OsSettingsSetString("HKLM\\HARDWARE\\DESCRIPTION\\System", "Other", "x");
  services.shown.clear();
  services.imageReadable = false;
  Message(PSYS_PREFER_CBOOT_MENU);
  EXPECT_EQ(services.shown.find("\f\n  Orvex Boot Menu   -   Version: (invalid)  Speed: 450 MHz"
                                "NO BIOS VERSION\n"),
            0u);
}

// Buttons 10 and 16 ask for the boot ROM and the software downloads, in that order. Button 9
// installs only because a disc is set just before it. Button 99 matches no item, and 18 opens the
// restore confirmation line.
TEST_F(BootDialogTest, MenuButtonsAct) {
  Message(PSYS_PREFER_CBOOT_MENU);
  Button(25);
  EXPECT_EQ(services.logCopies, 1u);
  Button(10);
  Button(16);
  EXPECT_EQ(services.updates, (std::vector<u16>{CSYS_DOWNLOAD_BOOT_ROM, CSYS_DOWNLOAD_SOFTWARE}));
  services.disc = true;
  Button(9);
  EXPECT_EQ(services.installs, 1u);
  EXPECT_EQ(services.decision, BOOT_DECISION_REBOOT);
  Button(17);
  EXPECT_EQ(services.decision, BOOT_DECISION_RUN_DIAGNOSTICS);
  Button(99);  // no item
  Button(18);
  EXPECT_EQ(dialog.State(), BOOT_STATE_CONFIRM_LINE);
  EXPECT_NE(services.shown.find("<<<<                Restore Factory Default Settings               >>>>\n"),
            std::string::npos);
}

// The counters add up across cases. The second case expects resets to stay at 1, so no new reset
// happens, and the fourth adds the only erase.
TEST_F(BootDialogTest, ConfirmationsRunOnlyForExactlyOne) {
  Message(PSYS_PREFER_CBOOT_MENU);
  struct Case {
    u8 item;
    std::vector<u8> keys;  // scan codes, Enter last
    u32 resets, erases;
    const char* said;
  } cases[] = {
      {18, {0x16, 0x5A}, 1, 0, "\nRestoring Factory Default Settings...\n"},
      {18, {0x16, 0x22, 0x5A}, 1, 0, "\nNo change to Factory Default Settings...\n"},
      {24, {0x5A}, 1, 0, "\nNo change to User Objects...\n"},
      {24, {0x16, 0x5A}, 1, 1, "\nRestoring User Objects...\n"},
  };
  for (const Case& c : cases) {
    Button(c.item);
    services.shown.clear();
    Scan(c.keys);
    EXPECT_EQ(services.resets, c.resets);
    EXPECT_EQ(services.erases, c.erases);
    EXPECT_NE(services.shown.find(c.said), std::string::npos) << services.shown;
    EXPECT_EQ(dialog.State(), BOOT_STATE_MENU);
  }
}

// Typing 'a' echoes "\ba_". The first erase removes it with "\b \b\b_", and the second, on an
// empty line, echoes nothing.
TEST_F(BootDialogTest, LineEntryEchoesAndHoldsSixtyFourCharacters) {
  Message(PSYS_PREFER_CBOOT_MENU);
  Button(18);
  services.shown.clear();
  Scan({0x1C});  // 'a'
  Button(21);    // erase
  Button(21);    // nothing left to erase
  EXPECT_EQ(services.shown, "\ba_\b \b\b_");
  // Seventy presses keep only 64 characters, and Enter then completes the full line and returns to
  // the menu.
  for (int i = 0; i < 70; ++i) Button(26);  // '9'
  EXPECT_EQ(dialog.Line(), std::string(64, '9'));
  Button(36);  // Enter at 64 is taken
  EXPECT_EQ(dialog.State(), BOOT_STATE_MENU);
  EXPECT_NE(services.log.find("\n complete: " + std::string(64, '9') + "\n"), std::string::npos);
}

}  // namespace
