// MatrixSteer in the algorithm folder of a started core: loaded on a five-channel machine
// at both speeds with its kernel on chip 0, and its first background pass on chip 0's
// extension channel.
#include "algorithms/plugins/tests/PluginCoreFixture.h"

namespace {

TEST_F(PluginCoreTest, MatrixSteerRunsOnAFiveChannelMachineAndTellsItsKernelEverything) {
  ASSERT_NO_FATAL_FAILURE(StartWith({"MatrixSteer"}));
  // The normal-speed round runs first, on the power-up speed, and only the double-speed round
  // switches the clock. The group is 1 at normal speed and 65 at double speed.
  for (const bool doubleSpeed : {false, true}) {
    SCOPED_TRACE(doubleSpeed);
    if (doubleSpeed) {
      ASSERT_NO_FATAL_FAILURE(SetSpeed(true));
    }
    const PARTITION_GROUP group = doubleSpeed ? 65 : 1;
    ASSERT_NO_FATAL_FAILURE(Partition(group));
    const MACHINE_DESCRIPTOR& machine = FindPartitionGroup(group, doubleSpeed)->machines[0];
    const u32 z80 = machine[MD_CHIPS];
    // Kernel commands are read on the channel two above chip 0's own number, on the same Z80.
    const u32 kernelChannel = machine[MD_CHIPS + 1] + 2;
    // The commands already on that channel are counted first, so the check looks only at what this
    // load adds when the loop repeats on the same card.
    const size_t before = mCard->Z80Commands(0, z80, kernelChannel).size();
    ASSERT_NO_FATAL_FAILURE(LoadAndExpectOnCard(0x121, group, 0, doubleSpeed));
    EXPECT_NE(mCard->ChipRecord(0, z80, machine[MD_CHIPS + 1]).kernel, nullptr);

    cGetSampleRateCommand rate;
    ASSERT_EQ(Send(rate), 0);
    // There are ten commands, each an index and a value. Index 8 carries the rate in kHz: 48000
    // gives 48 and 96000 gives 96.
    const std::vector<std::vector<u8>> expected = {
        {0, 0}, {1, 30}, {2, 0}, {3, 1}, {4, 7}, {5, 7}, {6, 0}, {7, 0},
        {8, static_cast<u8>(rate.sampleRate / 1000)}, {9, 0}};
    // The background pass is asynchronous. This loop yields until enough commands arrive or 20
    // seconds pass, and the assert below reports a timeout as too few commands.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mCard->Z80Commands(0, z80, kernelChannel).size() < before + expected.size() &&
           std::chrono::steady_clock::now() < limit) {
      std::this_thread::yield();
    }
    const std::vector<std::vector<u8>> sent = mCard->Z80Commands(0, z80, kernelChannel);
    ASSERT_GE(sent.size(), before + expected.size());
    EXPECT_EQ(std::vector<std::vector<u8>>(sent.begin() + before, sent.begin() + before + expected.size()),
              expected);
  }
}

}  // namespace
