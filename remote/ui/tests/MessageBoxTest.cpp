/*
 * Tests cMessageBox against a screen recorder and a fake host: showing notices and questions,
 * which records a shown box consumes, closing with and without force, the answers of confirm
 * callbacks, and a Create after the remote restarts. Checks read the box's text (command 1025),
 * its slot labels (command 1026), the raw records sent, and the host's counters for status texts,
 * redraws and joystick locks and inits.
 */
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cMessageBox.h"
#include "remote/ui/tests/FakeScreenHost.h"
#include "tests/remote_screen/RemoteRecords.h"
#include "tests/remote_screen/cScreenRecorder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bytes = std::vector<u8>;
constexpr u8 KEY_OK = KEY_SOFT_FIRST + 3;  // 196
constexpr u8 KEY_NO = KEY_SOFT_FIRST + 4;
// OnKey's answer when the box takes a record; 0 passes the record on.
constexpr u32 CONSUMED = static_cast<u32>(-1);

// Texts and labels are sent with a trailing 0, so expected bytes add one.
Bytes Text(const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  return bytes;
}

class MessageBox : public ::testing::Test {
 protected:
  void SetUp() override {
    // Machine index 2, which the box shows as "Machine 3" once OK closes it.
    host.machine = 2;
    box.Create();
  }
  bool Shown() const { return screen.model.Object(OBJECT_MESSAGE_BOX)->shown; }
  std::optional<Bytes> Label(u8 key) const {
    return screen.model.LastCommandFor(OBJECT_MESSAGE_BOX, 1026, {key, 0});
  }

  cScreenRecorder screen;
  cFakeScreenHost host;
  cMessageBox box{&screen, host};
};

TEST_F(MessageBox, TakesUserInputButLetsTimersPass) {
  // A hidden box takes nothing.
  EXPECT_EQ(box.OnKey(FaderRecord(0, 10)), 0u);  // hidden: nothing taken
  box.ShowMessage("Formatting Floppy. Please wait...", false);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(host.joystickLocks, 1u);
  for (const LINK_RECEIVED_RECORD& record :
       {FaderRecord(0, 10), KeyRecord(150, KEY_PRESSED), JoystickRecord(1, 2), KeyboardRecord(13, 0),
        KeyRecord(KEY_OK, KEY_PRESSED)}) {
    // While shown, every user record is consumed, even OK on a notice that has no callback.
    EXPECT_EQ(box.OnKey(record), CONSUMED) << static_cast<int>(record.data[0]);
  }
  // Timers pass through, and the box stays shown.
  EXPECT_EQ(box.OnKey(TimerRecord(TIMER_MODE_SWITCH)), 0u);
  EXPECT_TRUE(Shown());
  // A notice clears labels 0 to 5 and leaves 6 and 7 as they were.
  EXPECT_EQ(Label(5), Text(""));
  EXPECT_FALSE(Label(6).has_value());
}

TEST_F(MessageBox, StickyNoticeClosesOnlyWithForce) {
  box.ShowMessage("ERROR - Control System Startup Failure!", true);
  // A sticky notice ignores Close(false); Close(true) closes it, asks for one redraw and one
  // joystick init.
  box.Close(false);
  EXPECT_TRUE(Shown());
  box.Close(true);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(host.redrawNeeded, 1u);
  EXPECT_EQ(host.joystickInits, 1u);
  // A second forced close on a closed box changes no counter.
  box.Close(true);  // closed already: nothing
  EXPECT_EQ(host.joystickInits, 1u);
}

TEST_F(MessageBox, OkOnTheCommonCallbackShowsTheMachineAndCloses) {
  box.Ask("Floppy Format Complete.\nPress OK to continue", {nullptr, nullptr, nullptr, "OK"},
          std::make_unique<cCloseOnOkCallback>(box), false);
  EXPECT_EQ(screen.model.LastCommand(OBJECT_MESSAGE_BOX, 1025),
            Text("Floppy Format Complete.\nPress OK to continue"));
  EXPECT_EQ(Label(3), Text("OK"));
  EXPECT_EQ(Label(7), Text(""));
  // Slot 4 has no label here, and releases are ignored; both are still consumed.
  EXPECT_EQ(box.OnKey(KeyRecord(KEY_NO, KEY_PRESSED)), CONSUMED);   // no slot: nothing
  EXPECT_EQ(box.OnKey(KeyRecord(KEY_OK, KEY_RELEASED)), CONSUMED);  // releases do nothing
  EXPECT_TRUE(Shown());
  EXPECT_EQ(box.OnKey(KeyRecord(KEY_OK, KEY_PRESSED)), CONSUMED);
  EXPECT_FALSE(Shown());
  EXPECT_EQ(host.statusTexts, (std::vector<std::string>{"Machine 3"}));
}

TEST_F(MessageBox, AQuestionAskedAgainShowsWithoutHidingFirst) {
  box.Ask("One", {}, nullptr, false);
  screen.ClearRecords();
  box.Ask("Two", {}, nullptr, false);
  // The shown box is redrawn, not shown again.
  EXPECT_EQ(screen.Records().back(), (Bytes{4, 62, 0x03, 0x04, 0, 0, 0, 0}));
  EXPECT_EQ(host.joystickLocks, 1u);
}

// A callback that, like a store refused again, asks a new question from its own slot and then
// closes the box.
class cAskAgainCallback : public cConfirmCallback {
 public:
  cAskAgainCallback(cMessageBox& box, u32& asked) : mBox(box), mAsked(asked) {}
  // Asks the new question before closing, to show that the Close(false) after it does not hide the
  // new box.
  void OnSoftKey3() override {
    ++mAsked;
    mBox.Ask("Asked again", {nullptr, nullptr, nullptr, "YES", "NO"},
             std::make_unique<cAskAgainCallback>(mBox, mAsked), false);
    mBox.Close(false);
  }
  void OnSoftKey4() override { mBox.Close(false); }

 private:
  cMessageBox& mBox;
  u32& mAsked;
};

TEST_F(MessageBox, ACallbackThatAsksAgainLeavesTheNewQuestionShown) {
  u32 asked = 0;
  box.Ask("Asked", {nullptr, nullptr, nullptr, "YES", "NO"},
          std::make_unique<cAskAgainCallback>(box, asked), false);
  box.OnKey(KeyRecord(KEY_OK, KEY_PRESSED));
  EXPECT_EQ(asked, 1u);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(screen.model.LastCommand(OBJECT_MESSAGE_BOX, 1025), Text("Asked again"));
  box.OnKey(KeyRecord(KEY_OK, KEY_PRESSED));  // the new callback answers
  EXPECT_EQ(asked, 2u);
  EXPECT_TRUE(Shown());
  box.OnKey(KeyRecord(KEY_NO, KEY_PRESSED));
  EXPECT_FALSE(Shown());
}

TEST_F(MessageBox, CreateStartsHiddenWithoutCallback) {
  box.Ask("Question", {nullptr, nullptr, nullptr, "OK"}, std::make_unique<cCloseOnOkCallback>(box),
          true);
  // Clearing the model stands for the remote restarting; Create must then drop the sticky question
  // and its callback.
  screen.model.Clear();  // the remote restarted
  box.Create();
  EXPECT_FALSE(box.IsShown());
  EXPECT_FALSE(box.IsSticky());
  // With no box shown, OK passes on with 0 and sets no status text.
  EXPECT_EQ(box.OnKey(KeyRecord(KEY_OK, KEY_PRESSED)), 0u);
  EXPECT_TRUE(host.statusTexts.empty());
  EXPECT_EQ(screen.model.Errors(), 0u);
}

}  // namespace
