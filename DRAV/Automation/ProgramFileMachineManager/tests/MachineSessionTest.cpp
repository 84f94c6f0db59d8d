// A machine's file saved into and restored from a session folder, and its event list.
#include "DRAV/Automation/ProgramFileMachineManager/cProgramFileMachineSet.h"
#include "DRAV/Automation/ProgramFileMachineManager/tests/MachineFixture.h"
#include "platform/enums/Errval.h"

namespace {
// Saves a machine's program file into a session folder and restores it, checks the set's copies
// for units a one-unit system lacks, reads the event list in blocks converted to session time
// code, and finds and rewrites references to a bank and program. SetUp adds the session folder on
// the host beside MachineFixture's temporary one, so saved files can be read back there directly.
constexpr const char* kSession = "F:\\Auto\\Session_0.bnk\\000.sess";

class MachineSessionTest : public MachineFixture {
 protected:
  void SetUp() override {
    MachineFixture::SetUp();
    std::filesystem::create_directories(mRoot + "/F/Auto/Session_0.bnk/000.sess");
  }
  // For example, unit 0 and partition 1 give .../000.sess/Prog_00_01.mvx under the root.
  std::string SessionHostPath(u32 unit, u32 partition) const {
    char name[64];
    std::snprintf(name, sizeof name, "/F/Auto/Session_0.bnk/000.sess/Prog_%02u_%02u.mvx", unit,
                  partition);
    return mRoot + name;
  }
  // Read-only here means only that the owner's write bit is clear.
  static bool ReadOnly(const std::string& path) {
    return (std::filesystem::status(path).permissions() & std::filesystem::perms::owner_write) ==
           std::filesystem::perms::none;
  }
};

TEST_F(MachineSessionTest, ASessionKeepsAReadOnlyCopyThatRestoresWritable) {
  ASSERT_EQ(0, mMachine->Create(2050, 3, true));
  ASSERT_EQ(0, mMachine->SaveToSession(kSession));
  // The first save left a read-only copy, so the second save has to replace it anyway.
  ASSERT_EQ(0, mMachine->SaveToSession(kSession)) << "a second save into the slot";
  const std::string saved = SessionHostPath(kUnit, kPartition);
  EXPECT_TRUE(ReadOnly(saved));
  // A state other than 0 is set first, so the check below shows that the restore reset it.
  mRecord->partitionState = PARTITION_AUTOMATION_READ;
  u32 bank = 0, program = 0;
  u8 mute = 0;
  ASSERT_EQ(0, mMachine->RestoreFromSession(kSession, &bank, &program, &mute));
  EXPECT_EQ(2050u, bank);
  EXPECT_EQ(3u, program);
  // The restored mute is 1, matching the true passed to Create.
  EXPECT_EQ(1, mute);
  EXPECT_EQ(0u, mRecord->partitionState) << "a restore starts from a reset machine";
  EXPECT_FALSE(ReadOnly(HostPath("Prog")));
  ASSERT_EQ(0, mMachine->Open());
}

TEST_F(MachineSessionTest, UnitsTheSystemLacksGetCopiesOfUnitZero) {
  cProgramFileMachineSet set;
  // One unit: the machines of units 1 to 3 exist but have no thread.
  ASSERT_EQ(0, set.Build(mContext, 1));
  for (u32 partition = 0; partition < 4; ++partition)
    ASSERT_EQ(0, set.CreateMachine(0, partition, 0, partition + 1, false));
  ASSERT_EQ(0, set.SaveAll(kSession));
  ASSERT_EQ(0, set.SaveAll(kSession));
  std::ifstream unitZero(SessionHostPath(0, 2), std::ios::binary);
  // Unit 2 is absent, yet its saved file must equal unit 0's, byte for byte.
  std::ifstream unitTwo(SessionHostPath(2, 2), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(unitZero), {}),
            std::string(std::istreambuf_iterator<char>(unitTwo), {}));
  MACHINE_START starts[AUTOMATION_RECORD_COUNT] = {};
  ASSERT_EQ(0, set.RestoreAll(kSession, starts));
  // starts[2] is expected to hold program 3, which partition 2 was created with.
  EXPECT_EQ(3u, starts[2].program);
}

TEST_F(MachineSessionTest, TheEventListComesEightAtATimeInSessionTime) {
  WriteSampleFile();
  ASSERT_EQ(0, mMachine->Open());
  const TIMECODE_CONVERSION session = SessionConversion(TIMECODE_RATE_25);
  // With these expectations the file's time 0 appears as 01:00:00:00, 500 as 01:00:04:00 and 1000
  // as 01:00:08:00.
  const s32 offset = 90000;  // 01:00:00:00
  AutomationEventDataBlock block;
  ASSERT_EQ(0, mMachine->GetEventData(0, &block, offset, session));
  ASSERT_EQ(4u, block.count);
  // The program change and the mute off both start at 0, and the program change comes first.
  const AutomationEventRecord expected[] = {
      {AUTOMATION_EVENT_PROGRAM_CHANGE, MakeTimecode(1, 0, 0, 0), 2050, 3},
      {AUTOMATION_EVENT_MUTE_OFF, MakeTimecode(1, 0, 0, 0), 0, 0},
      {AUTOMATION_EVENT_MUTE_ON, MakeTimecode(1, 0, 4, 0), 0, 0},
      {AUTOMATION_EVENT_PROGRAM_CHANGE, MakeTimecode(1, 0, 8, 0), 2050, 4}};
  for (u32 i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(expected[i].kind, block.events[i].kind);
    EXPECT_EQ(expected[i].time, block.events[i].time);
    EXPECT_EQ(expected[i].bank, block.events[i].bank);
    EXPECT_EQ(expected[i].program, block.events[i].program);
  }
  // Index 4 is past the last of the four events.
  EXPECT_EQ(ERRVAL_OUT_OF_RANGE, mMachine->GetEventData(4, &block, offset, session));
  // At 0 the answer is 0, though event 1 also starts at 0; from 500 to 999 it is 2, the mute on;
  // after 1000 it is 3.
  EXPECT_EQ(0u, mMachine->CurrentEvent(0));
  EXPECT_EQ(2u, mMachine->CurrentEvent(500));
  EXPECT_EQ(2u, mMachine->CurrentEvent(999));
  EXPECT_EQ(3u, mMachine->CurrentEvent(5000));

  std::vector<AUTOMATION_EVENT> mutes;
  // Eleven mutes plus one program change make 12 events: blocks of eight give 8 and then 4, the
  // second starting at index 8.
  for (u32 i = 0; i < 11; ++i) mutes.push_back({RECORD_MUTE_CHANGE, 10 * i, AUTOMATION_TIME_OPEN, 0, 0, 0});
  WriteProgramFile(BuildProgramFile({{RECORD_PROGRAM_CHANGE, 0, AUTOMATION_TIME_OPEN, 1, 0, 0}}, mutes, {}));
  ASSERT_EQ(0, mMachine->Open());
  ASSERT_EQ(0, mMachine->GetEventData(0, &block, offset, session));
  EXPECT_EQ(8u, block.count);
  ASSERT_EQ(0, mMachine->GetEventData(8, &block, offset, session));
  EXPECT_EQ(4u, block.count);
  EXPECT_EQ(8u, block.firstIndex);
}

TEST_F(MachineSessionTest, ReferencesAreFoundAndRewrittenWithoutUndo) {
  WriteSampleFile();
  // With the last argument false only the exact program counts (3 yes, 5 no); with true, program 0
  // is given and any use of the bank counts (2050 yes, 2051 no).
  EXPECT_EQ(ERRVAL_AUTOMATION_REFERENCED, mMachine->CheckReference(2050, 3, false));
  EXPECT_EQ(0, mMachine->CheckReference(2050, 5, false));
  EXPECT_EQ(ERRVAL_AUTOMATION_REFERENCED, mMachine->CheckReference(2050, 0, true));
  EXPECT_EQ(0, mMachine->CheckReference(2051, 0, true));

  PARTITION_AUTOMATION_RECORD source{};
  source.slots[0].currentValue = 70;
  source.slots[1].currentValue = 71;
  // Program 3's span is expected to hold one frame at its start time 0 with the source's two
  // current values.
  ASSERT_EQ(0, mMachine->RewriteReferences(2050, 3, source));
  // Program 3's span now holds one frame of the source's values; program 4 is untouched.
  std::vector<u8> frames;
  PARAMETER_FRAME frame{0, 2, {{0, 70}, {1, 71}}};
  AppendFrame(frames, frame);
  // The one two-item frame takes 10 bytes, so program 4's frame now starts at offset 10.
  const u32 second = static_cast<u32>(frames.size());
  frame = {1000, 1, {{0, 50}}};
  AppendFrame(frames, frame);
  EXPECT_EQ(BuildProgramFile({{RECORD_PROGRAM_CHANGE, 0, 1000, 3, 2050, 0},
                              {RECORD_PROGRAM_CHANGE, 1000, AUTOMATION_TIME_OPEN, 4, 2050, second}},
                             {{RECORD_MUTE_CHANGE, 0, AUTOMATION_TIME_OPEN, 0, 0, 0},
                              {RECORD_MUTE_CHANGE, 500, AUTOMATION_TIME_OPEN, 1, 0, 0}},
                             frames),
            ReadHost("Prog"));
  EXPECT_FALSE(std::filesystem::exists(HostPath("ProgB"))) << "a rewrite cannot be undone";
  EXPECT_EQ(UNDO_NONE, mMachine->GetUndoStatus());

  // A machine without list slots gets no frame, and its file stays valid.
  mRecord->mainCount = 0;
  WriteSampleFile();
  ASSERT_EQ(0, mMachine->RewriteReferences(2050, 4, source));
  EXPECT_EQ(0, CheckProgramFile(ReadHost("Prog")));
}

TEST_F(MachineSessionTest, TheSetChecksEveryMachineAndAbsentUnitsStillOpenAfterARewrite) {
  cProgramFileMachineSet set;
  ASSERT_EQ(0, set.Build(mContext, 1));
  mCore.programs[0][3] = {2060, 7, 0};
  ASSERT_EQ(0, set.CreateAll());
  EXPECT_EQ(ERRVAL_AUTOMATION_REFERENCED, set.CheckReferences(2060, 7, false));
  EXPECT_EQ(0, set.CheckReferences(2060, 8, false));
  ASSERT_EQ(0, set.RewriteReferences(2060, 7, 0, 3));
  EXPECT_EQ(0, set.Machine(2, 3)->Open());
  EXPECT_EQ(UNDO_NONE, set.Machine(0, 3)->GetUndoStatus());
}

}  // namespace
