// The program file: a new machine's file byte for byte, damaged files refused, and the
// index order.
#include "DRAV/Automation/ProgramFileMachineManager/ProgramFile.h"
#include "DRAV/Files/LittleEndian.h"
#include "DRAV/Unit/UnitRecord.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Two main slots holding 10 and -5, and one list-A slot holding 300.
PARTITION_AUTOMATION_RECORD RecordWithSlots() {
  PARTITION_AUTOMATION_RECORD record{};
  record.mainCount = 2;
  record.slots[0].currentValue = 10;
  record.slots[1].currentValue = -5;
  record.listACount = 1;
  record.slots[AUTOMATION_LIST_A_FIRST].currentValue = 300;
  return record;
}

TEST(ProgramFile, ANewFileHoldsOneEventOfEachKindAndOneFrameOfEverySlot) {
  const std::vector<u8> expected = {
      0x54, 0xFC, 0xFC, 0x19, 6, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,  // magic, version, P, M
      2, 0, 0, 0, 49, 0, 0, 0, 66, 0, 0, 0, 74, 0, 0, 0,           // index count, offsets
      0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 3, 0x02, 0x08, 74, 0, 0, 0,  // program event
      1, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0,         // mute event
      0, 0, 0, 0, 1, 0, 0, 0,                                             // index
      0, 0, 0, 3, 0, 10, 0, 1, 0xFB, 0xFF, 128, 0x2C, 0x01};              // the frame
  // Bank 2050, program 3, with the third argument true and the record above; CheckProgramFile must
  // then accept the result.
  const std::vector<u8> file = NewProgramFile(2050, 3, true, RecordWithSlots());
  EXPECT_EQ(expected, file);
  EXPECT_EQ(0, CheckProgramFile(file));
}

TEST(ProgramFile, WithoutListSlotsThereIsNoFrameAndTheFileOpens) {
  const std::vector<u8> file = NewProgramFile(0, 1, false, PARTITION_AUTOMATION_RECORD{});
  // 74 bytes, the offset where the first file's frame begins. With no frame, the event's frame
  // offset equals the file size and the file is still accepted.
  ASSERT_EQ(74u, file.size());
  // Offset 32, where the first program event begins.
  EXPECT_EQ(74u, GetEvent(&file[32]).frameOffset);
  EXPECT_EQ(0, CheckProgramFile(file));
}

// A new file's program event as a partition record stores it: programs widened as they
// are, and the event of a machine made without a program (family and number 0xFFFFFFFF,
// kept cut to all ones) as no program again, whichever field holds the cut value.
TEST(ProgramFile, AProgramEventNamesTheProgramARecordStores) {
  constexpr u32 kNone = PARTITION_RECORD_NO_PROGRAM;
  struct CASE {
    u32 bank, program, family, number;
  };
  // Banks and programs that the record can hold read back unchanged. Both the none pair and the
  // pairs holding 0xFFFF or 0xFF read back as kNone in both fields.
  const CASE cases[] = {
      {0, 1, 0, 1},           {2050, 9, 2050, 9},           {8201, 0, 8201, 0},
      {16383, 44, 16383, 44}, {kNone, kNone, kNone, kNone}, {0xFFFF, 3, kNone, kNone},
      {2048, 0xFF, kNone, kNone}};
  for (const CASE& c : cases) {
    const std::vector<u8> file = NewProgramFile(c.bank, c.program, false, PARTITION_AUTOMATION_RECORD{});
    ASSERT_EQ(0, CheckProgramFile(file));
    const EVENT_PROGRAM stored = StoredProgramOfEvent(GetEvent(&file[PROGRAM_FILE_HEADER_SIZE]));
    EXPECT_EQ(c.family, stored.family) << c.bank << "/" << c.program;
    EXPECT_EQ(c.number, stored.number) << c.bank << "/" << c.program;
  }
}

TEST(ProgramFile, DamagedFilesAreRefused) {
  using DAMAGE = std::function<void(std::vector<u8>&)>;
  // Offset of the one frame; the cases below change its count at frame + 3 and its first slot at
  // frame + 4.
  const u32 frame = 74;
  const struct {
    const char* name;
    DAMAGE damage;
    ERRVAL result;
  } cases[] = {
      {"wrong magic", [](std::vector<u8>& f) { f[0] ^= 1; }, ERRVAL_VERSION},
      {"wrong version", [](std::vector<u8>& f) { f[4] = 5; }, ERRVAL_VERSION},
      {"frame count 0", [&](std::vector<u8>& f) { f[frame + 3] = 0; }, ERRVAL_FILE_TRUNCATED},
      {"frame count 177", [&](std::vector<u8>& f) { f[frame + 3] = 177; }, ERRVAL_FILE_TRUNCATED},
      {"slot 176", [&](std::vector<u8>& f) { f[frame + 4] = 176; }, ERRVAL_FILE_TRUNCATED},
      {"frame offset past the end",
       [](std::vector<u8>& f) { PutLittleU32(&f[28], static_cast<u32>(f.size()) + 1); },
       ERRVAL_FILE_TRUNCATED},
      {"event frame offset past the end", [](std::vector<u8>& f) { PutLittleU32(&f[45], 1000); },
       ERRVAL_FILE_TRUNCATED},
      {"event frame offset inside a frame", [](std::vector<u8>& f) { PutLittleU32(&f[45], 76); },
       ERRVAL_FILE_TRUNCATED},
      {"repeated index entry", [](std::vector<u8>& f) { f[70] = 0; }, ERRVAL_FILE_TRUNCATED},
      {"no mute event", [](std::vector<u8>& f) { PutLittleU32(&f[12], 0); }, ERRVAL_FILE_TRUNCATED},
      {"a huge count", [](std::vector<u8>& f) { PutLittleU32(&f[8], 0xFFFFFFF0); }, ERRVAL_FILE_TRUNCATED},
      {"mute offset moved", [](std::vector<u8>& f) { PutLittleU32(&f[20], 50); }, ERRVAL_FILE_TRUNCATED},
      {"a frame cut short", [](std::vector<u8>& f) { f.pop_back(); }, ERRVAL_FILE_TRUNCATED},
      {"a mute event of kind 0", [](std::vector<u8>& f) { f[49] = 0; }, ERRVAL_FILE_TRUNCATED},
      {"shorter than the header", [](std::vector<u8>& f) { f.resize(20); }, ERRVAL_FILE_TRUNCATED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh file for each case, so every damage is checked on its own.
    std::vector<u8> file = NewProgramFile(2050, 3, true, RecordWithSlots());
    c.damage(file);
    EXPECT_EQ(c.result, CheckProgramFile(file));
  }
}

TEST(ProgramFile, AtEqualTimesTheProgramEventComesFirstInTheIndex) {
  // Programs start at 0 and 500 and mutes at 0, 200 and 500; programs are numbered first (0, 1),
  // then mutes (2, 3, 4).
  const std::vector<AUTOMATION_EVENT> programs = {{0, 0, 500, 1, 0, 0}, {0, 500, AUTOMATION_TIME_OPEN, 2, 0, 0}};
  const std::vector<AUTOMATION_EVENT> mutes = {{1, 0, AUTOMATION_TIME_OPEN, 0, 0, 0},
                                               {1, 200, AUTOMATION_TIME_OPEN, 1, 0, 0},
                                               {1, 500, AUTOMATION_TIME_OPEN, 0, 0, 0}};
  // Sorted by time: P0 at 0, M2 at 0, M3 at 200, P1 at 500, M4 at 500, with a program ahead of a
  // mute at equal times.
  EXPECT_EQ((std::vector<u32>{0, 2, 3, 1, 4}), BuildIndex(programs, mutes));
  std::vector<u8> file = BuildProgramFile(programs, mutes, {});
  EXPECT_EQ(0, CheckProgramFile(file));
  // Entries are 4 bytes, so offset 12 is the fourth entry, which is 1: the program at 500, ahead
  // of the mute at 500.
  EXPECT_EQ(1u, GetLittleU32(&file[GetHeader(file.data()).indexOffset + 12]));
  // Events of one kind out of time order cannot be played.
  PutTime24(&file[GetHeader(file.data()).muteOffset + AUTOMATION_EVENT_SIZE + 4], 600);
  EXPECT_EQ(ERRVAL_FILE_TRUNCATED, CheckProgramFile(file));
}

}  // namespace
