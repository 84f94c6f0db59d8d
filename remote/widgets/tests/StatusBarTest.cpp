/*
 * Drives the status bar through the panel fixture: each test sets the fixture's database, calls
 * CreatePart, then feeds async frame signals to OnFrameSignal and reads back the last command the
 * screen model recorded for an object and command code. Database changes are made before the call
 * or signal that should pick them up. Colours and indicator states arrive as four little-endian
 * bytes, so the helpers turn them into u32 values to compare as numbers.
 */
#include "platform/enums/Errval.h"
#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cStatusBar.h"

namespace {

using Bytes = std::vector<u8>;

// Little-endian byte order, as the screen records carry it: U32(65280) gives {0x00, 0xFF, 0x00,
// 0x00}.
Bytes U32(u32 value) {
  return {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
          static_cast<u8>(value >> 24)};
}

class StatusBar : public PanelFixture {
 protected:
  void Signal(const cAsyncMsg& message) { bar.OnFrameSignal(message); }
  // Rebuilds a u32 from the first four bytes of the last 1026 command. The u32 cast on the top
  // byte keeps 0xFF from shifting into an int's sign bit, so all ones reads back as 0xFFFFFFFF.
  // Returns 0x12345678 when nothing was sent, so a missing command never matches an expected 0 or
  // 200.
  u32 State(u8 id) const {
    auto state = screen.model.LastCommand(id, 1026);
    return state ? (*state)[0] | ((*state)[1] << 8) | ((*state)[2] << 16) | (u32((*state)[3]) << 24)
                 : 0x12345678;
  }
  // Nothing is drawn until a test calls CreatePart.
  cStatusBar bar{&screen, panel};
};

TEST_F(StatusBar, RatesSourcesAndLock) {
  database.sampleRate = 44100;
  database.wordclockSource = WORD_CLOCK_EXTERNAL;
  database.locked = false;
  // The database must hold 44100, external word clock and unlocked before this call, because the
  // first texts and lock state come from it.
  bar.CreatePart();
  for (u8 id : {OBJECT_SAMPLE_RATE_BOX, OBJECT_CLOCK_SOURCE_BOX, OBJECT_AUTOMATION_STATE_BOX,
                OBJECT_LOCK_INDICATOR, OBJECT_MACHINE_STATUS, OBJECT_GLOBAL_MIX_INDICATOR,
                OBJECT_GLOBAL_IO_INDICATOR}) {
    EXPECT_TRUE(screen.model.Object(id)->shown) << int(id);
    EXPECT_EQ(screen.model.Object(id)->p1, 1) << int(id);  // the frame's layer
  }
  EXPECT_EQ(TextOf(OBJECT_SAMPLE_RATE_BOX, 1029), "44.1K");
  EXPECT_EQ(TextOf(OBJECT_CLOCK_SOURCE_BOX, 1029), "BNC");
  // Unlocked shows as 200; the lock signal below turns it to 0.
  EXPECT_EQ(State(OBJECT_LOCK_INDICATOR), 200u);

  const struct {
    u32 rate;
    const char* text;
  } rates[] = {{96000, "96K"}, {48000, "48K"}, {88200, "88.2K"}, {12345, "?"}};
  for (const auto& rate : rates) {
    Signal(cAsyncValueMsg(ASYNC_SAMPLE_RATE, nullptr, rate.rate));
    EXPECT_EQ(TextOf(OBJECT_SAMPLE_RATE_BOX, 1029), rate.text);
  }
  const struct {
    u32 source;
    const char* text;
  } sources[] = {{0, "INT"}, {1, "INT"}, {2, "BNC"}, {3, "AES"}, {4, "?"}};
  for (const auto& source : sources) {
    // Records are cleared on each pass, so the rate box check proves it is redrawn on every source
    // signal. The last rate signalled was 12345, hence "?".
    screen.ClearRecords();
    Signal(cAsyncValueFlagMsg(ASYNC_WORDCLOCK_SOURCE, nullptr, source.source, false));
    EXPECT_EQ(TextOf(OBJECT_CLOCK_SOURCE_BOX, 1029), source.text);
    // The rate box redraws the rate it showed last.
    EXPECT_EQ(screen.model.LastCommand(OBJECT_SAMPLE_RATE_BOX, 1029), (Bytes{'?', 0}));
  }
  Signal(cAsyncValueMsg(ASYNC_LOCK, nullptr, 1));
  EXPECT_EQ(State(OBJECT_LOCK_INDICATOR), 0u);
}

TEST_F(StatusBar, AutomationStateBoxShowsTheCurrentMachinesState) {
  database.timecodeAutomation = true;
  // Machine 1 is made current, so the box follows partition (0, 1), which the loop sets in the
  // database before each signal.
  MakeCurrent(1);
  const struct {
    PARTITION_AUTOMATION_STATE state;
    const char* text;
    u32 textColour, background;
  } looks[] = {{PARTITION_NOT_AUTOMATED, "OFF", 0, 0xFFFFFF},
               {PARTITION_AUTOMATION_READ, "READ", 0, 65280},
               {PARTITION_WRITE_PASS, "WRITE", 0xFFFFFF, 255},
               {static_cast<PARTITION_AUTOMATION_STATE>(3), "Update", 0xFFFFFF, 128}};
  bar.CreatePart();
  EXPECT_EQ(screen.model.LastCommand(OBJECT_AUTOMATION_STATE_BOX, 1030), (Bytes{2, 0}));
  for (const auto& look : looks) {
    database.Partition(0, 1)->automationState = look.state;
    Signal(cAsyncMachineMsg(ASYNC_AUTOMATION_PARTITION_STATE, nullptr, 0, 1, look.state));
    EXPECT_EQ(TextOf(OBJECT_AUTOMATION_STATE_BOX, 1029), look.text);
    EXPECT_EQ(screen.model.LastCommand(OBJECT_AUTOMATION_STATE_BOX, 1025), U32(look.textColour));
    EXPECT_EQ(screen.model.LastCommand(OBJECT_AUTOMATION_STATE_BOX, 1027), U32(look.background));
    // The machine's cell takes the same colours.
    EXPECT_EQ(screen.model.LastCommandFor(OBJECT_MACHINE_STATUS, 1027, {1, 1, 0, 0}),
              U32(look.background));
  }
  // A state the core does not report leaves the box as it was.
  database.Partition(0, 1)->automationState = static_cast<PARTITION_AUTOMATION_STATE>(7);
  // With the records cleared, the machine-change signal must send nothing whose object byte is the
  // automation box, since state 7 is not handled.
  screen.ClearRecords();
  Signal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 1));
  for (const SENT_RECORD& record : screen.sent) {
    EXPECT_NE(record.bytes[1], OBJECT_AUTOMATION_STATE_BOX);
  }

  // With timecode automation off, the automation-running signal shows "Orvex" in text colour
  // 16735324 and returns the machine cell to white.
  database.timecodeAutomation = false;
  Signal(cAsyncValueFlagMsg(ASYNC_AUTOMATION_RUNNING, nullptr, 0, false));
  EXPECT_EQ(TextOf(OBJECT_AUTOMATION_STATE_BOX, 1029), "Orvex");
  EXPECT_EQ(screen.model.LastCommand(OBJECT_AUTOMATION_STATE_BOX, 1025), U32(16735324));
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_MACHINE_STATUS, 1027, {1, 1, 0, 0}),
            U32(0xFFFFFF));
}

TEST_F(StatusBar, MachineFieldShowsCellsMutesAndCaption) {
  database.Partition(0, 2)->mute = true;
  database.systemMute = true;
  MakeCurrent(0);
  bar.CreatePart();
  EXPECT_EQ(TextOf(OBJECT_MACHINE_STATUS, 1036), "Stereo 2-in/2-out, In 1-2 on DSP Card 1");
  // At creation cell {0, 0} gets state 5 and cell {1, 0} state 2; the partition-mute signal for
  // machine 1 then turns {1, 0} into 5 as well.
  EXPECT_EQ(screen.model.LastCommand(OBJECT_MACHINE_STATUS, 1032), (Bytes{0}));
  // The mute state goes before the cell.
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_MACHINE_STATUS, 1034, {1, 0}), (Bytes{2, 0}));
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_MACHINE_STATUS, 1034, {0, 0}), (Bytes{5, 0}));
  EXPECT_EQ(screen.model.LastCommand(OBJECT_MACHINE_STATUS, 1035), (Bytes{1, 0}));

  Signal(cAsyncMachineMsg(ASYNC_PARTITION_MUTE, nullptr, 1, 1, 1));
  EXPECT_EQ(screen.model.LastCommandFor(OBJECT_MACHINE_STATUS, 1034, {1, 0}), (Bytes{5, 0}));
  MakeCurrent(1);
  // The caption follows the current machine: machine 1 gives "In 3-4", machine 4 "5-in/5-out, In
  // 1-5 on DSP Card 2".
  Signal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 1));
  EXPECT_EQ(TextOf(OBJECT_MACHINE_STATUS, 1036), "Stereo 2-in/2-out, In 3-4 on DSP Card 1");
  MakeCurrent(4);
  Signal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 4));
  EXPECT_EQ(TextOf(OBJECT_MACHINE_STATUS, 1036), "5-in/5-out, In 1-5 on DSP Card 2");

  // A global-mix signal for another machine changes nothing.
  screen.ClearRecords();
  // The first value of the signal decides: with 0 no record is sent; with 1 the mix indicator goes
  // to all ones and the IO indicator to 0.
  Signal(cAsyncMachineMsg(ASYNC_GLOBAL_MIX, nullptr, 0, 0, 1));
  EXPECT_TRUE(screen.sent.empty());
  Signal(cAsyncMachineMsg(ASYNC_GLOBAL_MIX, nullptr, 1, 0, 1));
  EXPECT_EQ(State(OBJECT_GLOBAL_MIX_INDICATOR), 0xFFFFFFFFu);
  EXPECT_EQ(State(OBJECT_GLOBAL_IO_INDICATOR), 0u);
}

}  // namespace
