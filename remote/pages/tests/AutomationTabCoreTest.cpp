// The AUTO tab end to end: a started core with one simulated card, a bridge linked up with the
// test peer (its timers fired by the test). The session menu's New item creates a session and
// shows its setup, where an offset typed on the hours field comes back from the core; Save
// stores the session into the first free slot; drop-in times typed on the drop-in page come
// back from the core, the digit entry ending at the refresh timer's expiry.
#include "remote/pages/tests/AutomationTabCoreFixture.h"
#include "remote/widgets/RemoteTime.h"

namespace {

constexpr u16 kSetupOffset = 1025;
constexpr u16 kSetupName = 1030;
constexpr u16 kDropIn = 1025;

using AutomationTabCoreTest = AutomationTabOnCore;

TEST_F(AutomationTabCoreTest, ASessionMadeFromTheMenuIsSetUpStoredAndGetsDropInTimes) {
  ASSERT_NO_FATAL_FAILURE(StartOnLibrary());
  ASSERT_FALSE(mCore->IsAutomationActive());

  // Without a session the menu offers New and the library; New creates one in the core.
  ASSERT_TRUE(OpenMenu(2)) << MenuCount();
  ASSERT_TRUE(Choose(1));
  ASSERT_TRUE(Eventually([&] {
    return mCore->IsAutomationActive() && mCore->GetSystemDatabase()->TimecodeAutomationEnabled();
  }));

  // The session is this remote's own: its setup page shows the new session's name, and the
  // automation transport row takes the soft keys over the tabs.
  ASSERT_TRUE(Eventually([&] {
    return ShownAndIdle(OBJECT_SESSION_SETUP) && AsText(Last(OBJECT_SESSION_SETUP, kSetupName)) == "New Session";
  }));
  ASSERT_TRUE(Eventually([&] { return OptionsLabel() == "<<AUTO"; })) << OptionsLabel();

  // Hours typed on the focused hours field go to the core, which sends the offset back.
  ASSERT_TRUE(Digit(1));
  ASSERT_TRUE(Digit(2));
  EXPECT_TRUE(Eventually([&] { return LastU32(OBJECT_SESSION_SETUP, kSetupOffset) == RemoteTime(12, 0, 0, 0); }))
      << std::hex << LastU32(OBJECT_SESSION_SETUP, kSetupOffset);

  // The setup page offers no screen options, so the transport row is the only row: the options
  // key hides it at once, without the row menu's timer.
  ASSERT_TRUE(SoftKey(kOptionsColumn));
  ASSERT_TRUE(Eventually([&] { return OptionsLabel() == ">>AUTO"; })) << OptionsLabel();
  EXPECT_FALSE(TimerRunning(TIMER_OPTION_ROWS));

  // Save marks session 1 of bank 1, the first free slot; Enter stores the session there.
  ASSERT_TRUE(OpenMenu(7)) << MenuCount();
  ASSERT_TRUE(Choose(4));
  ASSERT_TRUE(Eventually([&] {
    return ShownAndIdle(OBJECT_SESSION_LIST) && Last(OBJECT_SESSION_LIST, kListMarker) == std::vector<u8>{0};
  }));
  EXPECT_FALSE(Shown(OBJECT_SESSION_SETUP));
  ASSERT_TRUE(Press(KEY_ENTER));
  ASSERT_TRUE(Eventually([&] {
    return ListRow(OBJECT_SESSION_LIST, 0) == "New Session" && !Shown(OBJECT_MESSAGE_BOX);
  })) << ListRow(OBJECT_SESSION_LIST, 0);
  EXPECT_TRUE(std::filesystem::exists(ConfigArchive(0, 1)));
  EXPECT_EQ(0, mCore->GetSystemDatabase()->CurrentSessionBank());
  // The store ends session store mode, which closes any popup when it arrives: the menu is
  // opened again only once the header is back to the library's, naming the stored slot.
  ASSERT_TRUE(Eventually([&] { return Header() == kLibraryHeader + std::string(" B01 S1: New Session"); }))
      << Header();

  // On the drop-in page, 0 and 1 on the drop-in hours come back as hour 1 and move on to the
  // minutes; there 3 ends with the refresh timer's expiry, so 4 starts a new entry.
  ASSERT_TRUE(OpenMenu(7)) << MenuCount();
  ASSERT_TRUE(Choose(7));
  ASSERT_TRUE(Eventually([&] { return ShownAndIdle(OBJECT_DROP_IN); }));
  ASSERT_TRUE(Press(KEY_DOWN));
  ASSERT_TRUE(Digit(0));
  ASSERT_TRUE(Digit(1));
  EXPECT_TRUE(Eventually([&] { return LastU32(OBJECT_DROP_IN, kDropIn) == RemoteTime(1, 0, 0, 0); }))
      << std::hex << LastU32(OBJECT_DROP_IN, kDropIn);
  ASSERT_TRUE(Digit(3));
  ASSERT_TRUE(Eventually([&] { return TimerRunning(TIMER_REFRESH); }));
  ASSERT_TRUE(peer->FireTimer(TIMER_REFRESH));
  ASSERT_TRUE(Digit(4));
  EXPECT_TRUE(Eventually([&] { return LastU32(OBJECT_DROP_IN, kDropIn) == RemoteTime(1, 4, 0, 0); }))
      << std::hex << LastU32(OBJECT_DROP_IN, kDropIn);

  peer->InspectScreen([](const cRemoteScreenModel& screen) { EXPECT_EQ(0u, screen.Errors()); });
  EXPECT_EQ(0, remote.bridge->Stop());
}

}  // namespace
