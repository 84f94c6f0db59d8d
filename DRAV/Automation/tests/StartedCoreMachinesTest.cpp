// The program-file machines of a started core with three simulated cards: after the set
// has created every machine's file, all twelve record a write pass and then a touch pass
// against a driven sequence of positions, and their pass files hold exactly the records
// each pass writes.
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/System/tests/DRAVTestFixture.h"

#include <fstream>
#include <iterator>

namespace {
using Bytes = std::vector<u8>;
constexpr u32 kNoFrames = 74;  // a file without list slots ends after its index

Bytes Record(u32 kind, u32 time, u32 offset, u8 flag) {
  Bytes record(AUTOMATION_EVENT_SIZE, 0);
  record[0] = static_cast<u8>(kind);
  PutTime24(&record[4], time);
  PutLittleU32(&record[10], offset);
  record[14] = flag;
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

  void ExpectPasses(const Bytes& program, const Bytes& mute) {
    for (u32 unit = 0; unit < 3; ++unit) {
      for (u32 partition = 0; partition < 4; ++partition) {
        SCOPED_TRACE(testing::Message() << "unit " << unit << " machine " << partition);
        EXPECT_EQ(program, ReadPass("TProg", unit, partition));
        EXPECT_EQ(mute, ReadPass("TMut", unit, partition));
        EXPECT_TRUE(ReadPass("TPar", unit, partition).empty()) << "no algorithm, no slots";
      }
    }
  }

  std::string mTemp;
};

TEST_F(StartedCoreMachinesTest, TwelveMachinesRecordAWritePassAndATouchPass) {
  cDRAV* drav = MakeCore(3);
  ASSERT_EQ(drav->Startup(), 0);
  mTemp = mRoot + "/F/Orvex/Drive" + std::string(1, drav->GetSystemDrive()[0]) + "/Auto/Temp";
  ASSERT_TRUE(std::filesystem::is_directory(mTemp));
  cAutomationEngine* engine = drav->GetAutomation();
  cProgramFileMachineSet* set = engine->GetMachineSet();
  engine->SetEnabled(true, 0);
  ASSERT_EQ(set->CreateAll(), 0);
  ASSERT_EQ(set->OpenAll(), 0);

  for (u32 unit = 0; unit < 3; ++unit)
    for (u32 partition = 0; partition < 4; ++partition)
      ASSERT_EQ(set->SetPartitionState(unit, partition, 0, PARTITION_WRITE_PASS, 0), 0);
  Drive(set, 0, 400);
  ExpectPasses(Join(Record(RECORD_PUNCH_IN, 0, 0x80000000u, 0), Record(RECORD_PUNCH_OUT, 400, kNoFrames, 0)),
               Join(Record(RECORD_PUNCH_IN, 0, 0, 0), Record(RECORD_PUNCH_OUT, 400, 0, 0)));

  set->StopAndCommit(400);
  for (u32 unit = 0; unit < 3; ++unit)
    for (u32 partition = 0; partition < 4; ++partition)
      ASSERT_EQ(set->SetPartitionState(unit, partition, 400, PARTITION_TOUCH_PASS, 0), 0);
  Drive(set, 400, 800);
  ExpectPasses(Join(Record(RECORD_PUNCH_IN, 400, 0x80000000u, 0), Record(RECORD_PUNCH_OUT, 800, kNoFrames, 0)),
               Join(Record(RECORD_PUNCH_IN, 400, 0, 0), Record(RECORD_PUNCH_OUT, 800, 0, 0)));
  engine->SetEnabled(false, 0);
}

}  // namespace
