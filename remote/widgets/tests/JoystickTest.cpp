/*
 * Tests how the joystick display turns two attached parameter records into an axis state, a lock
 * and screen commands. The fixture makes machine 0 current with algorithm 3 loaded, creates the
 * display and clears the recorder, so each test sees only its own traffic. A test fills the X and
 * Y records the way the core would, attaches them, then drives the display with ToggleLock,
 * OnJoystick and Poll, checking both the commands sent to the joystick display object and the
 * parameter-set commands.
 */
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cJoystickElement.h"

#include <cstring>

namespace {

using Bytes = std::vector<u8>;

// Fixture whose x and y records outlive every Attach call, since the display is handed their
// addresses.
class Joystick : public PanelFixture {
 protected:
  // Creating the display here records its setup traffic; ClearRecords drops it, so Sent and
  // Commands in a test start empty.
  Joystick() {
    database.Partition(0, 0)->algorithmId = 3;
    MakeCurrent(0);
    display.Create();
    screen.ClearRecords();
  }

  // An attached record as the core fills it.
  static void Fill(ParameterAttachmentStructure& record, u32 ownerClass, u32 index, s16 minimum,
                   s16 maximum, s16 value, u32 flags, const char* name) {
    // Resetting first means no changed or thisDriver flag left by an earlier row or test carries
    // into the next Attach.
    record = ParameterAttachmentStructure{};
    record.attached = 1;
    record.ownerClass = ownerClass;
    record.parameterIndex = index;
    record.info.minimum = minimum;
    record.info.maximum = maximum;
    record.info.flags = flags;
    record.state.value = value;
    std::strcpy(record.info.shortName, name);
    // The display text is the plain value, so a value of 50 shows as "50".
    std::snprintf(record.shortDisplay, sizeof record.shortDisplay, "%d", value);
  }

  // Empty when nothing was sent for that command, which is how tests tell "not sent" from "sent
  // with zeros".
  std::optional<Bytes> Sent(u16 command) const {
    return screen.model.LastCommand(OBJECT_JOYSTICK_DISPLAY, command);
  }

  ParameterAttachmentStructure x{}, y{};
  cJoystickElement display{&screen, panel};
};

constexpr u32 ALGORITHM = TARGET_ALGORITHM;
constexpr u32 INPUT = TARGET_INPUT_SHELL;
constexpr u32 OUTPUT = TARGET_OUTPUT_SHELL;
constexpr u32 FLAG = 1u << 5;

// Each row sets classes, indexes, flags and Y's range, and expects an axis state from 0 to 3; only
// state 3 leaves the lock at JOYSTICK_LOCK_NONE. Per the rows, an algorithm pair needs the flag on
// both axes for state 0, and an input shell pair needs indexes 4 and 5.
TEST_F(Joystick, AxisStateTable) {
  const struct {
    const char* what;
    bool hasX, hasY;
    u32 xClass, xIndex, xFlags;
    u32 yClass, yIndex, yFlags;
    s16 yMaximum;
    bool algorithm;
    u16 state;
  } rows[] = {
      {"input shell position pair", true, true, INPUT, 4, 0, INPUT, 5, 0, 10, true, 0},
      {"input shell, wrong indices", true, true, INPUT, 3, FLAG, INPUT, 4, FLAG, 10, true, 2},
      {"output shell pair, empty Y", true, true, OUTPUT, 1, 0, OUTPUT, 2, 0, 0, true, 1},
      {"algorithm pair with the flag", true, true, ALGORITHM, 0, FLAG, ALGORITHM, 1, FLAG, 10, true, 0},
      {"algorithm pair, Y without it", true, true, ALGORITHM, 0, FLAG, ALGORITHM, 1, 0, 10, true, 2},
      {"shell X only", true, false, INPUT, 7, 0, 0, 0, 0, 0, true, 1},
      {"algorithm X only", true, false, ALGORITHM, 1, FLAG, 0, 0, 0, 0, true, 2},
      {"Y only", false, true, 0, 0, 0, INPUT, 2, 0, 10, true, 2},
      {"none", false, false, 0, 0, 0, 0, 0, 0, 0, true, 3},
      {"no algorithm", true, true, INPUT, 1, 0, INPUT, 2, 0, 10, false, 3},
  };
  for (const auto& row : rows) {
    database.Partition(0, 0)->algorithmId = row.algorithm ? 3 : -1;
    Fill(x, row.xClass, row.xIndex, 0, 10, 5, row.xFlags, "X");
    Fill(y, row.yClass, row.yIndex, 0, row.yMaximum, 0, row.yFlags, "Y");
    // Re-created per row so state from the previous row's Attach does not leak into this one.
    display.Create();
    display.Attach("T", row.hasX ? &x : nullptr, row.hasY ? &y : nullptr);
    EXPECT_EQ(display.AxisState(), row.state) << row.what;
    EXPECT_EQ(display.LockState(), row.state == 3 ? JOYSTICK_LOCK_NONE : JOYSTICK_UNLOCKED)
        << row.what;
  }
}

TEST_F(Joystick, LockedStickSetsBothParametersHalvesUp) {
  Fill(x, ALGORITHM, 0, -100, 100, 0, FLAG, "Size");
  Fill(y, ALGORITHM, 1, 50, 250, 50, FLAG, "Decay");
  display.Attach("V-PAGE", &x, &y);
  EXPECT_EQ(Sent(1026), (Bytes{'S', 'i', 'z', 'e', 0}));
  EXPECT_EQ(Sent(1032), (Bytes{37, 0}));  // x at the middle of its range, y at its minimum
  // A position sent while unlocked is kept but sets no parameter.
  display.OnJoystick(JoystickRecord(115, 115));
  EXPECT_TRUE(Commands(CMD_SET_PARAMETER_VALUE).empty());  // not locked

  display.ToggleLock();
  EXPECT_TRUE(display.IsLocked());
  EXPECT_EQ(Led(LED_JOYSTICK_LOCKED), (Bytes{1, 0}));
  EXPECT_EQ(Sent(1034), (Bytes{1, 0}));
  EXPECT_EQ(LastStatusText(), "Joystick Locked");
  auto sets = Commands(CMD_SET_PARAMETER_VALUE);
  // The kept position (115, 115) is mid-travel on a 0..230 stick: x gives -100 + 115 x 200 / 230 =
  // 0 and y gives 50 + 115 x 200 / 230 = 150.
  ASSERT_EQ(sets.size(), 2u);  // locking applies the last stick position
  EXPECT_EQ(sets[0].value, 0);
  EXPECT_EQ(sets[1].value, 150);

  commands.clear();
  display.OnJoystick(JoystickRecord(1, 230));
  sets = Commands(CMD_SET_PARAMETER_VALUE);
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[0].value, -99);  // 1 x 200 / 230 = 0.87 rounds to 1
  EXPECT_EQ(sets[1].value, 250);
  // The stick position is scaled onto 0..74: 1 x 74 / 230 rounds to 0 and 230 gives 74.
  EXPECT_EQ(Sent(1033), (Bytes{0, 74}));

  display.ToggleLock();
  EXPECT_FALSE(display.IsLocked());
  EXPECT_EQ(Led(LED_JOYSTICK_LOCKED), (Bytes{0, 0}));
  EXPECT_EQ(Sent(1034), (Bytes{0, 0}));
  EXPECT_EQ(LastStatusText(), "Joystick Unlocked");
}

TEST_F(Joystick, AnEmptyRangeSitsInTheMiddle) {
  // Minimum equals maximum, so no position can be scaled and the axis is drawn at 37, the midpoint
  // of 0..74.
  Fill(x, INPUT, 1, 20, 20, 20, 0, "Pos");
  display.Attach("IN", &x, nullptr);
  EXPECT_EQ(display.AxisState(), JOYSTICK_NOT_ASSIGNED);
  EXPECT_EQ(Sent(1032), (Bytes{37, 37}));
  display.OnJoystick(JoystickRecord(200, 30));
  EXPECT_EQ(Sent(1033)->at(0), 37);
}

TEST_F(Joystick, AChangeNotMadeThroughTheRecordUnlocks) {
  Fill(x, ALGORITHM, 0, 0, 100, 10, FLAG, "A");
  Fill(y, ALGORITHM, 1, 0, 100, 20, FLAG, "B");
  display.Attach("T", &x, &y);
  display.ToggleLock();
  commands.clear();

  // The core moved x for this very record: still locked, the text redrawn.
  {
    // The record's fields are written under the same lock the core would take.
    cAttachmentWriteLock writing;
    x.state.value = 50;
    std::strcpy(x.shortDisplay, "50");
    x.changed = 1;
    // Marks the change as made for this very record, which keeps the lock.
    x.thisDriver = 1;
  }
  display.Poll();
  EXPECT_TRUE(display.IsLocked());
  EXPECT_EQ(Sent(1029), (Bytes{'5', '0', 0}));
  EXPECT_EQ(Sent(1032), (Bytes{37, 15}));
  // Poll clears the changed flag once it has drawn the change; 50 of 0..100 is drawn at 37 and y's
  // 20 at 14.8, which rounds to 15.
  EXPECT_EQ(x.changed, 0);

  // Another driver moved y: unlocked.
  {
    cAttachmentWriteLock writing;
    y.state.value = 90;
    std::strcpy(y.shortDisplay, "90");
    y.changed = 1;
  }
  // No thisDriver mark: the lock drops, y's 90 is drawn at 67 and no parameter is set back.
  display.Poll();
  EXPECT_FALSE(display.IsLocked());
  EXPECT_EQ(Sent(1030), (Bytes{'9', '0', 0}));
  EXPECT_EQ(Sent(1032), (Bytes{37, 67}));
  EXPECT_TRUE(Commands(CMD_SET_PARAMETER_VALUE).empty());
}

TEST_F(Joystick, AMessageBoxFreezesTheDisplayUntilItCloses) {
  panel.SetJoystickControl(&display);
  Fill(x, ALGORITHM, 0, 0, 100, 10, FLAG, "A");
  Fill(y, ALGORITHM, 1, 0, 100, 20, FLAG, "B");
  display.Attach("T", &x, &y);
  display.ToggleLock();
  // With the box shown, every joystick input below must be swallowed.
  panel.MessageBox().ShowMessage("Please wait...", false);
  screen.ClearRecords();
  commands.clear();

  x.changed = 1;
  display.Poll();
  display.OnJoystick(JoystickRecord(0, 0));
  display.ToggleLock();
  EXPECT_TRUE(display.IsLocked());  // lock, LED 3 and parameters kept
  // The second byte of each sent record holds the object, so no record may address the joystick
  // display.
  for (const SENT_RECORD& record : screen.sent) {
    EXPECT_NE(record.bytes[1], OBJECT_JOYSTICK_DISPLAY);
  }
  EXPECT_TRUE(Commands(CMD_SET_PARAMETER_VALUE).empty());
  EXPECT_FALSE(Led(LED_JOYSTICK_LOCKED) == (Bytes{0, 0}));

  // Closing the box sends command 1036 on object 0, and the next Poll draws the change that
  // arrived while the box was up.
  panel.MessageBox().Close(true);
  EXPECT_TRUE(screen.model.LastCommand(0, 1036).has_value());
  display.Poll();  // the change the box covered is drawn now
  EXPECT_EQ(x.changed, 0);
}

}  // namespace
