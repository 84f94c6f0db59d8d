/*
 * Tests a machine select page on the edit page fixture. Digit keys pick a machine at once, list
 * keys move a cursor that is applied only after a settle timer, and each list line shows a
 * machine's program, mute and global settings. Start builds the list, makes machine 0 current,
 * creates and activates the page, and then clears the poster, so Posted holds only what the test's
 * own keys request. The cursor and the lines are read back from the last machine list commands on
 * the recorded screen.
 */
#include "remote/pages/cMachineSelectPage.h"
#include "remote/pages/tests/EditPageFixture.h"

#include <cstring>

namespace {

class MachineSelectPage : public EditPageFixture {
 protected:
  void Start() {
    panel.BuildMachineList();
    MakeCurrent(0);
    page.Create();
    page.Activate();
    poster.machines.clear();
  }
  // The machines the page asked to make current, in order.
  std::vector<u32> Posted() const {
    std::vector<u32> machines;
    for (const auto& [machine, wait] : poster.machines) machines.push_back(machine);
    return machines;
  }
  // Unlike a full keystroke, Press and Release each send a single edge, so a test can release a
  // key on its own.
  void Press(u8 key) { page.OnKey(KeyRecord(key, KEY_PRESSED), 0, 0); }
  void Release(u8 key) { page.OnKey(KeyRecord(key, KEY_RELEASED), 0, 0); }
  u8 Cursor() const {
    auto cursor = screen.model.LastCommand(OBJECT_MACHINE_LIST, 1026);
    // 255 stands for no cursor command recorded yet.
    return cursor ? (*cursor)[0] : 255;
  }
  Bytes Line(u8 machine) const {
    return screen.model.LastCommandFor(OBJECT_MACHINE_LIST, 1025, {machine, 1}).value_or(Bytes{});
  }
  static std::string Field(const Bytes& line, size_t offset) {
    if (line.size() < offset + 1) return "<none>";
    return std::string(reinterpret_cast<const char*>(line.data() + offset));
  }

  cMachineSelectPage page{context, 0};
};

TEST_F(MachineSelectPage, DigitsChooseAtOnceAndStepsSettleForTheTimer) {
  Start();
  ASSERT_EQ(panel.MachineCount(), 6u);
  // The first digit posts at once, while a second one inside the settle time only moves the
  // cursor.
  Press(KEY_DIGIT_1 + 2);  // machine 3: at once
  EXPECT_EQ(Posted(), (std::vector<u32>{2}));
  EXPECT_EQ(Cursor(), 2);
  EXPECT_EQ(LastStatusText(), "Machine 3");
  Press(KEY_DIGIT_1 + 3);  // machine 4 within the settle time: the list moves only
  EXPECT_EQ(Posted(), (std::vector<u32>{2}));
  EXPECT_EQ(Cursor(), 3);
  // After the settle timer, it is the panel's selection timer that finally posts index 3.
  page.OnTimer(TimerRecord(TIMER_MACHINE_SETTLE));
  // Within the panel model's one-second gate the choice waits for timer 2.
  panel.OnTimer(TimerRecord(TIMER_MACHINE_SELECTION));
  EXPECT_EQ(Posted(), (std::vector<u32>{2, 3}));

  // Digits 9 and 0 do nothing.
  poster.machines.clear();
  Press(KEY_DIGIT_9);
  Press(KEY_DIGIT_0);
  EXPECT_TRUE(Posted().empty());
  EXPECT_EQ(Cursor(), 3);
}

TEST_F(MachineSelectPage, ListKeysWrapAndOnlyTheLastStepIsApplied) {
  Start();
  Press(KEY_UP);  // from machine 1 to the last
  EXPECT_EQ(Cursor(), 5);
  Press(KEY_NEXT);  // back to the first
  Press(KEY_NEXT);
  EXPECT_EQ(Cursor(), 1);
  EXPECT_TRUE(Posted().empty());
  // Only the last of the three steps is posted: index 1.
  page.OnTimer(TimerRecord(TIMER_MACHINE_SETTLE));
  EXPECT_EQ(Posted(), (std::vector<u32>{1}));
  // The Machine key released while the page is shown moves to the next machine; leaving the
  // page applies it.
  panel.OnTimer(TimerRecord(TIMER_MACHINE_SELECTION));
  MakeCurrent(1);
  poster.machines.clear();
  // With machine 1 current, releasing the Machine key moves the cursor to index 2 without posting
  // anything.
  Release(KEY_MACHINE);
  EXPECT_EQ(Cursor(), 2);
  page.Deactivate();
  EXPECT_EQ(Posted(), (std::vector<u32>{2}));
}

TEST_F(MachineSelectPage, LinesShowProgramMuteAndGlobalSettings) {
  // Partition 1 gets an algorithm name, mute and global mix. Partition 2 gets an algorithm id with
  // no name, plus global I/O.
  SCRIPTED_PARTITION& raw = *database.Partition(0, 1);
  raw.algorithmId = 7;
  raw.algorithmName = "Sheet";
  raw.mute = true;
  raw.globalMix = true;
  SCRIPTED_PARTITION& nameless = *database.Partition(0, 2);
  nameless.algorithmId = 9;  // no algorithm name in the database
  nameless.globalIO = true;
  Start();
  const Bytes none = Line(0);
  // Each line is 136 bytes, with text fields starting at offsets 0, 4, 36, 68, 80, 92 and 104.
  ASSERT_EQ(none.size(), 136u);
  const size_t at = 0;
  EXPECT_EQ(Field(none, at), "1");
  EXPECT_EQ(Field(none, at + 4), "No Program Loaded");
  EXPECT_EQ(Field(none, at + 36), "");
  EXPECT_EQ(Field(none, at + 68), "");
  // Without global settings both setting fields read PGM. Global mix turns the field at 80 into
  // MCH, and global I/O turns the field at 92 into MCH.
  EXPECT_EQ(Field(none, at + 80), "PGM");
  EXPECT_EQ(Field(none, at + 92), "PGM");
  EXPECT_EQ(Field(none, at + 104), "Stereo 2-in/2-out, In 1-2");
  const Bytes rawLine = Line(1);
  EXPECT_EQ(Field(rawLine, at + 4), "+++Raw Algorithm+++");
  EXPECT_EQ(Field(rawLine, at + 36), "Sheet");
  EXPECT_EQ(Field(rawLine, at + 68), "M");
  EXPECT_EQ(Field(rawLine, at + 80), "MCH");
  const Bytes namelessLine = Line(2);
  EXPECT_EQ(Field(namelessLine, at + 36), "");
  EXPECT_EQ(Field(namelessLine, at + 92), "MCH");
  EXPECT_EQ(screen.model.Errors(), 0u);
}

TEST_F(MachineSelectPage, ASignalForAMachineTheListDoesNotHoldSendsNothing) {
  Start();
  screen.ClearRecords();
  // The first two signals name machines the list does not hold and send nothing. The third redraws
  // exactly one line.
  page.OnSignal(cAsyncProgramChangeMsg(nullptr, 2, 0, PROGRAM_CHANGE_LOAD, false, true, false));
  page.OnSignal(cAsyncMachineMsg(ASYNC_PARTITION_MUTE, nullptr, 1, 3, 1));
  EXPECT_TRUE(screen.sent.empty());
  page.OnSignal(cAsyncMachineMsg(ASYNC_PARTITION_MUTE, nullptr, 0, 1, 1));
  EXPECT_EQ(Sent(OBJECT_MACHINE_LIST, 1025), 1u);
}

}  // namespace
