// The session library end to end: a started core with one simulated card, a bridge linked up
// with the test peer (its timers fired by the test) and a second user interface on the core.
// The library lists the ten session banks; a session the other user interface creates leaves
// the library in place; Save from the session menu turns session store mode on, which marks
// the first free slot, and Enter stores the session there under the name it was given.
#include "remote/pages/tests/AutomationTabCoreFixture.h"
#include "uisupport/cDRAVuserInterface.h"

#include <algorithm>

namespace {

constexpr u16 kBrowserCursor = 1029;
constexpr const char* kSessionName = "Reel 4 Mix";

// Another user interface on the same core; it only sends commands.
class cOtherUserInterface final : public cDRAVuserInterface {
 public:
  using cDRAVuserInterface::cDRAVuserInterface;
  ~cOtherUserInterface() override { DisconnectFromCommandProcessor(); }
  ERRVAL Stdout(const char*) override { return 0; }
  int LocalPrintf(const char*, ...) override { return 0; }
};

using SessionLibraryCoreTest = AutomationTabOnCore;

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
  cOtherUserInterface other(mCore);
  ASSERT_EQ(0, other.Startup());
  ASSERT_TRUE(other.ConnectToCommandProcessor());
  ASSERT_EQ(0, other.CreateSession());
  ASSERT_TRUE(Eventually([&] { return OptionsLabel() == "<<AUTO" && !Shown(OBJECT_MESSAGE_BOX); }))
      << OptionsLabel();
  ASSERT_EQ(0, other.SetWorkingSessionName(kSessionName));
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

}  // namespace
