/*
 * Fixture for the program-layer tests, over a simulated card with a real card mixer. The OS tick
 * and sleep are replaced by a counter that advances only when code sleeps, so a test moves time
 * with FakeSleep. Four TestAlgorithm descriptions go into the library when the fixture is
 * constructed. SetUp brings up the card, the mixer database and the mixer, and Start builds a
 * partition whose loader is a cProgramLayer over an in-memory store. Helpers post commands on the
 * partition thread and wait on its background round count.
 */
#pragma once
// A partition of a simulated card with a real card mixer, the program layer over an
// in-memory program store, a library of four test algorithms and a clock that moves only
// when the code sleeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <thread>

#include "DRAV/Algorithm/cAlgorithm.h"
#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Files/cFileObjectHeader.h"
#include "DRAV/Mixer/cCMIXdatabase.h"
#include "DRAV/Mixer/cCardMixer.h"
#include "DRAV/Parameter/cParameter.h"
#include "DRAV/Partition/SoftRowBlock.h"
#include "DRAV/Partition/cProgramLayer.h"
#include "DRAV/Partition/tests/PartitionDoubles.h"
#include "DRAV/Partition/tests/ProgramStoreDouble.h"
#include "DRAV/interface/PartitionCommands.h"
#include "platform/enums/Errval.h"
#include "platform/os/Clock.h"


// A clock that moves only when the code sleeps.
inline std::atomic<u32> gTick{100000};
inline u32 FakeTick() { return gTick.load(); }
// A sleep returns at once and moves the tick forward by its length, so a delay of 3000 ms costs no
// wall time.
inline void FakeSleep(u32 ms) { gTick.fetch_add(ms); }

inline cParameter* MakeParameter() { return new cParameter; }

// One algorithm of the test: two chips, each with its own image and program source.
struct TestAlgorithm {
  // Rows get a maximum of 100, a default equal to their index and no master. Code bytes are id +
  // 16 × chip + i, so images differ by algorithm and chip: algorithm 1's chip 1 starts at 17.
  TestAlgorithm(u32 id, u32 family, u32 type, u32 version, u32 rows) : table(rows) {
    for (u32 r = 0; r < rows; ++r) {
      table[r].maximum = 100;
      table[r].defaultValue = static_cast<s16>(r);
      table[r].masterIndex = PARAMETER_NO_MASTER;
      table[r].factory = MakeParameter;
    }
    // Every speed is marked available with the same two chips. Its doubleSpeedMark is the speed
    // index, and all its routing is empty.
    for (u32 s = 0; s < ALG_SPEEDS; ++s) {
      for (u32 c = 0; c < 2; ++c) {
        ALG_CHIP_PROGRAM& chip = chips[s][c];
        chip.chipNumber = c;
        chip.startWord = 0xE008;
        chip.codeLength = 50;
        // description, the sets and the source pointers all point into this object's own arrays,
        // so an instance must stay where it was built. The fixture keeps all four as members.
        chip.addressPatches = {1, &patch};
        for (u32 i = 0; i < 50; ++i) chip.code[i] = static_cast<u8>(id + 16 * c + i);
        sources[s][c] = {0, 256, planes[s][c].data()};
        sourcePointers[s][c] = &sources[s][c];
      }
      sourceSets[s] = {2, sourcePointers[s]};
      sourceSetPointers[s] = &sourceSets[s];
      sets[s].chipCount = 2;
      sets[s].chips = chips[s];
      sets[s].doubleSpeedMark = s;
      for (auto& row : routing[s].inputs) std::fill(std::begin(row), std::end(row), ALG_ROUTING_EMPTY);
      for (auto& row : routing[s].outputs) std::fill(std::begin(row), std::end(row), ALG_ROUTING_EMPTY);
      description.programSets[s] = &sets[s];
      description.routing[s] = &routing[s];
      description.available[s] = 1;
    }
    description.id = id;
    description.family = family;
    description.familyVersion = version;
    description.name = "Test";
    description.factory = []() -> cAlgorithm* { return new cAlgorithm; };
    description.partitionType = type;
    description.parameterCount = rows;
    description.parameterTable = table.data();
    description.chipSources = sourceSetPointers;
  }

  std::vector<PARAMETER_INIT_STRUCT> table;
  ALG_ADDRESS_PATCH patch{3, {}, 0x10};
  ALG_CHIP_PROGRAM chips[ALG_SPEEDS][2] = {};
  std::array<u8, 5 * 256> planes[ALG_SPEEDS][2] = {};
  ALG_CHIP_SOURCE sources[ALG_SPEEDS][2] = {};
  ALG_CHIP_SOURCE* sourcePointers[ALG_SPEEDS][2] = {};
  ALG_CHIP_SOURCE_SET sourceSets[ALG_SPEEDS] = {};
  ALG_CHIP_SOURCE_SET* sourceSetPointers[ALG_SPEEDS] = {};
  ALG_PROGRAM_SET sets[ALG_SPEEDS] = {};
  ALG_ROUTING_RECORD routing[ALG_SPEEDS] = {};
  ALG_INIT_STRUCT description = {};
};

// Members are built in order: library and store before layer, card before cmix, mixer and unit.
// partition is last, so it is the first destroyed.
class ProgramLayerTest : public testing::Test {
 protected:
  // The algorithms are registered at construction, before SetUp, so the library is complete before
  // any partition starts.
  ProgramLayerTest() {
    for (TestAlgorithm* a : {&stereo, &stereoB, &four, &five}) library.AddAlgorithm(nullptr, &a->description);
  }
  void SetUp() override {
    // The hooks go in before any partition starts, so its threads see only the fake clock.
    OsSetTickSource(FakeTick);
    OsSetSleepHook(FakeSleep);
    card.KeepCalls();
    ASSERT_EQ(card.Init(), 0);
    cmix.Initialise(&card, nullptr);
    mixer.Attach(0, &card, &cmix, &relink);
    ASSERT_EQ(mixer.Init(), 0);
  }
  void TearDown() override {
    // The partition is deleted before the hooks are removed, so its threads stop while the fake
    // clock is still in place.
    partition.reset();
    OsSetTickSource(nullptr);
    OsSetSleepHook(nullptr);
  }

  void Start(u32 type) {
    descriptor = MakeDescriptor(type);
    // automation is passed as it stands, so a test sets it before Start; left null, no automation
    // is attached.
    PARTITION_SETUP setup{&unit, 0, &system, descriptor.data(), &mixer, 8, 0, automation, 0, &layer};
    partition = StartPartition(setup);
  }
  ERRVAL Run(cCommand& command) { return RunOnPartition(*partition, command); }
  // Type 0 machines start at algorithm 0, so raw index 1 selects stereo (id 1) and 2 selects
  // stereoB.
  ERRVAL LoadAlgorithm(u32 index) {
    cLoadRawAlgorithmCommand load(0, partition->GetTag(), index);
    return Run(load);
  }
  ERRVAL LoadProgram(u32 bank, u32 program) {
    cLoadProgramCommand load(0, partition->GetTag(), bank, program, USER_REGISTER_TYPE{});
    return Run(load);
  }
  ERRVAL Save(u32 bank, u32 program) {
    cSaveProgramCommand save(0, partition->GetTag(), bank, program, "name", "comment",
                             USER_REGISTER_TYPE{}, false);
    return Run(save);
  }
  // Waits (on the partition's round count) until the background thread has run rounds.
  void WaitRounds(u32 rounds) {
    // Spins with no timeout, so a test hangs here if the background rounds stop.
    const u32 until = partition->GetBackgroundRounds() + rounds;
    while (partition->GetBackgroundRounds() < until) std::this_thread::yield();
  }
  std::vector<FennCall> CallsOf(FennOp op) const {
    std::vector<FennCall> found;
    for (const FennCall& call : card.Calls())
      if (call.op == op) found.push_back(call);
    return found;
  }

  // The arguments are id, family, partition type, version and row count. four and five share
  // family 0x100 but differ in partition type (3 and 1).
  TestAlgorithm stereo{1, 1, 0, 1, 48};      // index 1 of a stereo machine
  TestAlgorithm stereoB{2, 2, 0, 1, 48};
  TestAlgorithm four{0x200, 0x100, 3, 1, 6};  // a family with a four- and a five-channel member
  TestAlgorithm five{0x100, 0x100, 1, 1, 6};
  cAlgorithmLibrary library;
  cProgramStoreDouble store;
  cProgramLayer layer{&library, &store};
  cFennAPI card{nullptr, 1};
  cCMIXdatabase cmix;
  std::atomic<u8> relink{0};
  cCardMixer mixer;
  cSystemDouble system;
  cCardUnitDouble unit{&card};
  iPartitionAutomation* automation = nullptr;  // set before Start
  std::vector<u32> descriptor;
  std::unique_ptr<cPartition> partition;
};

