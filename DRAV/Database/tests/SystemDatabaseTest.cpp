/*
 * Tests the system database through its setters and getters with GoogleTest. SetUp runs Init on a
 * fresh database for each test, and each test seeds values with Set calls and then checks what the
 * getters report. PartitionUnitZero is the shared seeding step: it sets one unit with two machines
 * and loads partition 1, so checks at unit 0, partition 1 depend on it running first. Copying text
 * getters are read through TextOf. The last test runs a writer thread against reader calls and
 * expects every read to see one whole value.
 */
#include "DRAV/Database/cDRAVinternalSystemDatabase.h"
#include "platform/enums/Errval.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>

namespace {
// What a copying text getter gives: its text, or "(none)" when it reports none with an
// empty text.
template <class Getter>
std::string TextOf(Getter get) {
  // Prefilled with "stale" so that a getter which reports not-found but leaves the buffer alone is
  // not counted as having cleared it.
  char text[40] = "stale";
  const ERRVAL result = get(text, static_cast<u32>(sizeof text));
  // Only not-found with the text cleared counts as "(none)". Not-found with the stale text left,
  // or any other nonzero result, falls through to "(error)".
  if (result == ERRVAL_NOT_FOUND && text[0] == '\0') return "(none)";
  return result == 0 ? std::string(text) : "(error)";
}


class SystemDatabaseTest : public ::testing::Test {
 protected:
  // ASSERT inside SetUp ends the test at once when Init fails, so no test body runs on a database
  // that failed to start.
  void SetUp() override { ASSERT_EQ(0, db.Init()); }

  // Unit 0 partitioned as two machines; machine 1 runs algorithm 300 without a program.
  void PartitionUnitZero() {
    // With a unit count of 1, unit 0 is the only valid unit. The invalid-address test expects
    // units 1 and 7 to answer invalid values.
    db.SetUnitCount(1);
    DatabaseUnitIO io{};
    io.machineCount = 2;
    io.groupId = 1;
    // Read back by CurrentUnitInput(0), which PartitionStateIsReported expects to give 2.
    io.inputs.cardPosition[0] = 2;
    db.SetUnitIO(0, io);

    DatabasePartitionState p{};
    p.tag = 17;
    p.type = PARTITION_TYPE_FIVE_CHANNEL;
    p.algorithmTag = 23;
    // The test expects this bank to read back as -1 from CurrentBank. This is the
    // algorithm-without-program case, in which the preset of 44 is still reported.
    p.bank = 16383;
    p.preset = 44;
    p.globalMix = 1;
    p.compareEnabled = 1;
    // Names come from the fixture's paramNames, with the row size of 19 bytes passed along. With a
    // count of 3, index 2 is expected to give "Mix" and index 3 to give null.
    p.algorithm = {"Hall", 300, 7, 3, paramNames[0], sizeof paramNames[0]};
    // Two standard parameters with ids 0 and 2. ConvertAlgorithmParameterID then maps standard
    // number 1 to id 2 and reports number 2 as not found.
    p.typedParameterCount[0] = 2;
    p.typedParameterIds[0][0] = 0;
    p.typedParameterIds[0][1] = 2;
    p.inputParameterCount = 1;
    p.inputParameterIds[0] = 5;
    // Nine bytes, "InputGain", are copied with no terminator, so the reader must bound the name
    // itself. The test expects eight characters back.
    std::memcpy(p.inputParameterNames[0], "InputGainX", 9);  // unterminated on purpose
    // Soft row 3 targets algorithm parameter index 2. GetSoftRowData(0, 1, 3) reads it back.
    p.softRows[3] = {TARGET_ALGORITHM, 0, 2};
    db.SetPartitionState(0, 1, p);
  }

  // Each row is 19 bytes, and the shorter literals are zero-padded to the end of their row.
  char paramNames[3][19] = {"Decay", "PreDelay", "Mix"};
  cDRAVinternalSystemDatabase db;
};

TEST_F(SystemDatabaseTest, InitialValuesBeforeStartupEnds) {
  EXPECT_EQ(0u, db.UnitCount());
  EXPECT_EQ(4u, db.VersionMajor());
  EXPECT_EQ(2u, db.VersionMinor());
  EXPECT_EQ(3u, db.VersionBuild());
  EXPECT_EQ('R', db.VersionType());
  EXPECT_EQ('?', db.BootPartition());
  EXPECT_STREQ("Sep 10 2003", db.VersionDate());
  EXPECT_STREQ("12:02:00", db.VersionTime());
  EXPECT_FALSE(db.CurrentDoubleSpeed());
  EXPECT_TRUE(db.CurrentLockStatus());
  EXPECT_FALSE(db.CurrentJitterStatus());
  EXPECT_FALSE(db.GetSystemMute());
  EXPECT_EQ(48000u, db.CurrentSampleRate());
  EXPECT_EQ(WORD_CLOCK_INTERNAL_48K, db.CurrentWordclockSource());
  EXPECT_EQ(0u, db.AlgorithmCount());
  EXPECT_EQ(0u, db.InputCardCount());
  EXPECT_EQ(IO_CARD_NONE, db.DirectCardID());
  EXPECT_EQ(nullptr, db.DirectCardName());
}

// Every unit and partition getter answers its invalid value for a unit or partition
// that does not exist: before the unit count is set, past it, and past the machine count.
TEST_F(SystemDatabaseTest, InvalidUnitOrPartitionGivesInvalidValues) {
  struct Address {
    u32 unit, partition;
    bool beforeStartup;
  };
  // Four addresses: unit 0 before any unit count is set, unit 1 past a count of 1, partition 2
  // past a machine count of 2, and unit 7 far past the count.
  const Address cases[] = {{0, 0, true}, {1, 0, false}, {0, 2, false}, {7, 0, false}};
  for (const Address& a : cases) {
    // Each case gets its own database, so the startup done for one case cannot make another case's
    // address valid.
    cDRAVinternalSystemDatabase local;
    ASSERT_EQ(0, local.Init());
    if (!a.beforeStartup) {
      local.SetUnitCount(1);
      DatabaseUnitIO io{};
      io.machineCount = 2;
      local.SetUnitIO(0, io);
    }
    SCOPED_TRACE(testing::Message() << "unit " << a.unit << " partition " << a.partition);
    u32 u = a.unit, p = a.partition;
    // The enum result is cast to s32 so that its invalid value compares as -1.
    EXPECT_EQ(-1, static_cast<s32>(local.CurrentPartitionType(u, p)));
    EXPECT_EQ(0u, local.CurrentPartitionTag(u, p));
    EXPECT_EQ(0u, local.CurrentAlgorithmTag(u, p));
    EXPECT_EQ(-1, local.CurrentBank(u, p));
    EXPECT_EQ(-1, local.CurrentPreset(u, p));
    EXPECT_EQ(-1, local.CurrentAlgorithmID(u, p));
    EXPECT_EQ("(none)", TextOf([&](char* t, u32 n) { return local.CurrentAlgorithmName(u, p, t, n); }));
    EXPECT_EQ(nullptr, local.CurrentAlgorithmParameterName(u, p, 0));
    EXPECT_EQ("(none)",
              TextOf([&](char* t, u32 n) { return local.CurrentInputParameterName(u, p, 0, t, n); }));
    // 65535 is also the id that ConvertAlgorithmParameterID stores when a parameter is not found.
    EXPECT_EQ(65535u, local.GetInputParameterID(u, p, 0));
    EXPECT_EQ(65535u, local.GetOutputParameterID(u, p, 0));
    EXPECT_FALSE(local.GetPartitionMute(u, p));
    EXPECT_FALSE(local.GetGlobalMix(u, p));
    EXPECT_FALSE(local.GetGlobalIO(u, p));
    EXPECT_FALSE(local.CompareEnabled(u, p));
    EXPECT_FALSE(local.CurrentPartitionCompareMode(u, p));
    EXPECT_EQ(0u, local.CurrentAlgorithmParameterCount(u, p));
    EXPECT_EQ(0u, local.GetAutomationPartitionEventCount(u, p));
    SOFT_ROW_SLOT slot{};
    EXPECT_EQ(ERRVAL_UNDEFINED, local.GetSoftRowData(u, p, 0, &slot));
    UNDO_STATUS undo = UNDO_AVAILABLE;
    EXPECT_EQ(ERRVAL_UNDEFINED, local.GetAutomationUndoStatus(u, p, &undo));
    PARTITION_AUTOMATION_STATE state{};
    EXPECT_EQ(ERRVAL_UNDEFINED, local.GetAutomationPartitionState(u, p, &state));
    // Unit-wide getters are checked only where the unit itself is absent. In case {0, 2}, unit 0
    // exists and only the partition is out of range.
    if (a.unit != 0 || a.beforeStartup) {
      EXPECT_EQ(0u, local.CurrentPartitionCount(u));
      EXPECT_EQ(-1, static_cast<s32>(local.CurrentPartitionGroup(u)));
      UNIT_INPUT_REQUEST inputs{};
      EXPECT_EQ(ERRVAL_UNDEFINED, local.CurrentUnitInputs(u, &inputs));
      UNIT_OUTPUT_REQUEST outputs{};
      EXPECT_EQ(ERRVAL_UNDEFINED, local.CurrentUnitOutputs(u, &outputs));
    }
  }
}

TEST_F(SystemDatabaseTest, PartitionStateIsReported) {
  PartitionUnitZero();
  EXPECT_EQ(2u, db.CurrentPartitionCount(0));
  EXPECT_EQ(1u, db.CurrentPartitionGroup(0));
  EXPECT_EQ(17u, db.CurrentPartitionTag(0, 1));
  EXPECT_EQ(23u, db.CurrentAlgorithmTag(0, 1));
  EXPECT_EQ(PARTITION_TYPE_FIVE_CHANNEL, db.CurrentPartitionType(0, 1));
  // An algorithm load without a program: no bank, but the preset names the algorithm.
  EXPECT_EQ(-1, db.CurrentBank(0, 1));
  EXPECT_EQ(44, db.CurrentPreset(0, 1));
  EXPECT_EQ(300, db.CurrentAlgorithmID(0, 1));
  EXPECT_EQ(7u, db.CurrentAlgorithmVersion(0, 1));
  EXPECT_EQ("Hall", TextOf([&](char* t, u32 n) { return db.CurrentAlgorithmName(0, 1, t, n); }));
  EXPECT_STREQ("Mix", db.CurrentAlgorithmParameterName(0, 1, 2));
  // Index 3 equals the parameter count of 3, so it is one past the last name.
  EXPECT_EQ(nullptr, db.CurrentAlgorithmParameterName(0, 1, 3));
  EXPECT_EQ(3u, db.CurrentAlgorithmParameterCount(0, 1));
  // The typed overload counts only the 2 standard parameters, against 3 for the whole algorithm.
  EXPECT_EQ(2u, db.CurrentAlgorithmParameterCount(0, 1, PARAMETER_TYPE_STANDARD));
  EXPECT_TRUE(db.GetGlobalMix(0, 1));
  EXPECT_TRUE(db.CompareEnabled(0, 1));
  EXPECT_EQ(5u, db.GetInputParameterID(0, 1, 0));
  // Only eight characters are expected, though TextOf offers 40 bytes, so the cut does not come
  // from the caller's buffer.
  EXPECT_EQ("InputGai",
            TextOf([&](char* t, u32 n) { return db.CurrentInputParameterName(0, 1, 0, t, n); }));
  EXPECT_EQ(2u, db.CurrentUnitInput(0));

  SOFT_ROW_SLOT slot{};
  // Row 3 was set by PartitionUnitZero. Row 10 is expected to be out of range and leave the call
  // undefined.
  EXPECT_EQ(0, db.GetSoftRowData(0, 1, 3, &slot));
  EXPECT_EQ(2u, slot.parameterIndex);
  EXPECT_EQ(ERRVAL_UNDEFINED, db.GetSoftRowData(0, 1, 10, &slot));

  db.SetPartitionMute(0, 1, true);
  EXPECT_TRUE(db.GetPartitionMute(0, 1));
}

TEST_F(SystemDatabaseTest, ConvertAlgorithmParameterID) {
  PartitionUnitZero();
  struct Case {
    u32 partition;
    PARAMETER_TYPE type;
    u32 number;
    ERRVAL result;
    u32 id;
  };
  const Case cases[] = {
      {1, PARAMETER_TYPE_STANDARD, 1, ERRVAL_OK, 2},
      {1, PARAMETER_TYPE_STANDARD, 2, ERRVAL_NOT_FOUND, 65535},  // beyond the view's count
      {1, PARAMETER_TYPE_VOICE, 0, ERRVAL_NOT_FOUND, 65535},     // no voice parameters
      {0, PARAMETER_TYPE_STANDARD, 0, ERRVAL_NOT_FOUND, 65535},  // no algorithm loaded
  };
  for (const Case& c : cases) {
    // Seeded with 1234 so that each case proves the id is written, including 65535 on not-found.
    u32 id = 1234;
    EXPECT_EQ(c.result, db.ConvertAlgorithmParameterID(0, c.partition, c.type, c.number, &id));
    EXPECT_EQ(c.id, id);
  }
}

TEST_F(SystemDatabaseTest, PartitionGroups) {
  DatabasePartitionGroup group{};
  group.id = 72;
  group.machineCount = 2;
  std::strcpy(group.name, "Two Mono-In");
  std::strcpy(group.description,
              "Two Stereo Machines with mono in. Similar to the Vesk mono split.");
  // 0xC0 is the two machine masks, 0x80 and 0x40, combined.
  group.firstMask = 0xC0;
  group.available = 1;
  group.machineMasks[0] = 0x80;
  group.machineMasks[1] = 0x40;
  // Stored under true and index 6. Lookups at (false, 10) and (true, 7) are expected to be
  // undefined.
  db.SetPartitionGroup(true, 6, group);

  EXPECT_EQ(ERRVAL_UNDEFINED, db.PartitionGroupInfo(false, 10, nullptr, nullptr, nullptr, 0, nullptr, 0,
                                      nullptr, nullptr, nullptr, nullptr));
  EXPECT_EQ(ERRVAL_UNDEFINED, db.PartitionGroupInfo(true, 7, nullptr, nullptr, nullptr, 0, nullptr, 0,
                                      nullptr, nullptr, nullptr, nullptr));

  PARTITION_GROUP id = 0;
  u32 machines = 0;
  char name[33];
  // Ten bytes hold the first nine characters of the description plus the terminator.
  char shortDescription[10];
  // second starts at 0xFF so that the expected 0 proves the getter wrote it.
  u8 first = 0, second = 0xFF;
  bool available = false;
  ASSERT_EQ(0, db.PartitionGroupInfo(true, 6, &id, &machines, name, sizeof name,
                                     shortDescription, sizeof shortDescription, nullptr, &first,
                                     &second, &available));
  EXPECT_EQ(72u, id);
  EXPECT_EQ(2u, machines);
  EXPECT_STREQ("Two Mono-In", name);
  EXPECT_STREQ("Two Stere", shortDescription);  // cut to the caller's buffer, terminated
  EXPECT_EQ(0xC0, first);
  EXPECT_EQ(0, second);
  EXPECT_TRUE(available);

  // Each machine's own mask, by its position; none beyond the group's machines.
  u8 mask = 0;
  // Position 1 gives the second machine's 0x40. Position 2 equals the machine count of 2, and
  // index 7 holds no group, so both are refused.
  ASSERT_EQ(0, db.PartitionGroupMachineMask(true, 6, 1, &mask));
  EXPECT_EQ(0x40, mask);
  EXPECT_EQ(ERRVAL_UNDEFINED, db.PartitionGroupMachineMask(true, 6, 2, &mask));
  EXPECT_EQ(ERRVAL_UNDEFINED, db.PartitionGroupMachineMask(true, 7, 0, &mask));
}

TEST_F(SystemDatabaseTest, AlgorithmTableAndWillRunAtTheCurrentSpeed) {
  const DatabaseAlgorithmEntry entries[] = {
      {0, 1, 0, PARTITION_TYPE_STEREO, "Hall"},
      {256, 1, 1, PARTITION_TYPE_FIVE_CHANNEL, "Surround"},
  };
  db.SetAlgorithmTable(entries, 2);
  EXPECT_EQ(2u, db.AlgorithmCount());
  PARTITION_TYPE type{};
  const char* name = nullptr;
  // AlgorithmID takes a table index and returns that entry's id, here 256 for index 1. Index 2 is
  // past the count of 2 and gives -1.
  EXPECT_EQ(256, db.AlgorithmID(1, &type, &name));
  EXPECT_EQ(PARTITION_TYPE_FIVE_CHANNEL, type);
  EXPECT_STREQ("Surround", name);
  EXPECT_EQ(-1, db.AlgorithmID(2, &type, &name));

  // At the start, index 0 runs only for its own stereo type, and index 2 is past the table.
  EXPECT_TRUE(db.AlgorithmWillRun(0, PARTITION_TYPE_STEREO));
  EXPECT_FALSE(db.AlgorithmWillRun(0, PARTITION_TYPE_FIVE_CHANNEL));
  EXPECT_FALSE(db.AlgorithmWillRun(2, PARTITION_TYPE_STEREO));
  // After this call with true, entry 0 is expected to stop running and entry 1 to run. The two
  // entries differ in their third field.
  db.SetWordclockSource(WORD_CLOCK_INTERNAL_48K, true);
  EXPECT_FALSE(db.AlgorithmWillRun(0, PARTITION_TYPE_STEREO));
  EXPECT_TRUE(db.AlgorithmWillRun(1, PARTITION_TYPE_FIVE_CHANNEL));
}

TEST_F(SystemDatabaseTest, IOCardTable) {
  IOCardTable table{};
  table.inputCardCount = 1;
  table.inputCards[0] = {IO_CARD_AES_1, "AES 1", "AES/EBU Card 1"};
  table.outputCardCount = 1;
  table.outputCards[0] = {IO_CARD_ANALOG_OUT_1, "AN 1", "Analog Out Card 1"};
  table.unitCount = 2;
  // Unit 0 has two choices and unit 1 has none, so InputCardCount(1) is expected to be 0.
  table.unitChoiceCount[0] = 2;
  table.unitChoices[0][0] = table.inputCards[0];
  table.unitChoices[0][1] = {IO_CARD_DSP_2, "DSP2", "DSP Card 2"};
  // The per-unit checks below come after both the card table and the unit count have been set.
  db.SetIOCardTable(&table);
  db.SetUnitCount(2);

  EXPECT_EQ(1u, db.InputCardCount());
  // The per-unit overload counts unit 0's two choices, against the table's single global input
  // card.
  EXPECT_EQ(2u, db.InputCardCount(0));
  EXPECT_EQ(0u, db.InputCardCount(1));
  EXPECT_EQ("DSP2", TextOf([&](char* t, u32 n) { return db.InputCardName(0, 1, t, n); }));
  EXPECT_STREQ("DSP Card 2", db.InputCardLongName(0, 1));
  EXPECT_EQ(IO_CARD_DSP_2, db.InputCardID(0, 1));
  // Choice index 2 equals unit 0's choice count and gives IO_CARD_NONE.
  EXPECT_EQ(IO_CARD_NONE, db.InputCardID(0, 2));
  EXPECT_EQ("AES 1", TextOf([&](char* t, u32 n) { return db.InputCardName(0u, t, n); }));
  EXPECT_EQ(IO_CARD_AES_1, db.InputCardID(0u));
  EXPECT_EQ(1u, db.OutputCardCount());
  EXPECT_STREQ("Analog Out Card 1", db.OutputCardLongName(0));
  // Index 1 equals the output card count of 1 and gives null.
  EXPECT_EQ(nullptr, db.OutputCardName(1));
}

TEST_F(SystemDatabaseTest, AutomationFields) {
  PartitionUnitZero();
  db.SetAutomationUndoStatus(0, 1, REDO_AVAILABLE);
  db.SetAutomationPartitionState(0, 1, PARTITION_WRITE_PASS);
  db.SetAutomationPartitionEventCount(0, 1, 12);
  db.SetAutomationPartitionSnapEnable(0, 1, true);
  // The session rate is expected to read TIMECODE_RATE_30 although no rate is set anywhere in this
  // test.
  db.SetSessionOffset(MakeTimecode(1, 2, 3, 4));
  db.SetMasterState(AUTOMATION_DROP_IN);
  db.SetCurrentSession(3, 7);
  db.SetAutomationDropInTimes(10, 20);
  db.SetAutomationDropInEnable(true);

  UNDO_STATUS undo{};
  EXPECT_EQ(0, db.GetAutomationUndoStatus(0, 1, &undo));
  EXPECT_EQ(REDO_AVAILABLE, undo);
  PARTITION_AUTOMATION_STATE state{};
  EXPECT_EQ(0, db.GetAutomationPartitionState(0, 1, &state));
  EXPECT_EQ(PARTITION_WRITE_PASS, state);
  EXPECT_EQ(12u, db.GetAutomationPartitionEventCount(0, 1));
  EXPECT_TRUE(db.GetAutomationPartitionSnapEnable(0, 1));
  EXPECT_EQ(MakeTimecode(1, 2, 3, 4), db.GetSessionOffset());
  EXPECT_EQ(TIMECODE_RATE_30, db.GetSessionRate());
  EXPECT_EQ(AUTOMATION_DROP_IN, db.GetMasterState());
  EXPECT_EQ(3, db.CurrentSessionBank());
  EXPECT_EQ(7, db.CurrentSession());
  TIMECODE_STATUS in = 0, out = 0;
  EXPECT_EQ(0, db.GetAutomationDropInTimes(&in, &out));
  EXPECT_EQ(10u, in);
  EXPECT_EQ(20u, out);
  bool enabled = false;
  EXPECT_EQ(0, db.GetAutomationDropInEnable(&enabled));
  EXPECT_TRUE(enabled);
}

TEST_F(SystemDatabaseTest, SessionTextsAreCutToTheirFieldAndTheCallersBuffer) {
  char text[64];
  // Before any name is set, the session is expected to be called "New Session".
  ASSERT_EQ(0, db.GetCurrentSessionName(text, sizeof text));
  EXPECT_STREQ("New Session", text);

  db.SetCurrentSessionName("A session name that is far too long");
  ASSERT_EQ(0, db.GetCurrentSessionName(text, sizeof text));
  // The 35-character name comes back as 16 characters though the buffer holds 64, so the stored
  // field sets the limit.
  EXPECT_EQ(16u, std::strlen(text));

  db.SetCurrentSessionNotes("Notes");
  char small[3];
  // A 3-byte buffer takes "No" plus its terminator, and the call still returns 0.
  ASSERT_EQ(0, db.GetCurrentSessionNotes(small, sizeof small));
  EXPECT_STREQ("No", small);
  // A null buffer is refused even when a nonzero length is given.
  EXPECT_EQ(ERRVAL_UNDEFINED, db.GetCurrentSessionNotes(nullptr, 10));
}

// Each client's floppy job has one record, its newest; a record in the state "none" removes
// it; owner 0 is no client; once every slot holds a client, the record written longest ago
// gives way (a client that wrote again keeps its slot).
TEST_F(SystemDatabaseTest, FloppyJobsAreKeptPerClientAndTheLongestUnwrittenGivesWay) {
  FLOPPY_JOB_RECORD job;
  EXPECT_FALSE(db.GetFloppyJob(5, &job));
  db.SetFloppyJob({5, RESPONSE_BACKUP_STATE, ERRVAL_BACKUP_STARTED, FLOPPY_JOB_RUNNING});
  db.SetFloppyJob({5, RESPONSE_BACKUP_STATE, ERRVAL_NEXT_FLOPPY, FLOPPY_JOB_WAITING});
  // Owner 0 is not stored, so GetFloppyJob(0) is expected to stay false afterwards.
  db.SetFloppyJob({0, RESPONSE_FLOPPY_FORMAT, 0, FLOPPY_JOB_ENDED});
  ASSERT_TRUE(db.GetFloppyJob(5, &job));
  EXPECT_EQ(RESPONSE_BACKUP_STATE, job.notice);
  EXPECT_EQ(static_cast<u32>(ERRVAL_NEXT_FLOPPY), job.value);
  EXPECT_EQ(FLOPPY_JOB_WAITING, job.state);
  EXPECT_FALSE(db.GetFloppyJob(0, &job));

  const u32 clients = cDRAVinternalSystemDatabase::kFloppyJobClients;
  // Owners 6 through 4 + kFloppyJobClients join client 5, which is kFloppyJobClients clients in
  // all, so every slot is filled.
  for (u32 owner = 6; owner < 5 + clients; ++owner) db.SetFloppyJob({owner, RESPONSE_FLOPPY_FLUSH, 0, FLOPPY_JOB_ENDED});
  // Client 5 writes again, which leaves owner 6 as the record written longest ago.
  db.SetFloppyJob({5, RESPONSE_BACKUP_STATE, 0, FLOPPY_JOB_ENDED});  // client 5 writes again
  // A new client arrives with every slot taken, so owner 6 is expected to give way.
  db.SetFloppyJob({100, RESPONSE_FLOPPY_LOAD, 0, FLOPPY_JOB_ENDED});
  EXPECT_FALSE(db.GetFloppyJob(6, &job)) << "the record written longest ago gave way";
  EXPECT_TRUE(db.GetFloppyJob(5, &job));
  EXPECT_TRUE(db.GetFloppyJob(100, &job));

  // The state FLOPPY_JOB_NONE removes owner 100's record and frees its slot.
  db.SetFloppyJob({100, RESPONSE_FLOPPY_LOAD, 0, FLOPPY_JOB_NONE});
  EXPECT_FALSE(db.GetFloppyJob(100, &job));
  // Owner 101 takes the freed slot, so owner 7, now the oldest record, is expected to stay.
  db.SetFloppyJob({101, RESPONSE_RESTORE_STATE, 3, FLOPPY_JOB_WAITING});
  EXPECT_TRUE(db.GetFloppyJob(7, &job)) << "a freed slot is taken before another client's";
}

// Readers on one thread, the core's writes on another: the mutex keeps every read whole.
TEST_F(SystemDatabaseTest, ConcurrentReadersSeeWholeRecords) {
  PartitionUnitZero();
  // The shells' names change while they are read: every copy is one whole name.
  DatabasePartitionState renamed{};
  renamed.type = PARTITION_TYPE_FIVE_CHANNEL;
  renamed.inputParameterCount = renamed.outputParameterCount = 1;
  // Both names are seven characters plus the terminator, so each fits shell[9]. A torn copy would
  // mix "OddName" with "EvenNam".
  std::memcpy(renamed.inputParameterNames[0], "EvenNam", 8);
  std::memcpy(renamed.outputParameterNames[0], "EvenNam", 8);
  db.SetPartitionState(0, 1, renamed);
  // renamed is captured by copy and the lambda is mutable, so the writer edits its own copy of the
  // state.
  std::thread writer([this, renamed]() mutable {
    for (int i = 0; i < 2000; ++i) {
      db.SetSampleRate(i % 2 ? 44100 : 48000);
      db.SetPartitionMute(0, 1, i % 2);
      // The reader also accepts "New Session" because it may run before the writer's first write.
      // name[17] holds any of the three names.
      db.SetCurrentSessionName(i % 2 ? "odd" : "even");
      std::memcpy(renamed.inputParameterNames[0], i % 2 ? "OddName" : "EvenNam", 8);
      std::memcpy(renamed.outputParameterNames[0], i % 2 ? "OddName" : "EvenNam", 8);
      db.SetPartitionState(0, 1, renamed);
    }
  });
  for (int i = 0; i < 2000; ++i) {
    SAMPLE_RATE rate = db.CurrentSampleRate();
    EXPECT_TRUE(rate == 44100 || rate == 48000);
    char name[17];
    db.GetCurrentSessionName(name, sizeof name);
    std::string n(name);
    EXPECT_TRUE(n == "odd" || n == "even" || n == "New Session");
    // The result is discarded. The call only competes with the writer's SetPartitionMute.
    db.GetPartitionMute(0, 1);
    // Both shell-name getters have one signature, so a single member-pointer loop checks the input
    // and output names.
    for (auto get : {&cDRAVinternalSystemDatabase::CurrentInputParameterName,
                     &cDRAVinternalSystemDatabase::CurrentOutputParameterName}) {
      char shell[9];
      ASSERT_EQ(0, (db.*get)(0, 1, 0, shell, sizeof shell));
      std::string s(shell);
      EXPECT_TRUE(s == "OddName" || s == "EvenNam") << s;
    }
  }
  // The writer is joined before the test ends.
  writer.join();
}

}  // namespace
