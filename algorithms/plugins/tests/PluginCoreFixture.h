#pragma once
// A started core with one simulated card and built plug-in modules in its algorithm
// folder: commands, machine groups at either speed, and what reached the card.
#include <chrono>
#include <thread>

#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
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

  // Switches the system's speed with the word-clock command and waits for the card.
  void SetSpeed(bool doubleSpeed) {
    cSetWordclockSourceCommand clock(WORD_CLOCK_SOURCE{1}, doubleSpeed);
    ASSERT_EQ(Send(clock), 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mCard->DoubleSpeed(0) != doubleSpeed && std::chrono::steady_clock::now() < limit)
      std::this_thread::yield();
    ASSERT_EQ(mCard->DoubleSpeed(0), doubleSpeed);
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

  // Moves rows of the machine's freshly loaded algorithm one after the other; after each
  // move waits until the chip commands that the same moves make on a recording machine
  // (same module and rate) reach the machine's chips on the card. Each move sends at
  // least one command that differs from what the values before it send.
  void ExpectMovesOnCard(const std::string& module, u32 machine, const MACHINE_DESCRIPTOR& descriptor,
                         const std::vector<std::pair<u32, s16>>& moves) {
    cGetSampleRateCommand rate;
    ASSERT_EQ(Send(rate), 0);
    ModuleRig rig(module, rate.sampleRate);
    ASSERT_EQ(rig.Start(), 0);
    std::vector<CHIP_CALL> before = rig.Pass();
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
    auto commands = [&](u32 chip) {
      return mCard->Z80Commands(0, descriptor[MD_CHIPS + 2 * chip], descriptor[MD_CHIPS + 2 * chip + 1]);
    };
    size_t sentBefore[MACHINE_MAX_CHIPS] = {};
    for (u32 c = 0; c < descriptor[MD_CHIP_COUNT]; ++c) sentBefore[c] = commands(c).size();
    auto arrived = [&](const CHIP_CALL& call) {
      const auto sent = commands(call.chip);
      return std::find(sent.begin() + sentBefore[call.chip], sent.end(), call.bytes) != sent.end();
    };
    cParameterCommand set(CMD_SET_PARAMETER_VALUE, TARGET_ALGORITHM, 0, mDatabase->CurrentPartitionTag(0, machine),
                          MATCH_ANY_TAG, 0, 0, row, value, 0);
    ASSERT_EQ(Send(set), 0);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::all_of(expected.begin(), expected.end(), arrived) && std::chrono::steady_clock::now() < limit)
      std::this_thread::yield();
    EXPECT_TRUE(std::all_of(expected.begin(), expected.end(), arrived));
  }
};
