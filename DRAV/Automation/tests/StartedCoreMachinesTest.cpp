// The program-file machines of a started core with three simulated cards of four machines
// each: after the set has created every machine's file, all twelve record a write pass and
// then a touch pass against a driven sequence of positions, and their pass files hold
// exactly the records each pass writes.
#include "DRAV/Algorithm/tests/StartedCoreCommands.h"
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Automation/PartitionAutomationRecord.h"
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/IO/ShellLayouts.h"
#include "DRAV/System/tests/DRAVTestFixture.h"
#include "DRAV/Unit/PartitionGroups.h"
#include "platform/enums/Errval.h"

#include <fstream>
#include <iterator>

namespace {
using Bytes = std::vector<u8>;

Bytes Record(u32 kind, u32 time, u32 offset, u8 flag) {
  Bytes record(AUTOMATION_EVENT_SIZE, 0);
  record[0] = static_cast<u8>(kind);
  PutTime24(&record[4], time);
  PutLittleU32(&record[10], offset);
  record[14] = flag;
  return record;
}

Bytes Change(u32 kind, u32 time, u8 value, u16 bank, u32 offset) {
  Bytes record(AUTOMATION_EVENT_SIZE, 0);
  PutEvent(record.data(), {kind, time, 0, value, bank, offset});
  return record;
}

Bytes Join(const Bytes& a, const Bytes& b) {
  Bytes all = a;
  all.insert(all.end(), b.begin(), b.end());
  return all;
}

class StartedCoreMachinesTest : public DRAVTest {
 protected:
  Bytes ReadPass(const char* prefix, u32 unit, u32 partition) {
    char name[64];
    std::snprintf(name, sizeof name, "/%s_%02u_%02u.mvx", prefix, unit, partition);
    std::ifstream in(mTemp + name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  void Drive(cProgramFileMachineSet* set, s32 from, s32 to) {
    set->MasterStateChanged(from, AUTOMATION_WRITE);
    for (s32 position = from; position <= to; position += 5) set->Frame(position, position != from);
    set->MasterStateChanged(to, AUTOMATION_READ);
  }

  // Every machine's pass files; program and mute give each machine's own records between
  // the marks (none when empty).
  void ExpectPasses(u32 in, u32 out, bool own) {
    for (u32 unit = 0; unit < 3; ++unit) {
      for (u32 partition = 0; partition < 4; ++partition) {
        SCOPED_TRACE(testing::Message() << "unit " << unit << " machine " << partition);
        const AUTOMATION_EVENT first = GetEvent(&ReadPass("Prog", unit, partition)[PROGRAM_FILE_HEADER_SIZE]);
        const Bytes ownProgram = own ? Change(RECORD_PROGRAM_CHANGE, in, first.value, first.bank, 0x80000000u) : Bytes{};
        const Bytes ownMute = own ? Change(RECORD_MUTE_CHANGE, in, 0, 0, 0) : Bytes{};
        // The old file's one frame (at 0) lies behind the pass: it ends at the file's end.
        const u32 end = static_cast<u32>(ReadPass("Prog", unit, partition).size());
        EXPECT_EQ(Join(Join(Record(RECORD_PUNCH_IN, in, 0x80000000u, 0), ownProgram),
                       Record(RECORD_PUNCH_OUT, out, end, own ? 1 : 0)),
                  ReadPass("TProg", unit, partition));
        EXPECT_EQ(Join(Join(Record(RECORD_PUNCH_IN, in, 0, 0), ownMute), Record(RECORD_PUNCH_OUT, out, 0, 0)),
                  ReadPass("TMut", unit, partition));
        // Without an algorithm the shells' parameters (lists A and B) are the slots: a write
        // pass writes each at its first frame, a touch pass nothing that did not move.
        EXPECT_EQ(own ? ShellSlots() : std::vector<u32>{}, PassSlots(ReadPass("TPar", unit, partition), in));
      }
    }
  }

  // A stereo machine's list A and list B slots.
  static std::vector<u32> ShellSlots() {
    const MACHINE_DESCRIPTOR& machine = FindPartitionGroup(0, false)->machines[0];
    std::vector<u32> slots;
    for (u32 i = 0; i < FindShellType(machine[MD_INPUT_SHELL_TYPE])->parameterCount; ++i)
      slots.push_back(AUTOMATION_LIST_A_FIRST + i);
    for (u32 i = 0; i < FindShellType(machine[MD_OUTPUT_SHELL_TYPE])->parameterCount; ++i)
      slots.push_back(AUTOMATION_LIST_B_FIRST + i);
    return slots;
  }
  // The slots a pass's parameter frames hold; each frame must stand at `time`.
  static std::vector<u32> PassSlots(const Bytes& frames, u32 time) {
    std::vector<u32> slots;
    PARAMETER_FRAME frame{};
    u32 next = 0;
    for (u32 at = 0; at < frames.size() && GetFrame(frames, at, &frame, &next) == 0; at = next) {
      EXPECT_EQ(time, frame.time);
      for (u32 i = 0; i < frame.count; ++i) slots.push_back(frame.items[i].slot);
    }
    return slots;
  }

  std::string mTemp;
};

TEST_F(StartedCoreMachinesTest, TwelveMachinesRecordAWritePassAndATouchPass) {
  cDRAV* drav = MakeCore(3);
  ASSERT_EQ(drav->Startup(), 0);
  // The set's operations name only the machines a card has: each card as four machines.
  for (u32 unit = 0; unit < 3; ++unit) ASSERT_TRUE(SplitIntoStereoMachines(drav, unit));
  mTemp = mRoot + "/F/Orvex/Drive" + std::string(1, drav->GetSystemDrive()[0]) + "/Auto/Temp";
  ASSERT_TRUE(std::filesystem::is_directory(mTemp));
  cAutomationEngine* engine = drav->GetAutomation();
  cProgramFileMachineSet* set = engine->GetMachineSet();
  ASSERT_EQ(set->CreateAll(), 0);
  const AUTOMATION_EVENT first = GetEvent(&ReadPass("Prog", 0, 0)[PROGRAM_FILE_HEADER_SIZE]);
  EXPECT_EQ(engine->CheckProgramReference(first.bank, first.value), 0) << "no session is open";
  engine->SetEnabled(true, 0);
  EXPECT_EQ(engine->CheckProgramReference(first.bank, first.value), ERRVAL_AUTOMATION_REFERENCED);
  EXPECT_EQ(engine->CheckBankReference(first.bank), ERRVAL_AUTOMATION_REFERENCED);
  EXPECT_EQ(engine->CheckProgramReference(first.bank + 1, first.value), 0);
  ASSERT_EQ(set->OpenAll(), 0);

  for (u32 unit = 0; unit < 3; ++unit)
    for (u32 partition = 0; partition < 4; ++partition)
      ASSERT_EQ(set->SetPartitionState(unit, partition, 0, PARTITION_WRITE_PASS, 0), 0);
  // Located at 0, the program and mute in force from 0 are written again by a write pass.
  set->Locate(0);
  Drive(set, 0, 400);
  ExpectPasses(0, 400, true);

  // The stop commits every pass: the file says what it said before, and can be undone.
  const Bytes before = ReadPass("Prog", 1, 2);
  set->StopAndCommit(400);
  EXPECT_EQ(before, ReadPass("Prog", 1, 2));
  EXPECT_EQ(before, ReadPass("ProgB", 1, 2));
  EXPECT_EQ(UNDO_AVAILABLE, set->Machine(1, 2)->GetUndoStatus());

  for (u32 unit = 0; unit < 3; ++unit)
    for (u32 partition = 0; partition < 4; ++partition)
      ASSERT_EQ(set->SetPartitionState(unit, partition, 400, PARTITION_TOUCH_PASS, 0), 0);
  Drive(set, 400, 800);
  ExpectPasses(400, 800, false);
  engine->SetEnabled(false, 0);
}

}  // namespace
