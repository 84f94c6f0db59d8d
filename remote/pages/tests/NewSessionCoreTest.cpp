// "1 - New Session" from the AUTO tab on a started core whose root holds no factory
// programs, as every root this system makes: with an algorithm the user loaded on Edit
// mode's algorithm page (SELECT) the session opens and keeps the algorithm; on a full
// writeable drive the session is refused and the remote says so.
#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "platform/os/Files.h"
#include "platform/os/tests/RefusingDrive.h"
#include "remote/pages/tests/AutomationTabCoreFixture.h"

#include <algorithm>
#include <filesystem>

namespace {

constexpr u32 kPentaSheet = 0x104;
constexpr u16 kBoxText = 1025;    // the message box's text
constexpr u16 kSetupName = 1030;  // the session setup form's name field
constexpr u8 kOkColumn = 3;       // a notice's OK

class NewSessionCoreTest : public AutomationTabOnCore {
 protected:
  void TearDown() override {
    OsSetMediaCapacity('F', 0);
    AutomationTabOnCore::TearDown();
  }

  // The core starts with the plug-in module in its algorithm folder; the card's default
  // group gives machine 1 the type the module's algorithm runs in.
  void StartWithModule() {
    TestPluginFolder(mRoot).Add("PentaSheet", "PentaSheet.so");
    ASSERT_NO_FATAL_FAILURE(StartAndLink());
  }

  std::string BoxText() const { return AsText(Last(OBJECT_MESSAGE_BOX, kBoxText)); }

  // Edit mode's algorithm page, SELECT, and the menu's first algorithm: the user's load of
  // an algorithm without a program on machine 1.
  void SelectAlgorithm() {
    ASSERT_NO_FATAL_FAILURE(OpenAlgorithmMenu("PentaSheet"));
    // Digits choose items by position: the first, "None Selected", takes 1.
    ASSERT_TRUE(Digit(2));
    ASSERT_TRUE(Eventually([&] {
      return mCore->GetSystemDatabase()->CurrentAlgorithmID(0, 0) == static_cast<s32>(kPentaSheet);
    })) << ReadLog();
    // The core signals the load after it took the algorithm; until the remote has shown the
    // load's status (no program, so no name) that status can still overwrite the next page's.
    // The page's own status may follow it at once, so every text shown counts.
    ASSERT_TRUE(Eventually([&] {
      const std::vector<std::string> texts = remote.StatusTexts();
      return std::find(texts.begin(), texts.end(), " Loaded") != texts.end();
    })) << testing::PrintToString(remote.StatusTexts());
  }

  // The session menu's New item, chosen on the AUTO tab.
  void ChooseNewSession() {
    ASSERT_NO_FATAL_FAILURE(ShowLibrary());
    ASSERT_TRUE(OpenMenu(2)) << MenuCount();
    ASSERT_TRUE(Choose(1));
  }
};

TEST_F(NewSessionCoreTest, ANewSessionOpensAndKeepsAnAlgorithmLoadedWithoutAProgram) {
  ASSERT_NO_FATAL_FAILURE(StartWithModule());
  ASSERT_NO_FATAL_FAILURE(SelectAlgorithm());
  ASSERT_NO_FATAL_FAILURE(ChooseNewSession());

  // The session is open on the remote: its setup page shows the new session.
  ASSERT_TRUE(Eventually([&] {
    return ShownAndIdle(OBJECT_SESSION_SETUP) && AsText(Last(OBJECT_SESSION_SETUP, kSetupName)) == "New Session";
  })) << ReadLog();
  EXPECT_TRUE(mCore->IsAutomationActive());
  // Nothing replaced the user's algorithm, and the log says once what the session keeps.
  EXPECT_EQ(static_cast<s32>(kPentaSheet), mCore->GetSystemDatabase()->CurrentAlgorithmID(0, 0));
  const std::string log = ReadLog();
  const std::string note = "Session: Card:0 Mach:0 keeps algorithm";
  EXPECT_NE(std::string::npos, log.find(note)) << log;
  EXPECT_EQ(log.find(note), log.rfind(note)) << log;
  EXPECT_EQ(std::string::npos, log.find("Failed creating session")) << log;
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

TEST_F(NewSessionCoreTest, ANewSessionRefusedOnAFullDriveShowsItsFailure) {
  ASSERT_NO_FATAL_FAILURE(StartAndLink());
  // The writeable drive holds what it holds now and not a byte more.
  cRefusingDrive full('F', DRIVE_FAULT::FULL);
  ASSERT_NO_FATAL_FAILURE(ChooseNewSession());

  // The busy notice gives way to the failure and the system's reason, which OK closes; no
  // session opened.
  const std::string failure = "ERROR: Automation Operation Failed (No space left on device)\nPress OK to continue";
  ASSERT_TRUE(Eventually([&] { return Shown(OBJECT_MESSAGE_BOX) && BoxText() == failure; })) << BoxText();
  EXPECT_FALSE(mCore->IsAutomationActive());
  EXPECT_NE(std::string::npos, ReadLog().find("Failed creating session")) << ReadLog();
  EXPECT_EQ("Automation Operation Failed", Status());
  ASSERT_TRUE(Press(KEY_SOFT_FIRST + kOkColumn));  // the box takes the key
  EXPECT_TRUE(Eventually([&] { return !Shown(OBJECT_MESSAGE_BOX); }));
  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
