/*
 * Tests the drop-in page over the automation fixture, which starts it with known drop-in and
 * drop-out times. Each digit typed into a time field sends both times together. Enter copies the
 * running time code into the drop-out time. The enable field toggles from the core's current flag,
 * and a core notification redraws both times.
 */
#include "remote/pages/cDropInPage.h"
#include "remote/pages/tests/AutomationFixture.h"
#include "remote/ui/RemoteKeys.h"

namespace {

// The fake core's running time code.
constexpr TIMECODE_STATUS RUNNING = 0x01020304;

class DropInPage : public AutomationFixture {
 protected:
  DropInPage() {
    database.dropIn = MakeTimecode(1, 2, 3, 4);
    database.dropOut = MakeTimecode(5, 6, 7, 8);
    page.Create();
    page.Activate();
  }
  void Press(u8 key) { page.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0); }
  void Digit(u8 digit) { Press(static_cast<u8>(KEY_DIGIT_0 + digit)); }

  cDropInPage page{Context(), 4};
};

// Digits 0 then 1 set the hours to 01 one digit at a time, sending the pair after each digit.
// After the second digit the form moves on to the next field.
TEST_F(DropInPage, TwoDigitsOnTheDropInHours) {
  page.Form().SetField(1, DROP_IN_FIELD_IN_HOURS);
  Digit(0);
  Digit(1);
  const auto times = Sent(CMD_SET_DROP_IN_TIMES);
  ASSERT_EQ(times.size(), 2u);
  EXPECT_EQ(times[0].first, MakeTimecode(0, 2, 3, 4));
  EXPECT_EQ(times[1].first, MakeTimecode(1, 2, 3, 4));
  EXPECT_EQ(times[1].second, database.dropOut);
  EXPECT_EQ(page.Form().Field(), DROP_IN_FIELD_IN_HOURS + 1);
}

TEST_F(DropInPage, ADropOutFieldKeepsTheCoresDropIn) {
  // Field 7 is drop-out seconds. One digit 4 replaces seconds 7, giving 5:6:4:8.
  page.Form().SetField(1, 7);  // drop-out seconds
  database.dropIn = MakeTimecode(9, 9, 9, 9);  // changed in the core since the form read it
  Digit(4);
  EXPECT_EQ(Sent(CMD_SET_DROP_IN_TIMES).back().first, MakeTimecode(9, 9, 9, 9));
  EXPECT_EQ(Sent(CMD_SET_DROP_IN_TIMES).back().second, MakeTimecode(5, 6, 4, 8));

  // Enter captures the running time code into the whole drop-out time.
  Press(KEY_ENTER);
  EXPECT_EQ(Sent(CMD_SET_DROP_IN_TIMES).back().second, RUNNING);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_DROP_IN, 1030), (std::vector<u8>{1, 2, 3, 4}));
}

// Each key flips the core's flag first; the page is expected to send the opposite of the core's
// current value, not of a copy it read earlier.
TEST_F(DropInPage, EnterAndStepsToggleTheEnable) {
  page.Form().SetField(1, DROP_IN_FIELD_ENABLE);
  for (u8 key : {KEY_ENTER, KEY_PREVIOUS, KEY_NEXT}) {
    database.dropInEnable = !database.dropInEnable;
    Press(key);
    EXPECT_EQ(Sent(CMD_ENABLE_DROP_IN).back().first, database.dropInEnable ? 0u : 1u) << int(key);
  }
  EXPECT_EQ(Sent(CMD_ENABLE_DROP_IN).size(), 3u);
  Digit(3);  // digits do nothing on the enable field
  EXPECT_TRUE(Sent(CMD_SET_DROP_IN_TIMES).empty());
}

TEST_F(DropInPage, ShownTimesFollowTheCoresNotification) {
  page.OnSignal(cAsyncDropInTimesMsg(nullptr, MakeTimecode(2, 0, 0, 0), MakeTimecode(3, 0, 0, 0), true));
  // For drop-in MakeTimecode(2, 0, 0, 0), the hours are expected in the last of the four bytes.
  EXPECT_EQ(screen.model.LastCommand(OBJECT_DROP_IN, 1025), (std::vector<u8>{0, 0, 0, 2}));
  EXPECT_EQ(screen.model.LastCommand(OBJECT_DROP_IN, 1026), (std::vector<u8>{0, 0, 0, 3}));
}

}  // namespace
