#pragma once
// A started core with one simulated card and built plug-in modules in its algorithm
// folder: commands, machine groups at either speed, and what reached the card.
#include <chrono>
#include <thread>

#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "DRAV/IO/WordClockWindows.h"
#include "DRAV/Mixer/cCMIXmaps.h"
#include "DRAV/Mixer/cChipRouting.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "DRAV/interface/PartitionCommands.h"
#include "DRAV/interface/SystemCommands.h"
#include "DRAV/interface/UnitCommands.h"
#include "DRAV/interface/cParameterCommand.h"
#include "algorithms/plugins/tests/ModuleRig.h"
#include "platform/enums/Errval.h"

class PluginCoreTest : public DRAVTest {
 protected:
  ERRVAL Send(cCommand& command) {
    void* done = CreateCorvathEvent();
    const bool answered = mDrav->QueueCommand(&command, done, 2) && WaitForCorvathEvent(done, 20000);
    DeleteCorvathEvent(done);
    return answered ? command.result : ERRVAL_TIMED_OUT;
  }

  // Starts the core with the modules in its algorithm folder and restores the power-up
  // state (the card in its default group).
  void StartWith(const std::vector<std::string>& modules) {
    TestPluginFolder folder(mRoot);
    for (const std::string& module : modules) folder.Add(module, module + ".so");
    mDrav = MakeCore(1);
    ASSERT_EQ(mDrav->Startup(), 0) << ReadLog();
    ASSERT_EQ(mDrav->RestorePowerupState(), 0);
    mDatabase = mDrav->GetSystemDatabase();
  }

  // Switches the system's speed with the word-clock command (internal 48 kHz) and waits for
  // the card and for the core's own sample rate, which the I/O manager's clock sets after the
  // card changed speed: plug-ins read that rate when they are loaded.
  void SetSpeed(bool doubleSpeed) {
    cSetWordclockSourceCommand clock(WORD_CLOCK_INTERNAL_48K, doubleSpeed);
    ASSERT_EQ(Send(clock), 0);
    const u32 rate = WordClockRate(1, doubleSpeed);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while ((mCard->DoubleSpeed(0) != doubleSpeed || mDrav->GetSampleRate() != rate) &&
           std::chrono::steady_clock::now() < limit)
      std::this_thread::yield();
    ASSERT_EQ(mCard->DoubleSpeed(0), doubleSpeed);
    ASSERT_EQ(mDrav->GetSampleRate(), rate);
  }

  // Divides the card into the group, unless it is in it already, and waits until the
  // database lists it.
  void Partition(PARTITION_GROUP group) {
    if (mDatabase->CurrentPartitionGroup(0) == group) return;
    cPartitionUnitCommand partition(0, group);
    ASSERT_EQ(Send(partition), 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mDatabase->CurrentPartitionGroup(0) != group && std::chrono::steady_clock::now() < limit)
      std::this_thread::yield();
    ASSERT_EQ(mDatabase->CurrentPartitionGroup(0), group);
  }

  // Loads the algorithm on the machine and checks that every chip of its program set got
  // its program source, its extension kernel and its Z80 image, and that the card's
  // daughter-card map holds its routing.
  void LoadAndExpectOnCard(u32 algorithm, PARTITION_GROUP group, u32 machine, bool doubleSpeed) {
    const PARTITION_GROUP_ROW* row = FindPartitionGroup(group, doubleSpeed);
    ASSERT_NE(row, nullptr);
    const MACHINE_DESCRIPTOR& descriptor = row->machines[machine];
    CMIX_MAP expected = mCard->CmixMap(0, 2);
    for (u32 c = 0; c < descriptor[MD_CHIP_COUNT]; ++c) {
      mSentBeforeLoad[c] = mCard->Z80Commands(0, descriptor[MD_CHIPS + 2 * c], descriptor[MD_CHIPS + 2 * c + 1]).size();
    }

    cLoadRawAlgorithmCommand load(0, mDatabase->CurrentPartitionTag(0, machine), algorithm);
    ASSERT_EQ(Send(load), 0) << ReadLog();
    ASSERT_EQ(mDatabase->CurrentAlgorithmID(0, machine), static_cast<s32>(algorithm));

    cAlgorithmInfoCommand info(algorithm);
    ASSERT_EQ(Send(info), 0);
    const ALG_INIT_STRUCT& d = *info.description;
    const u32 speed = doubleSpeed ? 1 : 0;
    const ALG_PROGRAM_SET& set = *d.programSets[speed];
    for (u32 c = 0; c < set.chipCount; ++c) {
      SCOPED_TRACE(c);
      const u32 z80 = descriptor[MD_CHIPS + 2 * c];
      const u32 chip = descriptor[MD_CHIPS + 2 * c + 1];
      const FennChipRecord record = mCard->ChipRecord(0, z80, chip);
      EXPECT_EQ(record.program, d.chipSources[speed]->sources[c]);
      EXPECT_EQ(record.kernel, d.routing[speed]->extensionKernels[c]);
      ASSERT_GT(set.chips[c].codeLength, 0u);
      for (u32 i = 0; i < set.chips[c].codeLength; ++i) {
        ASSERT_EQ(mCard->Z80Byte(0, z80, chip, static_cast<u16>(0xE008 + i)), set.chips[c].code[i]) << i;
      }
    }
    CHIP_ROUTING entries[kMaxMachineChips] = {};
    ASSERT_EQ(cChipRouting::Convert(descriptor.data(), d.routing[speed], doubleSpeed, entries), 0);
    for (u32 c = 0; c < descriptor[MD_CHIP_COUNT]; ++c) {
      cCMIXmaps::SetChipEntries(&expected, descriptor[MD_FIRST_CHIP_POSITION] + c, entries[c].inputs,
                                entries[c].outputs);
    }
    EXPECT_EQ(mCard->CmixMap(0, 2), expected);
  }

  // Moves rows of the machine's algorithm, loaded last by LoadAndExpectOnCard, one after
  // the other. First waits until the load's first (post) pass has reached the card, since a
  // move made before it is sent in that pass; after each move waits until the chip commands
  // that the same moves make on a recording machine (same module and rate) reach the
  // machine's chips on the card. Each move sends at least one command that differs from
  // what the values before it send.
  void ExpectMovesOnCard(const std::string& module, u32 machine, const MACHINE_DESCRIPTOR& descriptor,
                         const std::vector<std::pair<u32, s16>>& moves) {
    cGetSampleRateCommand rate;
    ASSERT_EQ(Send(rate), 0);
    ModuleRig rig(module, rate.sampleRate);
    ASSERT_EQ(rig.Start(), 0);
    std::vector<CHIP_CALL> before = rig.Pass(true);
    std::vector<CHIP_CALL> firstPass;
    for (const CHIP_CALL& call : before) {
      if (call.what == "dsp") firstPass.push_back(call);
    }
    ASSERT_NO_FATAL_FAILURE(mExpectOnCard(descriptor, mSentBeforeLoad, firstPass, "the load's first pass"));
    for (const auto& [row, value] : moves) {
      SCOPED_TRACE(testing::Message() << module << " row " << row << " value " << value);
      ASSERT_EQ(rig.Set(row, value), 0);
      std::vector<CHIP_CALL> move;
      for (const CHIP_CALL& call : rig.Pass()) {
        if (call.what == "dsp") move.push_back(call);
      }
      ASSERT_FALSE(move.empty());
      EXPECT_TRUE(std::any_of(move.begin(), move.end(), [&](const CHIP_CALL& call) {
        return std::none_of(before.begin(), before.end(), [&](const CHIP_CALL& old) { return old.bytes == call.bytes; });
      }));
      before.insert(before.end(), move.begin(), move.end());
      ASSERT_NO_FATAL_FAILURE(mMoveOnCard(machine, descriptor, row, value, move));
    }
  }

  cDRAV* mDrav = nullptr;
  cDRAVinternalSystemDatabase* mDatabase = nullptr;

 private:
  // Sends the move to the core and waits until every expected command has reached its chip
  // after the move.
  void mMoveOnCard(u32 machine, const MACHINE_DESCRIPTOR& descriptor, u32 row, s16 value,
                   const std::vector<CHIP_CALL>& expected) {
    size_t sentBefore[MACHINE_MAX_CHIPS] = {};
    for (u32 c = 0; c < descriptor[MD_CHIP_COUNT]; ++c) sentBefore[c] = mCommands(descriptor, c).size();
    cParameterCommand set(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 0, mDatabase->CurrentPartitionTag(0, machine),
                          MATCH_ANY_TAG, 0, 0, row, value, 0);
    ASSERT_EQ(Send(set), 0);
    mExpectOnCard(descriptor, sentBefore, expected, "the move");
  }

  std::vector<std::vector<u8>> mCommands(const MACHINE_DESCRIPTOR& descriptor, u32 chip) const {
    return mCard->Z80Commands(0, descriptor[MD_CHIPS + 2 * chip], descriptor[MD_CHIPS + 2 * chip + 1]);
  }

  // Waits until each expected command has reached its chip after the chip's first `since`
  // commands; names each that never came, with what came instead.
  void mExpectOnCard(const MACHINE_DESCRIPTOR& descriptor, const size_t* since, const std::vector<CHIP_CALL>& expected,
                     const char* what) {
    auto arrived = [&](const CHIP_CALL& call) {
      const auto sent = mCommands(descriptor, call.chip);
      return sent.size() >= since[call.chip] &&
             std::find(sent.begin() + since[call.chip], sent.end(), call.bytes) != sent.end();
    };
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::all_of(expected.begin(), expected.end(), arrived) && std::chrono::steady_clock::now() < limit)
      std::this_thread::yield();
    for (const CHIP_CALL& call : expected) {
      if (arrived(call)) continue;
      const auto sent = mCommands(descriptor, call.chip);
      ADD_FAILURE() << "after " << what << " chip " << call.chip << " never got " << testing::PrintToString(call.bytes)
                    << "; it got " << testing::PrintToString(std::vector<std::vector<u8>>(
                                          sent.begin() + std::min(since[call.chip], sent.size()), sent.end()));
    }
  }

  size_t mSentBeforeLoad[MACHINE_MAX_CHIPS] = {};
};
