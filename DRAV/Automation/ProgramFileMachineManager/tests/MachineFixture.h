/*
 * Each test gets one program-file machine for unit 0, partition 1, set on a fresh temporary
 * directory that is made the platform root, so F: paths land under it. SetUp creates the record
 * locks, a context joining the recording core, the records and the F:\Auto\Temp folder, then seeds
 * two list slots; the helpers write and read the machine's host files by prefix. TearDown destroys
 * the machine before it deletes the directory.
 */
#pragma once
// One program-file machine (unit 0, machine 1) on a temporary root, with its partition
// record and a recording core.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineManager.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "platform/os/DriveMap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

class MachineFixture : public testing::Test {
 protected:
  static constexpr u32 kUnit = 0, kPartition = 1;

  void SetUp() override {
    // mkdtemp fills in the XXXXXX in place, so the pattern has to be a writable array; the
    // filled-in name becomes mRoot.
    char pattern[] = "/tmp/orvex-machine-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    mRoot = pattern;
    // The context names F:\Auto\Temp, which lands at mRoot/F/Auto/Temp once the root is set; the
    // folder has to exist before the machine opens any file in it.
    std::filesystem::create_directories(mRoot + "/F/Auto/Temp");
    OsSetPlatformRoot(mRoot);
    ASSERT_TRUE(mRecords.CreateLocks());
    mContext = {&mCore, &mRecords, "F:\\Auto\\Temp"};
    mMachine = std::make_unique<cProgramFileMachineManager>(mContext, kUnit, kPartition);
    mRecord = mRecords.Record(kUnit, kPartition);
    // Two list slots, 0 at 10 and 1 at 20; a pass started without user moves writes exactly these
    // as its first frame.
    mRecord->mainCount = 2;
    SetSlot(0, 10);
    SetSlot(1, 20);
  }

  void TearDown() override {
    // The machine goes first, so nothing of it is left working when its directory is deleted.
    mMachine.reset();
    std::filesystem::remove_all(mRoot);
  }

  // Current and record values are kept equal, so the slot looks untouched until changed is set.
  void SetSlot(u32 slot, s16 value) {
    mRecord->slots[slot].currentValue = value;
    mRecord->slots[slot].recordValue = value;
  }
  // What a parameter does when the user moves it.
  void UserMoves(u32 slot, s16 value) {
    SetSlot(slot, value);
    mRecord->slots[slot].changed = 1;
    mRecord->mainDirty = 1;
  }

  std::string HostPath(const char* prefix) const {
    char name[64];
    // With unit 0 and partition 1, the prefix "Prog" gives /F/Auto/Temp/Prog_00_01.mvx under the
    // root.
    std::snprintf(name, sizeof name, "/F/Auto/Temp/%s_%02u_%02u.mvx", prefix, kUnit, kPartition);
    return mRoot + name;
  }
  std::vector<u8> ReadHost(const char* prefix) const {
    std::ifstream in(HostPath(prefix), std::ios::binary);
    // A missing file makes the stream fail, and the read then gives an empty vector rather than an
    // error.
    return std::vector<u8>(std::istreambuf_iterator<char>(in), {});
  }
  void WriteProgramFile(const std::vector<u8>& bytes) {
    std::ofstream out(HostPath("Prog"), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  // Program 3 of bank 2050 from 0 to 1000 with frames at 0, 100 and 200, program 4 from
  // 1000 with a frame at 1000; unmuted from 0, muted from 500.
  void WriteSampleFile() {
    std::vector<u8> frames;
    auto frame = [&](u32 time, std::initializer_list<FRAME_ITEM> items) {
      PARAMETER_FRAME f{};
      f.time = time;
      for (const FRAME_ITEM& item : items) f.items[f.count++] = item;
      AppendFrame(frames, f);
    };
    frame(0, {{0, 10}, {1, 20}});
    frame(100, {{0, 11}});
    frame(200, {{0, 12}, {1, 22}});
    // The byte offset where program 4's frames begin: 10 + 7 + 10 = 27, the sizes of a two-item, a
    // one-item and a two-item frame.
    const u32 second = static_cast<u32>(frames.size());
    frame(1000, {{0, 50}});
    WriteProgramFile(BuildProgramFile(
        {{RECORD_PROGRAM_CHANGE, 0, 1000, 3, 2050, 0},
         {RECORD_PROGRAM_CHANGE, 1000, AUTOMATION_TIME_OPEN, 4, 2050, second}},
        {{RECORD_MUTE_CHANGE, 0, AUTOMATION_TIME_OPEN, 0, 0, 0},
         {RECORD_MUTE_CHANGE, 500, AUTOMATION_TIME_OPEN, 1, 0, 0}},
        frames));
  }

  std::string mRoot;
  cRecordingCore mCore;
  cPartitionAutomationRecords mRecords;
  MACHINE_CONTEXT mContext{};
  std::unique_ptr<cProgramFileMachineManager> mMachine;
  PARTITION_AUTOMATION_RECORD* mRecord = nullptr;
};
