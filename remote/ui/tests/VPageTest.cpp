/*
 * Tests the V-Page on the panel fixture. Machine 0's partition gets algorithm 4, then the joystick
 * display and the V-Page are created and the V-Page is entered. The tests feed it fader records,
 * ticks, key records and async signals. They read back two things: the parameter values the
 * fixture saw sent (Sets) and the last bar command the screen model kept for a fader and draw flag
 * (Bar).
 */
#include "DRAV/interface/ParameterAttachmentAccess.h"
#include "remote/ui/RemoteKeys.h"
#include "remote/ui/cVPage.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cJoystickElement.h"

#include <cstdio>
#include <cstring>

namespace {

using Bytes = std::vector<u8>;

class VPage : public PanelFixture {
 protected:
  VPage() {
    database.Partition(0, 0)->algorithmId = 4;
    MakeCurrent(0);
    joystick.Create();
    vpage.Create();
    vpage.Enter(false);
  }

  std::vector<s16> Sets() {
    std::vector<s16> values;
    for (const SEEN_COMMAND& command : Commands(CMD_SET_PARAMETER_VALUE)) values.push_back(command.value);
    return values;
  }

  int Fader(u8 fader, u8 position) { return vpage.Fader(FaderRecord(fader, position)); }
  std::optional<Bytes> Bar(u8 fader, u8 draw = 1) const {
    return screen.model.LastCommandFor(0, 1034, {fader, draw});
  }

  // Declared before vpage, so it is constructed before the V-Page that holds a reference to it.
  cJoystickDisplay joystick{&screen, panel};
  cVPage vpage{panel, joystick};
};

TEST_F(VPage, FadersMoveCoarselyOrFinely) {
  EXPECT_TRUE(vpage.IsDrawn());
  EXPECT_EQ(Commands(CMD_ATTACH_PARAMETER).size(), 10u);

  // Each row gives a range, the current value, a fader position and the values expected to be
  // sent. The top of 0..13 yields 12, not 13, and position 128 in 0..100 at value 50 sends
  // nothing.
  const struct {
    s16 minimum, maximum, current;
    u8 position;
    std::vector<s16> sent;
  } coarse[] = {
      {-12, 12, 0, 0, {-12}}, {-12, 12, 0, 255, {12}}, {10, 20, 15, 0, {10}},
      {10, 20, 15, 255, {20}}, {0, 13, 0, 255, {12}},  {0, 100, 50, 128, {}},
  };
  for (const auto& row : coarse) {
    // Cleared for each row, so Sets sees only that row's command.
    commands.clear();
    Fill(2, row.minimum, row.maximum, row.current);
    Fader(2, row.position);
    EXPECT_EQ(Sets(), row.sent) << row.minimum << ".." << row.maximum << " at " << int(row.position);
  }

  // Fine: reference 50, range 0 to 100.
  Fill(0, 0, 100, 50);
  vpage.ToggleFine();
  EXPECT_EQ(vpage.FineReference(0), 50);
  EXPECT_EQ(Bar(0, 0), (Bytes{127, 0}));  // half full
  EXPECT_EQ(LastStatusText(), "Fader Fine Adjust Enabled");
  commands.clear();
  Fader(0, 255);
  Fader(0, 0);
  // With reference 50, the top sends 66 and the bottom 35; back at 127 nothing is sent.
  Fader(0, 127);
  EXPECT_EQ(Sets(), (std::vector<s16>{66, 35}));

  // Nothing for an unattached slot, or while the V-Page is not drawn.
  commands.clear();
  // With slot 5 detached, Fader gives -1 and sends nothing. After Clear the V-Page is not drawn,
  // and even slot 0 gives -1.
  panel.Record(5).attached = 0;
  EXPECT_EQ(Fader(5, 200), -1);
  vpage.Clear();
  EXPECT_EQ(Fader(0, 200), -1);
  EXPECT_TRUE(Sets().empty());
}

TEST_F(VPage, TickShowsOneChangedSlotPerTickRoundRobin) {
  for (u32 slot : {1u, 3u, 5u}) Fill(slot, 0, 100, static_cast<s16>(10 * slot), 0, true);
  Fill(6, 0, 100, 60, 0, true, true);  // moved by this very fader
  screen.ClearRecords();
  // Each tick shows one changed slot, in slot order: 1, then 3, then 5, then 6. Slot 6's value
  // text is shown though its bar is not.
  vpage.Tick();
  EXPECT_EQ(screen.model.LastCommandFor(0, 1030, {1, 1}), (Bytes{'1', '0', 0}));
  EXPECT_FALSE(screen.model.LastCommandFor(0, 1030, {3, 1}).has_value());
  vpage.Tick();
  EXPECT_EQ(screen.model.LastCommandFor(0, 1030, {3, 1}), (Bytes{'3', '0', 0}));
  vpage.Tick();
  vpage.Tick();
  EXPECT_EQ(screen.model.LastCommandFor(0, 1030, {6, 1}), (Bytes{'6', '0', 0}));
  EXPECT_FALSE(Bar(6).has_value());  // its bar is left alone
  EXPECT_EQ(Bar(5), (Bytes{127, 0}));  // 255 / 100 x 50

  // The redraw flag sends all eight bars again.
  screen.ClearRecords();
  panel.SetRedrawNeeded();
  vpage.Tick();
  size_t bars = 0;
  // 0x0A and 0x04 are the bytes of 1034, low byte first, which is the bar command Bar looks up.
  for (const SENT_RECORD& record : screen.sent) bars += record.bytes[2] == 0x0A && record.bytes[3] == 0x04;
  EXPECT_EQ(bars, 8u);
}

TEST_F(VPage, FineReferencesFollowForeignChanges) {
  Fill(0, 0, 100, 50);
  vpage.ToggleFine();
  Fill(0, 0, 100, 70, 0, true);  // the core moved it: the reference follows
  vpage.Tick();
  EXPECT_EQ(vpage.FineReference(0), 70);
  commands.clear();
  // The centre position 127 sends nothing. The top sends 86: the new reference 70 plus the same 16
  // that took 50 to 66.
  Fader(0, 127);
  Fader(0, 255);
  EXPECT_EQ(Sets(), (std::vector<s16>{86}));
}

TEST_F(VPage, ATouchReleasedWithFineHeldResetsOnlyWithTheResetFlag) {
  Fill(0, 0, 100, 10, 0);
  // Only slot 1 carries flag bit 4, so releasing both touches with Fine held sets just that slot,
  // to 50.
  Fill(1, 0, 100, 10, 1u << 4);
  panel.PrepareKey(KeyRecord(KEY_FINE_ADJUST, KEY_PRESSED));
  for (u8 fader : {0, 1}) vpage.Key(KeyRecord(KEY_FADER_TOUCH_FIRST + fader, KEY_RELEASED));
  EXPECT_EQ(Sets(), (std::vector<s16>{50}));
  // Without an algorithm the same release sends nothing more.
  database.Partition(0, 0)->algorithmId = -1;
  vpage.Key(KeyRecord(KEY_FADER_TOUCH_FIRST + 1, KEY_RELEASED));
  EXPECT_EQ(Sets().size(), 1u);
}

TEST_F(VPage, Signals) {
  Fill(0, 0, 100, 50);
  vpage.ToggleFine();
  vpage.Signal(cAsyncMachineMsg(ASYNC_CONFIGURATION_CHANGE, nullptr, 0, 0, 0));
  // A configuration change turns the fine LED off without writing a new status text.
  EXPECT_EQ(Led(LED_FINE_ADJUST), (Bytes{0, 0}));
  EXPECT_EQ(LastStatusText(), "Fader Fine Adjust Enabled");
  MakeCurrent(0);
  vpage.Signal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
  screen.ClearRecords();
  vpage.Signal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));  // the drawn machine
  vpage.Signal(cAsyncProgramChangeMsg(nullptr, 0, 2, PROGRAM_CHANGE_LOAD, false, false, false));
  EXPECT_TRUE(screen.sent.empty());
  // A soft-row change attaches its slot again and redraws its strip.
  commands.clear();
  vpage.Signal(cAsyncMachineMsg(ASYNC_SOFT_ROW_CHANGE, nullptr, 0, 0, 3));
  EXPECT_EQ(Commands(CMD_DETACH_PARAMETER).size(), 1u);
  EXPECT_EQ(Commands(CMD_ATTACH_PARAMETER).size(), 1u);
}

}  // namespace
