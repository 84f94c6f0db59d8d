// One frame of twelve machines, each with all 176 slots in its lists, in a touch pass over
// a program file that changes every slot in every frame: the old frame is played and
// copied, and the user's moves of a quarter of the slots are written. A frame of time
// code lasts 33 ms at 30 frames a second: the figure must stay well below it.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "platform/os/DriveMap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

namespace {
constexpr s32 kTicksPerFrame = 4;
constexpr s32 kFrames = 1500;

class cFrameBench {
 public:
  cFrameBench() {
    char pattern[] = "/tmp/orvex-frame-bench-XXXXXX";
    mRoot = mkdtemp(pattern);
    std::filesystem::create_directories(mRoot + "/F/Auto/Temp");
    OsSetPlatformRoot(mRoot);
    mRecords.CreateLocks();
    for (u32 i = 0; i < AUTOMATION_RECORD_COUNT; ++i) {
      PARTITION_AUTOMATION_RECORD& record = *mRecords.Record(i / 4, i % 4);
      record.mainCount = AUTOMATION_MAIN_LIST_SLOTS;
      record.listACount = AUTOMATION_LIST_A_SLOTS;
      record.listBCount = AUTOMATION_LIST_B_SLOTS;
    }
    mSet.Build({&mCore, &mRecords, "F:\\Auto\\Temp"}, AUTOMATION_UNITS);
    mSet.CreateAll();
    mSet.OpenAll();
    for (u32 unit = 0; unit < AUTOMATION_UNITS; ++unit)
      for (u32 partition = 0; partition < 4; ++partition)
        mSet.SetPartitionState(unit, partition, 0, PARTITION_WRITE_PASS, 0);
    // A write pass that changes every slot in every frame, committed at the stop.
    mSet.Locate(0);
    mSet.MasterStateChanged(0, AUTOMATION_WRITE);
    for (s32 frame = 0; frame < kFrames; ++frame) {
      MoveSlots(frame, 1);
      mSet.Frame(frame * kTicksPerFrame, frame != 0);
    }
    mSet.MasterStateChanged(kFrames * kTicksPerFrame, AUTOMATION_READ);
    mSet.StopAndCommit(kFrames * kTicksPerFrame);
    for (u32 unit = 0; unit < AUTOMATION_UNITS; ++unit)
      for (u32 partition = 0; partition < 4; ++partition)
        mSet.SetPartitionState(unit, partition, 0, PARTITION_TOUCH_PASS, 0);
    StartTouchPass();
  }
  ~cFrameBench() { std::filesystem::remove_all(mRoot); }

  // What the parameters do when the user moves every `step`-th slot.
  void MoveSlots(s32 frame, u32 step) {
    for (u32 i = 0; i < AUTOMATION_RECORD_COUNT; ++i) {
      PARTITION_AUTOMATION_RECORD& record = *mRecords.Record(i / 4, i % 4);
      cRecordLock lock(mRecords, i / 4, i % 4);
      for (u32 slot = static_cast<u32>(frame) % step; slot < AUTOMATION_SLOT_COUNT; slot += step) {
        record.slots[slot].recordValue = static_cast<s16>(frame + slot);
        record.slots[slot].changed = 1;
      }
      record.mainDirty = record.listADirty = record.listBDirty = 1;
    }
  }
  void StartTouchPass() {
    mSet.MasterStateChanged(0, AUTOMATION_STOP);
    mSet.Locate(0);
    mSet.MasterStateChanged(0, AUTOMATION_WRITE);
    mFrame = 0;
  }
  // The next frame; the pass starts again at the end of the recorded automation.
  void Frame(benchmark::State& state) {
    if (mFrame == kFrames) {
      state.PauseTiming();
      StartTouchPass();
      state.ResumeTiming();
    }
    MoveSlots(mFrame, 4);
    mSet.Frame(mFrame * kTicksPerFrame, mFrame != 0);
    ++mFrame;
  }

 private:
  std::string mRoot;
  cRecordingCore mCore;
  cPartitionAutomationRecords mRecords;
  cProgramFileMachineSet mSet;
  s32 mFrame = 0;
};

void TwelveMachinesTouchPassFrame(benchmark::State& state) {
  cFrameBench bench;
  for (auto _ : state) bench.Frame(state);
}
BENCHMARK(TwelveMachinesTouchPassFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
