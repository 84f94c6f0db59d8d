// The session library end to end: a started core with one simulated card, a bridge linked up
// with the test peer (its timers fired by the test) and a second user interface on the core.
// The library lists the ten session banks; a session the other user interface creates leaves
// the library in place; Save from the session menu turns session store mode on, which marks
// the first free slot, and Enter stores the session there under the name it was given.
#include "DRAV/Automation/tests/CompletingUserInterface.h"
#include "remote/pages/tests/AutomationTabCoreFixture.h"
#include "platform/os/tests/RefusingDrive.h"

#include <algorithm>

namespace {

constexpr u16 kBrowserCursor = 1029;
constexpr u16 kBoxText = 1025;  // the message box's text
constexpr u8 kYesOrOkColumn = 3;
constexpr const char* kSessionName = "Reel 4 Mix";

class SessionLibraryCoreTest : public AutomationTabOnCore {
 protected:
  // The other user interface creates a session and names it. The remote has followed once it
  // has handled the session's result (notification 30), which ends the busy notice, and
  // whatever came before it.
  void CreateNamedSession(cCompletingUserInterface* other) {
    ASSERT_EQ(0, other->Startup());
    ASSERT_TRUE(other->ConnectToCommandProcessor());
    ASSERT_EQ(0, other->CreateSession());
    ASSERT_EQ(0u, other->NextResult());
    ASSERT_TRUE(Eventually([&] { return OptionsLabel() == "<<AUTO" && !Shown(OBJECT_MESSAGE_BOX) && remote.Settled(); }))
        << OptionsLabel();
    ASSERT_EQ(0, other->SetWorkingSessionName(kSessionName));
    ASSERT_TRUE(Eventually([&] { return remote.Settled(); }));
  }
  std::string BoxText() const { return AsText(Last(OBJECT_MESSAGE_BOX, kBoxText)); }
  // The session menu's Save and Enter on the slot it marks, the first free one of bank 1.
  void SaveIntoFirstFreeSlot() {
    ASSERT_TRUE(OpenMenu(7)) << MenuCount();
    ASSERT_TRUE(Choose(4));
    ASSERT_TRUE(Eventually([&] { return Last(OBJECT_SESSION_LIST, kListMarker) == std::vector<u8>{0}; }));
    ASSERT_TRUE(Press(KEY_ENTER));
  }
  // The failure notice with the system's reason; OK closes it.
  void ExpectFailureToldAndClose(const std::string& reason) {
    const std::string told = "ERROR: Automation Operation Failed (" + reason + ")\nPress OK to continue";
    ASSERT_TRUE(Eventually([&] { return Shown(OBJECT_MESSAGE_BOX) && BoxText() == told; })) << BoxText();
    ASSERT_TRUE(Press(static_cast<u8>(KEY_SOFT_FIRST + kYesOrOkColumn)));
    ASSERT_TRUE(Eventually([&] { return !Shown(OBJECT_MESSAGE_BOX); }));
  }
};

TEST_F(SessionLibraryCoreTest, AnotherUserInterfacesSessionIsStoredInTheFirstFreeSlot) {
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());

  // The browser shows banks 1 to 5; bank 10 chosen with 1, 0 brings up banks 6 to 10.
  ASSERT_TRUE(Press(KEY_LEFT));
  ASSERT_TRUE(Digit(1));
  ASSERT_TRUE(Digit(0));
  ASSERT_TRUE(Eventually([&] { return Last(OBJECT_SESSION_BANK_BROWSER, kBrowserCursor) == std::vector<u8>{4, 0}; }));
  const std::vector<std::string> names = BrowserNames(OBJECT_SESSION_BANK_BROWSER);
  for (u32 bank = 1; bank <= 10; ++bank) {
    const std::string name = "Session Bank " + std::to_string(bank);
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), name)) << name;
  }

  // A session of the other user interface runs; the library stays, under the transport row.
  cCompletingUserInterface other(mCore);
  ASSERT_NO_FATAL_FAILURE(CreateNamedSession(&other));
  EXPECT_TRUE(Shown(OBJECT_SESSION_LIST));
  EXPECT_FALSE(Shown(OBJECT_SESSION_SETUP));

  // The library offers screen options too: the options key hides the transport row and starts
  // the row menu's timer, whose expiry only redraws the label.
  ASSERT_TRUE(SoftKey(kOptionsColumn));
  ASSERT_TRUE(Eventually([&] { return OptionsLabel() == ">AUTOv" && TimerRunning(TIMER_OPTION_ROWS); }))
      << OptionsLabel();
  ASSERT_TRUE(peer->FireTimer(TIMER_OPTION_ROWS));
  ASSERT_TRUE(Eventually([&] { return OptionsLabel() == ">>AUTO"; })) << OptionsLabel();

  // Save turns session store mode on: bank 1 is selected again and its session 1 marked.
  ASSERT_TRUE(OpenMenu(7)) << MenuCount();
  ASSERT_TRUE(Choose(4));
  ASSERT_TRUE(Eventually([&] {
    return Last(OBJECT_SESSION_BANK_BROWSER, kBrowserCursor) == std::vector<u8>{0, 0} &&
           Last(OBJECT_SESSION_LIST, kListMarker) == std::vector<u8>{0};
  }));
  EXPECT_EQ("Empty", ListRow(OBJECT_SESSION_LIST, 0));

  // Enter stores the working session there: its folder gets the configuration archive and the
  // list shows the session under its name.
  ASSERT_TRUE(Press(KEY_ENTER));
  ASSERT_TRUE(Eventually([&] {
    return ListRow(OBJECT_SESSION_LIST, 0) == kSessionName && !Shown(OBJECT_MESSAGE_BOX);
  })) << ListRow(OBJECT_SESSION_LIST, 0);
  EXPECT_TRUE(std::filesystem::exists(ConfigArchive(0, 1)));
  EXPECT_EQ(0, mCore->GetSystemDatabase()->CurrentSessionBank());
  // Session store mode ends with the store: the header is the library's again, naming the slot.
  EXPECT_TRUE(Eventually([&] { return Header() == kLibraryHeader + std::string(" B01 S1: ") + kSessionName; }))
      << Header();

  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

// A save into a slot of a full drive fails with the drive's reason and leaves the slot
// empty; once there is room it goes through. Deleting that session from a read-only drive
// fails with that reason and the session stays.
TEST_F(SessionLibraryCoreTest, ASaveOnAFullDriveAndADeleteOnAReadOnlyOneSayWhy) {
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  cCompletingUserInterface other(mCore);
  ASSERT_NO_FATAL_FAILURE(CreateNamedSession(&other));
  // The screen options hide the transport row, so the AUTO tab's key opens the session menu.
  ASSERT_TRUE(SoftKey(kOptionsColumn));
  ASSERT_TRUE(Eventually([&] { return OptionsLabel() == ">AUTOv" && TimerRunning(TIMER_OPTION_ROWS); }))
      << OptionsLabel();
  ASSERT_TRUE(peer->FireTimer(TIMER_OPTION_ROWS));
  ASSERT_TRUE(Eventually([&] { return OptionsLabel() == ">>AUTO"; })) << OptionsLabel();

  {
    cRefusingDrive full('F', DRIVE_FAULT::FULL);
    ASSERT_NO_FATAL_FAILURE(SaveIntoFirstFreeSlot());
    ASSERT_NO_FATAL_FAILURE(ExpectFailureToldAndClose("No space left on device"));
    EXPECT_FALSE(std::filesystem::exists(ConfigArchive(0, 1)));
  }
  // Store mode stays on after the failure; CANCEL ends it, and a new Save goes through.
  ASSERT_TRUE(Press(KEY_SOFT_CANCEL));
  ASSERT_TRUE(Eventually([&] { return Header().rfind(kLibraryHeader, 0) == 0; })) << Header();
  ASSERT_NO_FATAL_FAILURE(SaveIntoFirstFreeSlot());
  ASSERT_TRUE(Eventually([&] {
    return ListRow(OBJECT_SESSION_LIST, 0) == kSessionName && !Shown(OBJECT_MESSAGE_BOX);
  })) << ListRow(OBJECT_SESSION_LIST, 0) << " / " << BoxText();
  ASSERT_TRUE(std::filesystem::exists(ConfigArchive(0, 1)));

  // The session closed, the screen options' EDIT menu, its Delete item for the marked
  // session, and YES.
  ASSERT_EQ(0, other.ExitSession());
  // The remote has followed the close once its header names no session and nothing waits.
  ASSERT_TRUE(Eventually([&] {
    return !mCore->IsAutomationActive() && Header() == kLibraryHeader && !Shown(OBJECT_MESSAGE_BOX) &&
           remote.Settled();
  })) << Header();
  // The list takes the arrows; the session is its first row.
  ASSERT_TRUE(Press(KEY_RIGHT) && Press(KEY_DOWN));
  const std::string stepped = std::string("1 - ") + kSessionName;
  ASSERT_TRUE(Eventually([&] { return Status() == stepped; })) << Status();
  cRefusingDrive readOnly('F', DRIVE_FAULT::READ_ONLY);
  ASSERT_TRUE(SoftKey(kOptionsColumn));
  ASSERT_TRUE(Eventually([&] { return Status() == "Session Options Enabled"; })) << Status();
  ASSERT_TRUE(SoftKey(0));
  ASSERT_TRUE(Eventually([&] { return Shown(OBJECT_POPUP_LIST) && MenuCount() == 2; })) << MenuCount();
  ASSERT_TRUE(Digit(2));
  ASSERT_TRUE(Eventually([&] { return Shown(OBJECT_MESSAGE_BOX) && BoxText().rfind("WARNING", 0) == 0; }))
      << BoxText();
  ASSERT_TRUE(Press(static_cast<u8>(KEY_SOFT_FIRST + kYesOrOkColumn)));
  ASSERT_NO_FATAL_FAILURE(ExpectFailureToldAndClose("Read-only file system"));
  EXPECT_TRUE(std::filesystem::exists(ConfigArchive(0, 1)));

  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
