// Bank numbers, bank loading and program file checks.
#include "DRAV/Presets/PresetProgramFile.h"
#include "DRAV/Presets/tests/PresetTestSupport.h"
#include "platform/enums/Errval.h"

namespace {

// One FindBank query: the bank number, partition type, register type and allowed kinds passed in,
// whether session registers are in use, and the expected folder ending and session flag.
struct FindCase {
  u32 bank;
  u32 partitionType;
  u32 registerType;
  u32 kinds;
  bool sessionOn;
  const char* folder;  // the end of the bank's folder, null for no bank
  bool session;
};

// As the rows show, factory banks 0 to 19 are Stereo at type 0, 22 is the last 5Chan bank at type
// 1, and type 2 holds only 8Chan bank 0. Banks 2048 to 2147 map to folders 000 to 099 (2100 gives
// 052). Register types 0 and 7 follow the session switch, 1 keeps the user set and 2 keeps the
// session set. Banks 8192 to 8201 are X000 to X009.
const FindCase kFindCases[] = {
    {0, 0, 0, BANK_KIND_ANY, false, "FactoryPresets\\Stereo\\000.bnk", false},
    {19, 0, 0, BANK_KIND_ANY, false, "FactoryPresets\\Stereo\\019.bnk", false},
    {20, 0, 0, BANK_KIND_ANY, false, nullptr, false},
    {22, 0, 0, BANK_KIND_ANY, false, nullptr, false},
    {22, 1, 0, BANK_KIND_ANY, false, "FactoryPresets\\5Chan\\022.bnk", false},
    {22, 3, 2, BANK_KIND_ANY, true, "FactoryPresets\\5Chan\\022.bnk", false},
    {23, 1, 0, BANK_KIND_ANY, false, nullptr, false},
    {0, 2, 0, BANK_KIND_ANY, false, "FactoryPresets\\8Chan\\000.bnk", false},
    {1, 2, 0, BANK_KIND_ANY, false, nullptr, false},
    {0, 4, 0, BANK_KIND_ANY, false, nullptr, false},
    {5, 0, 0, BANK_KIND_WRITABLE, false, nullptr, false},
    {2047, 0, 0, BANK_KIND_ANY, false, nullptr, false},
    {2048, 0, 0, BANK_KIND_ANY, false, "UserPresets\\000.bnk", false},
    {2048, 0, 0, BANK_KIND_ANY, true, "Auto\\Temp\\000.bnk", true},
    {2048, 0, 0, BANK_KIND_FACTORY, false, nullptr, false},
    {2147, 0, 1, BANK_KIND_WRITABLE, true, "UserPresets\\099.bnk", false},
    {2147, 0, 2, BANK_KIND_WRITABLE, false, "Auto\\Temp\\099.bnk", true},
    {2100, 0, 7, BANK_KIND_WRITABLE, true, "Auto\\Temp\\052.bnk", true},
    {2100, 0, 7, BANK_KIND_WRITABLE, false, "UserPresets\\052.bnk", false},
    {2148, 0, 0, BANK_KIND_ANY, false, nullptr, false},
    {8191, 0, 0, BANK_KIND_ANY, false, nullptr, false},
    {8192, 0, 2, BANK_KIND_WRITABLE, true, "UserPresets\\X000.bnk", false},
    {8201, 0, 0, BANK_KIND_ANY, false, "UserPresets\\X009.bnk", false},
    {8201, 0, 0, BANK_KIND_FACTORY, false, nullptr, false},
    {8202, 0, 0, BANK_KIND_ANY, false, nullptr, false},
};

bool EndsWith(const std::string& text, const std::string& end) {
  // The length test comes first so compare never gets a start position past the text.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

TEST_F(PresetLibraryTest, BankNumbersResolveByKindTypeAndRegisterSet) {
  ASSERT_EQ(Start(), 0);
  for (const FindCase& c : kFindCases) {
    SCOPED_TRACE(testing::Message() << "bank " << c.bank << " type " << c.partitionType
                                    << " registers " << c.registerType << " session " << c.sessionOn);
    mLibrary->UseSessionRegisters(c.sessionOn);
    // Seeded with the opposite of the expected value, so the check below proves FindBank wrote the
    // flag.
    bool session = !c.session;
    const cPresetBank* bank =
        mLibrary->FindBank(c.bank, c.partitionType, c.registerType, c.kinds, &session);
    if (c.folder == nullptr) {
      EXPECT_EQ(bank, nullptr);
      continue;
    }
    ASSERT_NE(bank, nullptr);
    EXPECT_TRUE(EndsWith(bank->Folder(), c.folder)) << bank->Folder();
    EXPECT_EQ(session, c.session);
  }
}

TEST_F(PresetLibraryTest, AMissingShortOrForeignBankInfoGetsTheDefaultName) {
  BANK_INFO_FILE foreign{};
  foreign.magic = 0x12345678;
  std::strcpy(foreign.name, "Foreign");
  std::vector<u8> foreignBytes(sizeof foreign);
  std::memcpy(foreignBytes.data(), &foreign, sizeof foreign);
  // A missing file, a file holding only three bytes of the magic, and a full-size file with a
  // foreign magic.
  const std::vector<std::vector<u8>> contents = {{}, {0x54, 0xAC, 0x0F}, foreignBytes};
  for (size_t i = 0; i < contents.size(); ++i) {
    SCOPED_TRACE(i);
    std::filesystem::create_directories(UserBank(6));
    if (i == 0) {
      std::filesystem::remove(UserBank(6) + "/Bank.inf");
    } else {
      WriteBytes(UserBank(6) + "/Bank.inf", contents[i]);
    }
    ASSERT_EQ(Start(), 0);
    BankDataStructure data;
    // Bank 2054 is the seventh user bank (2048 + 6), which is why its default name ends in 7.
    ASSERT_EQ(mLibrary->GetBankData(2054, &data, 0, 1), 0);
    EXPECT_STREQ(data.name, "User Bank 7");
    EXPECT_STREQ(data.comment, "");
    const std::vector<u8> stored = ReadBytes(UserBank(6) + "/Bank.inf");
    ASSERT_EQ(stored.size(), 124u);
    EXPECT_EQ(std::vector<u8>(stored.begin(), stored.begin() + 4), (std::vector<u8>{0x54, 0xAC, 0x0F, 0}));
    // The name starts at byte 4, right behind the 4-byte magic.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[4])), "User Bank 7");
    // Every damaged file is kept beside it under its own name, and its replacement logged.
    const std::string copy = i == 2 ? "Bank.inf.damaged.2" : "Bank.inf.damaged";
    EXPECT_EQ(ReadBytes(UserBank(6) + "/" + copy), i == 0 ? std::vector<u8>{} : contents[i]);
    EXPECT_EQ(ReadLog().find("006.bnk\\Bank.inf is damaged: kept as F:\\Orvex\\DriveD\\UserPresets\\006.bnk\\" + copy +
                             " and replaced by the default name") != std::string::npos,
              i != 0);
  }
  EXPECT_EQ(ReadBytes(UserBank(6) + "/Bank.inf.damaged"), contents[1]) << "a later damage never replaces a kept copy";
  // A file cut short after a valid magic keeps what it held of the name (the default name
  // when nothing) and loses the comment; it is kept aside and written whole again.
  BANK_INFO_FILE valid{};
  valid.magic = BANK_INFO_MAGIC;
  std::strcpy(valid.name, "Strings");
  std::strcpy(valid.comment, "lost");
  const struct {
    size_t cutTo;
    const char* name;
    const char* copy;
  } cuts[] = {{30, "Strings", "Bank.inf.damaged.3"}, {10, "String", "Bank.inf.damaged.4"}, {4, "User Bank 7", "Bank.inf.damaged.5"}};
  for (const auto& cut : cuts) {
    SCOPED_TRACE(cut.cutTo);
    std::vector<u8> shortBytes(cut.cutTo);
    std::memcpy(shortBytes.data(), &valid, shortBytes.size());
    WriteBytes(UserBank(6) + "/Bank.inf", shortBytes);
    ASSERT_EQ(Start(), 0);
    BankDataStructure data;
    ASSERT_EQ(mLibrary->GetBankData(2054, &data, 0, 1), 0);
    EXPECT_STREQ(data.name, cut.name);
    EXPECT_STREQ(data.comment, "");
    // The cut is logged with the file and what it held.
    EXPECT_NE(ReadLog().find("006.bnk\\Bank.inf holds " + std::to_string(cut.cutTo) + " of 124 bytes: its comment is emptied"),
              std::string::npos);
    EXPECT_EQ(ReadBytes(UserBank(6) + "/" + cut.copy), shortBytes);
    const std::vector<u8> stored = ReadBytes(UserBank(6) + "/Bank.inf");
    ASSERT_EQ(stored.size(), 124u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[4])), cut.name);
  }
}

// Program files that fail their test are listed as empty slots and kept aside, so that a
// store into the slot never destroys them: one that is no program file, one of a newer
// version and one cut at the end of its info block (no program object behind it).
TEST_F(PresetLibraryTest, ProgramFilesThatFailTheirTestAreKeptAsideAndTheSlotIsEmpty) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Store(2048, 1, "Whole", 0x11), 0);
  const std::vector<u8> whole = ReadBytes(UserBank(0) + "/001.pre");
  std::vector<u8> newer = whole;
  // Byte 4 is the low byte of the version word, so the copy claims version 19, newer than the
  // current 18.
  newer[4] = 19;
  // 188 bytes is the whole info block with nothing behind it; the conversion test below shows that
  // 187 bytes is too short even for the info block.
  const std::vector<u8> cut(whole.begin(), whole.begin() + 188);
  const std::vector<u8> damaged[] = {std::vector<u8>(40, 0x5A), newer, cut};
  for (u32 slot = 2; slot < 5; ++slot) WriteBytes(UserBank(0) + "/00" + std::to_string(slot) + ".pre", damaged[slot - 2]);
  ASSERT_EQ(Start(), 0);
  BankDataStructure data;
  ASSERT_EQ(mLibrary->GetBankData(2048, &data, 0, 1), 0);
  EXPECT_EQ(data.presets[1].valid, 1);
  for (u32 slot = 2; slot < 5; ++slot) {
    SCOPED_TRACE(slot);
    const std::string path = UserBank(0) + "/00" + std::to_string(slot) + ".pre";
    EXPECT_EQ(data.presets[slot].valid, 0);
    // The damaged file is moved aside, not copied, so the slot holds no file.
    EXPECT_FALSE(Exists(path));
    EXPECT_EQ(ReadBytes(path + ".damaged"), damaged[slot - 2]);
    EXPECT_NE(ReadLog().find("000.bnk\\00" + std::to_string(slot) + ".pre is damaged: kept as"), std::string::npos);
  }
  ASSERT_EQ(Store(2048, 2, "New", 0x22), 0);
  // Storing into the emptied slot writes a new 002.pre and leaves the kept copy untouched.
  EXPECT_EQ(ReadBytes(UserBank(0) + "/002.pre.damaged"), damaged[0]);
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(mLibrary->GetBankData(2048, &data, 0, 1), 0);
  EXPECT_EQ(data.presets[2].valid, 1);
  EXPECT_STREQ(data.presets[2].info.name, "New");
}

TEST_F(PresetLibraryTest, NamesAndCommentsAreCutAndStoredInTheBankInfoLayout) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(mLibrary->NameBank(2050, "A name of twenty chr", 1), 0);
  const std::string comment(120, 'c');
  ASSERT_EQ(mLibrary->CommentBank(2050, comment.c_str(), 1), 0);
  const std::vector<u8> stored = ReadBytes(UserBank(2) + "/Bank.inf");
  ASSERT_EQ(stored.size(), 124u);
  // The 20-character name is cut to 16 characters. Name field plus terminator end at byte 20, so
  // the comment starts at 21, cut to 100 characters with its terminator at 121; bytes 122 and 123
  // stay zero, which makes 124 in all.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[4])), "A name of twenty");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&stored[21])), std::string(100, 'c'));
  EXPECT_EQ(stored[122], 0);
  EXPECT_EQ(stored[123], 0);
  // A null text changes nothing.
  EXPECT_EQ(mLibrary->NameBank(2050, nullptr, 1), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(mLibrary->CommentBank(2050, nullptr, 1), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(ReadBytes(UserBank(2) + "/Bank.inf"), stored);
  // Factory banks are read-only.
  EXPECT_EQ(mLibrary->NameBank(3, "x", 1), ERRVAL_NOT_FOUND);
  EXPECT_EQ(mLibrary->ClearBank(3, 1), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(Store(3, 0, "x", 1), ERRVAL_NOT_FOUND);
}

namespace {

struct TestCase {
  const char* what;
  ProgramPlan plan;
  u32 magic;
  size_t cutTo;  // 0: whole file
  ERRVAL expected;
  u32 expectedFamily;
};

// Only the version and name are set; every other field keeps ProgramPlan's own values.
ProgramPlan Plan(u32 version, std::string name = "Hall") {
  ProgramPlan plan;
  plan.version = version;
  plan.name = std::move(name);
  return plan;
}

}  // namespace

TEST_F(PresetLibraryTest, ProgramFilesAreCheckedAndOldOnesConverted) {
  ASSERT_EQ(Start(), 0);
  // Families are looked up through the test owner: id 0x105 resolves to 0x100, and the "unknown
  // id" case uses 0x777, which has no entry and so gets 0xFFFFFFFF.
  mOwner.families[0x105] = 0x100;
  ProgramPlan unknown = Plan(12);
  unknown.id = 0x777;
  const TestCase cases[] = {
      {"current", Plan(18), PRESET_FILE_MAGIC, 0, 0, 0x100},
      {"version 12", Plan(12), PRESET_FILE_MAGIC, 0, 0, 0x100},
      {"version 12, unknown id", unknown, PRESET_FILE_MAGIC, 0, 0, 0xFFFFFFFF},
      {"version 15 keeps its family", Plan(15), PRESET_FILE_MAGIC, 0, 0, 0x100},
      {"version 19", Plan(19), PRESET_FILE_MAGIC, 0, ERRVAL_VERSION, 0},
      {"wrong magic", Plan(18), 0xFC0123FD, 0, ERRVAL_FILE_FORMAT, 0},
      {"shorter than its info block", Plan(18), PRESET_FILE_MAGIC, 187, ERRVAL_FILE_TRUNCATED, 0},
      {"unterminated name", Plan(18, std::string(17, 'n')), PRESET_FILE_MAGIC, 0, 0, 0x100},
  };
  const std::string path = UserBank(0) + "/000.pre";
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> bytes = ProgramFile(c.plan, c.magic);
    // Cutting to 187 bytes ends the file inside its info block.
    if (c.cutTo != 0) bytes.resize(c.cutTo);
    WriteBytes(path, bytes);
    PresetInfoStructure slot{};
    slot.valid = 1;
    const ERRVAL result = TestProgramFile(&mOwner, &slot, "F:\\Orvex\\DriveD\\UserPresets\\000.bnk\\000.pre",
                                          "F:\\Orvex\\DriveD\\UserPresets\\000.bnk\\Preset.tmp");
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(slot.valid, c.expected == 0 ? 1 : 0);
    // A failing file must be left exactly as written.
    if (c.expected != 0) {
      EXPECT_EQ(ReadBytes(path), bytes);
      continue;
    }
    EXPECT_EQ(slot.info.algorithmFamily, c.expectedFamily);
    EXPECT_EQ(slot.info.algorithmId, c.plan.id);
    EXPECT_EQ(std::string(slot.info.name), c.plan.name.substr(0, 16));
    EXPECT_STREQ(slot.info.comment, "Big hall");
    // Whatever the version, the file is now the current form with the object unchanged.
    ProgramPlan converted = c.plan;
    converted.version = 18;
    converted.family = c.expectedFamily;
    converted.name = c.plan.name.substr(0, 16);
    std::vector<u8> expected = ProgramFile(converted);
    // A 17-character name has no terminator within its field. The library reads it cut to 16
    // characters but does not rewrite the current-version file, so the bytes stay those written.
    if (c.plan.name.size() > 16) expected = bytes;  // left as it was, read with a terminator
    EXPECT_EQ(ReadBytes(path), expected);
    if (c.plan.version < 18) {
      // The test owner records the file and family versions the converter was handed, proving the
      // source was set up before ConvertProgramObject ran.
      EXPECT_EQ(mOwner.seenFileVersion, c.plan.version);
      EXPECT_EQ(mOwner.seenFamilyVersion, c.plan.familyVersion);
    }
    EXPECT_FALSE(Exists(UserBank(0) + "/Preset.tmp"));
  }
}

TEST_F(PresetLibraryTest, AFailedConversionLeavesTheOldFileAsItWas) {
  ASSERT_EQ(Start(), 0);
  const std::string path = UserBank(0) + "/000.pre";
  const std::vector<u8> old = ProgramFile(Plan(12));
  PresetInfoStructure slot{};
  // The object cannot be converted.
  WriteBytes(path, old);
  // The converter's error comes back unchanged as TestProgramFile's result.
  mOwner.convertResult = ERRVAL_ALGORITHM_NOT_PRESENT;
  EXPECT_EQ(TestProgramFile(&mOwner, &slot, "F:\\Orvex\\DriveD\\UserPresets\\000.bnk\\000.pre",
                            "F:\\Orvex\\DriveD\\UserPresets\\000.bnk\\Preset.tmp"),
            ERRVAL_ALGORITHM_NOT_PRESENT);
  EXPECT_EQ(ReadBytes(path), old);
  // The new file cannot be written whole.
  mOwner.convertResult = 0;
  // A folder in place of the temporary file makes the whole-file write of the converted program
  // fail, and the failure is logged as "Converting preset".
  std::filesystem::create_directory(UserBank(0) + "/Preset.tmp");
  EXPECT_NE(TestProgramFile(&mOwner, &slot, "F:\\Orvex\\DriveD\\UserPresets\\000.bnk\\000.pre",
                            "F:\\Orvex\\DriveD\\UserPresets\\000.bnk\\Preset.tmp"),
            0);
  EXPECT_EQ(slot.valid, 0);
  EXPECT_EQ(ReadBytes(path), old);
  EXPECT_NE(ReadLog().find("Converting preset"), std::string::npos);
}

TEST_F(PresetLibraryTest, CopyingOntoItselfChangesNothing) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Store(2050, 1, "One", 1), 0);
  const std::vector<u8> info = ReadBytes(UserBank(2) + "/Bank.inf");
  const std::vector<u8> program = ReadBytes(UserBank(2) + "/001.pre");
  // A copy of a bank onto itself fails with ERRVAL_UNDEFINED before anything is written, as the
  // byte checks below confirm.
  EXPECT_EQ(mLibrary->CopyBank(2050, 2050, 0, 1, 1), ERRVAL_UNDEFINED);
  // Type 0 is the user set while no session is open: the same bank.
  EXPECT_EQ(mLibrary->CopyBank(2050, 2050, 0, 1, 0), ERRVAL_UNDEFINED);
  EXPECT_EQ(ReadBytes(UserBank(2) + "/Bank.inf"), info);
  EXPECT_EQ(ReadBytes(UserBank(2) + "/001.pre"), program);
}

TEST_F(PresetLibraryTest, CopyReplacesLeftoversInTheDestination) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Store(2050, 0, "Zero", 1), 0);
  ASSERT_EQ(Store(2050, 4, "Four", 2), 0);
  ASSERT_EQ(mLibrary->NameBank(2050, "Source", 1), 0);
  // The source's stray Doomed.pre is not copied, so the destination's own Doomed.pre keeps its
  // bytes {4, 5, 6}.
  WriteBytes(UserBank(2) + "/Doomed.pre", {1, 2, 3});
  WriteBytes(UserBank(3) + "/Doomed.pre", {4, 5, 6});
  WriteBytes(UserBank(3) + "/004.pre", {7, 8, 9});  // fails its test: not a valid slot
  ASSERT_EQ(mLibrary->CopyBank(2050, 2051, 0, 1, 1), 0);
  BankDataStructure data;
  ASSERT_EQ(mLibrary->GetBankData(2051, &data, 0, 1), 0);
  EXPECT_STREQ(data.name, "Source");
  EXPECT_EQ(data.presets[0].valid, 1);
  EXPECT_EQ(data.presets[4].valid, 1);
  EXPECT_STREQ(data.presets[4].info.name, "Four");
  // The destination's failing 004.pre is replaced by the source's program file byte for byte.
  EXPECT_EQ(ReadBytes(UserBank(3) + "/004.pre"), ReadBytes(UserBank(2) + "/004.pre"));
  EXPECT_EQ(ReadBytes(UserBank(3) + "/Doomed.pre"), (std::vector<u8>{4, 5, 6}));
  // Slots with no program in the source stay empty in the destination after the copy.
  for (u32 program : {1u, 2u, 3u, 5u, 9u}) EXPECT_EQ(data.presets[program].valid, 0);
}

TEST_F(PresetLibraryTest, ClearAndDeleteRemoveProgramsAndAnswerForEmptySlots) {
  ASSERT_EQ(Start(), 0);
  // Bank 8193 lives in folder X001.bnk.
  ASSERT_EQ(Store(8193, 2, "Two", 1, 0), 0);
  EXPECT_EQ(mLibrary->DeleteProgram(8193, 3, 0, 0), ERRVAL_NOT_FOUND);
  // Slot 10 is out of range, whereas the empty slot 3 is merely not found, so the two errors tell
  // the cases apart.
  EXPECT_EQ(mLibrary->DeleteProgram(8193, 10, 0, 0), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(mLibrary->DeleteProgram(8193, 2, 0, 0), 0);
  EXPECT_FALSE(Exists(UserPresets() + "/X001.bnk/002.pre"));
  ASSERT_EQ(Store(8193, 2, "Two", 1, 0), 0);
  ASSERT_EQ(mLibrary->NameBank(8193, "Mine", 0), 0);
  EXPECT_EQ(mLibrary->ClearBank(8193, 0), 0);
  BankDataStructure data;
  ASSERT_EQ(mLibrary->GetBankData(8193, &data, 0, 0), 0);
  // Clearing also resets the bank's name: 8193 is the second bank from 8192, so the default is
  // "Floppy Bank 2".
  EXPECT_STREQ(data.name, "Floppy Bank 2");
  EXPECT_EQ(data.presets[2].valid, 0);
  EXPECT_FALSE(Exists(UserPresets() + "/X001.bnk/002.pre"));
  EXPECT_EQ(mLibrary->GetBankData(30, &data, 0, 0), ERRVAL_NOT_FOUND);
  // A failed lookup still empties the caller's name.
  EXPECT_STREQ(data.name, "");
}
