/*
 * Unit tests for the automation setup page, run through a fixture that feeds it key records and
 * records what it sends. The fixture creates and activates the page, then clears the screen
 * records. Each test focuses a field, presses keys and checks the commands sent and the screen
 * records written. Digit entry on a time field stays open until the refresh timer expires, and the
 * test expires that timer by hand through the panel.
 */
#include "remote/pages/cAutomationSetupPage.h"
#include "remote/pages/tests/AutomationFixture.h"
#include "remote/ui/RemoteKeys.h"

namespace {

class AutomationSetupPage : public AutomationFixture {
 protected:
  AutomationSetupPage() {
    page.Create();
    page.Activate();
    // Cleared after Create and Activate so that later screen checks see only what the test itself
    // triggers.
    screen.ClearRecords();
  }
  void Press(u8 key) {
    // Each key goes in as a press followed by its release.
    page.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0);
    page.OnKey(KeyRecord(key, KEY_RELEASED), 0, 0);
  }
  void Digit(u8 digit) { Press(static_cast<u8>(KEY_DIGIT_0 + digit)); }
  void ExpireRefreshTimer() { panel.OnTimer(TimerRecord(TIMER_REFRESH)); }
  // Sets the focused field directly instead of moving to it with keys.
  void Field(u16 field) { page.Form().SetField(1, field); }

  cAutomationSetupPage page{Context(), 4};
};

TEST_F(AutomationSetupPage, TwoDigitsOnTheOffsetFields) {
  database.sessionOffset = MakeTimecode(3, 4, 5, 6);
  page.Form().ShowForm();
  Digit(1);
  Digit(2);
  // Each digit sends a whole offset built from the database offset. The 1 replaces the hours,
  // giving 1:04:05:06. The 2 is then added to it, giving 12.
  const auto offsets = Sent(CMD_SET_SESSION_OFFSET);
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(offsets[0].first, MakeTimecode(1, 4, 5, 6));
  EXPECT_EQ(offsets[1].first, MakeTimecode(12, 4, 5, 6));
  // Two digits fill the hours, so focus moves on to the minutes.
  EXPECT_EQ(page.Form().Field(), SETUP_FIELD_OFFSET_MINUTES);
  // A finished two-digit entry leaves no refresh timer running.
  EXPECT_FALSE(screen.model.IsTimerRunning(TIMER_REFRESH));

  // One digit and the refresh timer's expiry: the entry ends, the next digit starts anew.
  Digit(5);
  // A single digit leaves the entry open, and the refresh timer holds it.
  EXPECT_TRUE(screen.model.IsTimerRunning(TIMER_REFRESH));
  ExpireRefreshTimer();
  Digit(7);
  // Because the 5 was dropped at the expiry, the minutes become 07 rather than 57.
  EXPECT_EQ(Sent(CMD_SET_SESSION_OFFSET).back().first, MakeTimecode(3, 7, 5, 6));
  EXPECT_EQ(page.Form().Field(), SETUP_FIELD_OFFSET_MINUTES);
}

TEST_F(AutomationSetupPage, FlywheelDigitsAreNegativeAndTheRateWraps) {
  Field(SETUP_FIELD_FLYWHEEL);
  Digit(2);
  Digit(5);
  const auto flywheel = Sent(CMD_SET_FLYWHEEL_COMPENSATION);
  ASSERT_EQ(flywheel.size(), 2u);
  // The value is sent unsigned. Cast back, it reads -2 and then -25: the typed digits, accumulated
  // and negated.
  EXPECT_EQ(static_cast<s32>(flywheel[0].first), -2);
  EXPECT_EQ(static_cast<s32>(flywheel[1].first), -25);

  Field(SETUP_FIELD_FRAME_RATE);
  // The rate is set before each press, so each step starts from that rate. Next from 30 drop wraps
  // round to 24, and previous from 24 wraps back to 30 drop.
  database.sessionRate = TIMECODE_RATE_30_DROP;
  Press(KEY_NEXT);
  database.sessionRate = TIMECODE_RATE_24;
  Press(KEY_PREVIOUS);
  const auto rates = Sent(CMD_SET_SESSION_RATE);
  ASSERT_EQ(rates.size(), 2u);
  EXPECT_EQ(rates[0].first, TIMECODE_RATE_24);
  EXPECT_EQ(rates[1].first, TIMECODE_RATE_30_DROP);
}

TEST_F(AutomationSetupPage, TheTimecodeDisplaySwitchesTheStatusLine) {
  database.masterState = AUTOMATION_READ;
  database.dropIn = MakeTimecode(1, 2, 3, 4);
  database.dropInEnable = true;
  Field(SETUP_FIELD_TIMECODE_DISPLAY);
  // With automation reading and drop-in enabled, Enter toggles the timecode display, and the raw
  // bytes of each record are checked.
  Press(KEY_ENTER);
  EXPECT_EQ(screen.model.LastCommand(0, 1041), (std::vector<u8>{2, 0}));
  EXPECT_EQ(screen.model.LastCommand(0, 1042), (std::vector<u8>{2, 0}));
  EXPECT_EQ(screen.model.LastCommand(0, 1047), (std::vector<u8>{0xFF, 0xFF, 0, 0}));  // lit
  EXPECT_EQ(screen.model.LastCommand(OBJECT_SESSION_SETUP, 1029), (std::vector<u8>{1, 0}));
  // A second Enter switches back, and the status line then shows the machine text.
  Press(KEY_ENTER);
  EXPECT_EQ(screen.model.LastCommand(0, 1041), (std::vector<u8>{1, 0}));
  EXPECT_EQ(LastStatusText(), "Machine 1");
}

TEST_F(AutomationSetupPage, NameAndNotesAreEditedInTheSharedEditor) {
  Field(SETUP_FIELD_SESSION_NAME);
  Press(KEY_ENTER);
  ASSERT_TRUE(panel.TextEditor().IsOpen());
  EXPECT_EQ(TextOf(OBJECT_TEXT_EDITOR, 1026), "CURRENT SESSION NAME");
  for (char letter : std::string("MIX")) {
    // The letters are typed in upper case, yet the name sent below is in lower case.
    page.OnKeyboardKey(KeyboardRecord(static_cast<u8>(letter), KEY_PRESSED), 0, 0);
  }
  // Element event 2 from the editor, tagged with the name field, commits the text: exactly one
  // command is sent and the editor closes.
  page.OnElementEvent(OBJECT_TEXT_EDITOR, 2, SETUP_FIELD_SESSION_NAME, 0);
  ASSERT_EQ(Sent(CMD_SET_WORKING_SESSION_NAME).size(), 1u);
  EXPECT_EQ(Sent(CMD_SET_WORKING_SESSION_NAME)[0].text, "mix");
  EXPECT_FALSE(panel.TextEditor().IsOpen());

  Field(SETUP_FIELD_SESSION_NOTES);
  Press(KEY_ENTER);
  EXPECT_EQ(TextOf(OBJECT_TEXT_EDITOR, 1026), "CURRENT SESSION NOTES");
  const std::string many(200, 'a');
  // Of the 200 characters, the notes editor keeps 150.
  panel.TextEditor().SetText(many.c_str(), 1);
  EXPECT_EQ(std::string(panel.TextEditor().Text()).size(), 150u);
  // Leaving the page closes an editor that is still open.
  page.Deactivate();
  EXPECT_FALSE(panel.TextEditor().IsOpen());
}

}  // namespace
