#include "remote/bridge/cAsyncMsg.h"
#include "remote/ui/tests/PanelFixture.h"
#include "remote/widgets/cMeterPoller.h"
#include "remote/widgets/cMuteLamps.h"
#include "remote/widgets/cProgramLine.h"

#include <cstring>

namespace {

using Bytes = std::vector<u8>;
using FrameLines = PanelFixture;

TEST_F(FrameLines, ProgramLineNamesBankKindProgramAndName) {
  cProgramLine line(&screen, panel);
  line.CreatePart();
  ASSERT_EQ(screen.model.FixedScreenCommands().size(), 2u);
  EXPECT_EQ(screen.model.FixedScreenCommands()[0].part2, (Bytes{0}));
  EXPECT_EQ(TextOf(0, 1028), "Device Not Configured");

  BankDataStructure data{};
  std::strcpy(data.presets[7].info.name, "Plate");
  for (u32 bank : {3u, 2050u, 8193u}) database.banks[bank] = data;
  SCRIPTED_PARTITION& partition = *database.Partition(0, 0);
  partition.preset = 7;
  partition.algorithmName = "Room";
  const struct {
    s32 bank;
    s32 algorithm;
    const char* text;
  } rows[] = {
      {-1, -1, "No Program Loaded"},
      {-1, 5, "ALG: Room"},
      {3, 5, "B04 P7: Plate"},
      {2050, 5, "B03 R7: Plate"},
      {8193, 5, "B02 F7: Plate"},
  };
  EXPECT_EQ(line.Text(), "Device Not Configured");  // no current machine
  MakeCurrent(0);
  for (const auto& row : rows) {
    partition.bank = row.bank;
    partition.algorithmId = row.algorithm;
    line.OnFrameSignal(cAsyncValueMsg(ASYNC_MACHINE_CHANGE, nullptr, 0));
    EXPECT_EQ(TextOf(0, 1028), row.text) << row.bank;
  }
  partition.type = static_cast<PARTITION_TYPE>(-1);
  EXPECT_EQ(line.Text(), "Device Not Configured");
  // Another machine's program change does not redraw.
  screen.ClearRecords();
  line.OnFrameSignal(cAsyncProgramChangeMsg(nullptr, 0, 1, PROGRAM_CHANGE_LOAD, false, false, false));
  EXPECT_TRUE(screen.sent.empty());
}

TEST_F(FrameLines, MeterPollerSendsLevelsHoldsAndCount) {
  cMeterPoller poller(&screen, panel);
  poller.CreatePart();
  screen.ClearRecords();
  // No current machine: zeros and no status.
  poller.Poll();
  ASSERT_EQ(screen.sent.size(), 1u);
  EXPECT_EQ(screen.model.LastCommand(0, 1037), Bytes(8, 0));
  EXPECT_EQ(screen.sent[0].queue, 1u);

  // A machine on unit 1 meters unit 1.
  database.units[1].group = 0;
  MakeCurrent(4);
  METER_BUFFER meters{};
  meters.statusCount = 1;
  meters.channels[0] = {70, 3};
  meters.channels[1] = {12, 0};
  *ui.MeterRecord(1) = meters;
  screen.ClearRecords();
  poller.SendMeters();
  // Level clamped to 63, bit 6 for the block's update, bit 7 for the over; channels outside
  // the group's mask have no level.
  EXPECT_EQ(screen.model.LastCommand(0, 1037),
            (Bytes{0xFF, 0x40 | 12, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40}));

  // 1038: one channel per call, only on change.
  poller.Reset();
  screen.ClearRecords();
  for (int i = 0; i < 8; ++i) poller.SendStatus();
  ASSERT_EQ(screen.sent.size(), 1u);
  EXPECT_EQ(screen.sent[0].bytes[8], 0);  // channel 0
  EXPECT_EQ(screen.sent[0].bytes[9], 3);  // its hold
  for (int i = 0; i < 8; ++i) poller.SendStatus();
  EXPECT_EQ(screen.sent.size(), 1u);

  // 1039: first on the ninth call after a reset.
  poller.Reset();
  screen.ClearRecords();
  for (int i = 0; i < 8; ++i) poller.SendStatusByte();
  EXPECT_TRUE(screen.sent.empty());
  poller.SendStatusByte();
  ASSERT_EQ(screen.sent.size(), 1u);
  EXPECT_EQ(screen.sent[0].bytes[8], 8);  // count: 8 x the update count
}

// Silence is sent once: bars at rest have nothing to fall from. A level, or a reset (a new
// link-up), makes the next silence go out again; a steady level is sent every poll.
TEST_F(FrameLines, MeterPollerSendsSilenceOnce) {
  cMeterPoller poller(&screen, panel);
  poller.CreatePart();
  screen.ClearRecords();
  auto meterRecords = [&] {
    size_t count = 0;
    for (const auto& sent : screen.sent) count += sent.queue == 1 ? 1 : 0;
    return count;
  };
  for (int i = 0; i < 3; ++i) poller.SendMeters();
  EXPECT_EQ(meterRecords(), 1u);

  database.units[0].group = 0;
  MakeCurrent(0);
  METER_BUFFER meters{};
  meters.channels[0] = {20, 0};
  *ui.MeterRecord(0) = meters;
  screen.ClearRecords();
  poller.SendMeters();
  *ui.MeterRecord(0) = meters;
  poller.SendMeters();
  EXPECT_EQ(meterRecords(), 2u);
  EXPECT_EQ(screen.model.LastCommand(0, 1037), (Bytes{20, 0, 0, 0, 0, 0, 0, 0}));

  *ui.MeterRecord(0) = METER_BUFFER{};
  for (int i = 0; i < 3; ++i) poller.SendMeters();
  EXPECT_EQ(meterRecords(), 3u);
  EXPECT_EQ(screen.model.LastCommand(0, 1037), Bytes(8, 0));

  poller.Reset();
  poller.SendMeters();
  EXPECT_EQ(meterRecords(), 4u);
}

TEST_F(FrameLines, MuteLampsFollowTheCurrentMachineAndTheSystem) {
  cMuteLamps lamps(&screen, panel);
  database.Partition(0, 1)->mute = true;
  MakeCurrent(1);
  lamps.CreatePart();
  EXPECT_EQ(Led(LAMP_MACHINE_MUTE), (Bytes{3, 0}));
  EXPECT_EQ(Led(LAMP_SYSTEM_MUTE), (Bytes{0, 0}));
  lamps.OnFrameSignal(cAsyncMachineMsg(ASYNC_PARTITION_MUTE, nullptr, 0, 2, 0));
  EXPECT_EQ(Led(LAMP_MACHINE_MUTE), (Bytes{3, 0}));
  lamps.OnFrameSignal(cAsyncMachineMsg(ASYNC_PARTITION_MUTE, nullptr, 0, 1, 0));
  EXPECT_EQ(Led(LAMP_MACHINE_MUTE), (Bytes{0, 0}));
  database.systemMute = true;
  lamps.OnFrameSignal(cAsyncValueMsg(ASYNC_SYSTEM_MUTE, nullptr, 1));
  EXPECT_EQ(Led(LAMP_SYSTEM_MUTE), (Bytes{3, 0}));
}

}  // namespace
