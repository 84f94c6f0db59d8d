// A pass recorded against time code fed to the engine's MTC input on a started core: it is
// committed at the stop, undone and redone, and one event is moved and one deleted through
// a user interface's commands; each program file is the one the merge and the edits give.
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFileEdit.h"
#include "DRAV/Automation/ProgramFileMachineManager/tests/ProgramFileBuilder.h"
#include "DRAV/Automation/tests/AutomationDoubles.h"
#include "DRAV/Automation/tests/CompletingUserInterface.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "platform/enums/Errval.h"

#include <fstream>
#include <iterator>

namespace {
constexpr u8 kCode30 = 3;
constexpr s32 kFirstFrame = 300;     // 00:00:10:00
constexpr u32 kLate = 5000000;       // about 11 hours: far behind anything the pass covers

class StartedCoreTimecodePassTest : public DRAVTest {
 protected:
  Bytes ReadFile(const char* prefix) {
    std::ifstream in(mTemp + "/" + prefix + "_00_00.mvx", std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  void WriteFile(const Bytes& bytes) {
    std::ofstream out(mTemp + "/Prog_00_00.mvx", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // The slots of machine (0, 0)'s lists A and B.
  static std::vector<u32> ListSlots(cAutomationEngine* engine) {
    auto* records = static_cast<cPartitionAutomationRecords*>(engine->GetPartitionInterface());
    cRecordLock lock(*records, 0, 0);
    const PARTITION_AUTOMATION_RECORD* record = records->Record(0, 0);
    std::vector<u32> slots;
    for (u32 i = 0; i < record->listACount; ++i) slots.push_back(AUTOMATION_LIST_A_FIRST + i);
    for (u32 i = 0; i < record->listBCount; ++i) slots.push_back(AUTOMATION_LIST_B_FIRST + i);
    return slots;
  }

  std::string mTemp;
};

TEST_F(StartedCoreTimecodePassTest, APassIsCommittedAtTheStopUndoneRedoneAndEdited) {
  cDRAV* drav = MakeCore(1);
  ASSERT_EQ(0, drav->Startup());
  ASSERT_EQ(0, drav->RestorePowerupState());
  mTemp = mRoot + "/F/Orvex/Drive" + drav->GetSystemDrive()[0] + "/Auto/Temp";
  cAutomationEngine* engine = drav->GetAutomation();
  cCompletingUserInterface ui(drav);
  ASSERT_EQ(0, ui.Startup());
  ASSERT_TRUE(ui.ConnectToCommandProcessor());
  ASSERT_EQ(0, ui.CreateSession());
  ASSERT_EQ(0u, ui.NextResult());

  // Machine (0, 0) starts from a file with a mute change inside what the pass will cover.
  const Bytes original = Make({{0, 3, {}}, {kLate, 4, {}}}, {{0, 0}, {600, 1}, {kLate, 1}});
  WriteFile(original);
  ASSERT_EQ(0, engine->GetMachineSet()->OpenAll());
  ASSERT_EQ(0, ui.SetAutomationPartitionState(0, 0, PARTITION_WRITE_PASS));
  ASSERT_EQ(0, ui.SetAutomationMasterState(AUTOMATION_READ));   // plays what is in force at 0
  ASSERT_EQ(0, ui.SetAutomationMasterState(AUTOMATION_WRITE));  // the pass starts there

  // Time code runs from 00:00:10:00, then falls silent: the stop commits the pass.
  s32 runningFrom = 0;
  for (s32 frame = kFirstFrame; runningFrom == 0 || frame < runningFrom + 100; ++frame) {
    engine->QuarterFrameTime(kCode30, FramesToTimecode(frame, ARITHMETIC_30));
    engine->QuarterFrameTick();
    TIMECODE_STATUS now = 0;
    TIMECODE_RATE code{};
    if (runningFrom == 0 && engine->FetchTimecode(&now, &code)) runningFrom = frame;
  }
  UNDO_STATUS undo = UNDO_NONE;
  ASSERT_TRUE(WaitUntil([&] {
    return drav->GetSystemDatabase()->GetAutomationUndoStatus(0, 0, &undo) == 0 && undo == UNDO_AVAILABLE;
  }));
  TIMECODE_STATUS time = 0;
  TIMECODE_RATE rate{};
  ASSERT_TRUE(WaitUntil([&] { return !engine->FetchTimecode(&time, &rate); }));
  const Bytes committed = ReadFile("Prog");
  EXPECT_EQ(original, ReadFile("ProgB"));
  // The pass wrote the program and mute in force at its start again and replaced what lay
  // between its marks: the mute change at 600 is gone, the late changes stay. At its first
  // frame it wrote every slot the machine has: its shells' parameters (lists A and B).
  std::vector<FRAME_PLAN> frames;
  PARAMETER_FRAME frame{};
  u32 next = 0;
  for (u32 at = GetHeader(committed.data()).frameOffset; at < committed.size() && GetFrame(committed, at, &frame, &next) == 0; at = next)
    frames.push_back({frame.time, {frame.items, frame.items + frame.count}});
  ASSERT_EQ(1u, frames.size());
  std::vector<u32> slots;
  for (const FRAME_ITEM& item : frames[0].items) slots.push_back(item.slot);
  EXPECT_EQ(ListSlots(engine), slots);
  const Bytes expected = Make({{0, 3, frames}, {kLate, 4, {}}}, {{0, 0}, {kLate, 1}});
  ASSERT_EQ(expected, committed);

  ASSERT_EQ(0, ui.UndoAutomationPass(0, 0));
  ASSERT_EQ(0u, ui.NextResult());
  EXPECT_EQ(original, ReadFile("Prog"));
  ASSERT_EQ(0, ui.RedoAutomationPass(0, 0));
  ASSERT_EQ(0u, ui.NextResult());
  EXPECT_EQ(committed, ReadFile("Prog"));

  // The last event (the late mute change) moved to 00:01:00:00 (7500 ticks), then the last
  // event (now the late program change) deleted: each writes what the edit of the file gives.
  const u32 last = GetHeader(committed.data()).indexCount - 1;
  Bytes moved;
  u32 at = 0;
  ASSERT_EQ(0, MoveProgramFileEvent(committed, last, 7500, {4, 0xFFFFFF}, &moved, &at));
  ASSERT_EQ(0, ui.ChangeAutomationEventTime(0, 0, last, MakeTimecode(0, 1, 0, 0)));
  EXPECT_EQ(0u, ui.NextResult());
  EXPECT_EQ(moved, ReadFile("Prog"));

  const bool noGlobals[AUTOMATION_SLOT_COUNT] = {};
  Bytes deleted;
  ASSERT_EQ(0, DeleteProgramFileEvent(moved, last, noGlobals, &deleted, &at));
  ASSERT_EQ(0, ui.DeleteAutomationEvent(0, 0, last));
  EXPECT_EQ(0u, ui.NextResult());
  EXPECT_EQ(deleted, ReadFile("Prog"));
  ASSERT_EQ(0, ui.ExitSession());
  ASSERT_EQ(0u, ui.NextResult());
}

}  // namespace
