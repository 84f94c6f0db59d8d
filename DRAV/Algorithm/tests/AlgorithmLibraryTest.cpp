// The algorithm library on its own: loading the plug-ins of the folder in family order,
// the refusals, the look-ups, and the chip programs it generates.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "DRAV/Algorithm/cAlgorithmLibrary.h"
#include "DRAV/Algorithm/tests/TestPluginFolder.h"
#include "DRAV/interface/PresetRecords.h"
#include "foundation/CorvathLog.h"
#include "platform/enums/Errval.h"
#include "platform/os/MachineSettings.h"
#include "platform/os/Settings.h"

namespace {

// Each test gets its own plug-in folder and library, both made anew when the fixture is built; the
// error log is opened before the test body runs and closed after it.
class AlgorithmLibraryTest : public testing::Test {
 protected:
  void SetUp() override { InitCorvathErrorLog(); }
  void TearDown() override {
    // The library goes first so that its modules are unloaded while the log is still open.
    library.reset();
    CloseCorvathErrorLog();
  }
  // Ids of the table entries in table position order, 0 to GetAlgorithmCount() - 1, for comparing
  // whole tables in one expectation.
  std::vector<u32> TableIds() const {
    std::vector<u32> ids;
    for (u32 i = 0; i < library->GetAlgorithmCount(); ++i) ids.push_back(library->GetAlgorithmTable()[i].id);
    return ids;
  }
  // The text of the ring log (after its header), in the order written: the tests write less
  // than the ring holds.
  std::string ReadLog() const {
    std::ifstream in(plugins.root + "/C/Corvath.log", std::ios::binary);
    // Skips the log header so the text starts at the first record written.
    in.seekg(sizeof(LOG_FILE_HEADER));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Drops NUL bytes so the result compares and searches as plain text.
    std::erase(text, '\0');
    return text;
  }

  // Its root also holds the C/Corvath.log file that ReadLog opens.
  TestPluginFolder plugins;
  // Tests that load a second time replace this with a fresh instance first.
  std::unique_ptr<cAlgorithmLibrary> library = std::make_unique<cAlgorithmLibrary>();
};

// The expected order reads as family 0x100 with members 0x200 and 0x300, then family 0x107 with
// 0x207 (GetAlgorithmFamily(0x200) is 0x100 in the look-up test), whatever order the files were
// added in.
TEST_F(AlgorithmLibraryTest, FamiliesInOrderOfFirstFindingMembersByRisingIdAfterTheFamilyId) {
  plugins.Add("plugin_0200", "a.so");
  plugins.Add("plugin_0107", "b.so");
  plugins.Add("plugin_0100", "c.so");
  plugins.Add("plugin_0300", "d.so");
  plugins.Add("plugin_0207", "e.so");
  ASSERT_EQ(library->LoadAlgorithms(), 0);
  EXPECT_EQ(TableIds(), (std::vector<u32>{0x100, 0x200, 0x300, 0x107, 0x207}));

  const DatabaseAlgorithmEntry& first = library->GetAlgorithmTable()[0];
  EXPECT_EQ(first.type, PARTITION_TYPE_FIVE_CHANNEL);
  EXPECT_STREQ(first.name, "Test 0100");
  // Table position 2 holds 0x300, which has a normal-speed program and no double-speed one.
  const DatabaseAlgorithmEntry& third = library->GetAlgorithmTable()[2];
  EXPECT_EQ(third.normalSpeed, 1);
  EXPECT_EQ(third.doubleSpeed, 0);
}

TEST_F(AlgorithmLibraryTest, RefusedPluginStopsLoadingAndIsUnloadedOnce) {
  struct CASE {
    const char* second;
    ERRVAL result;
    u32 secondId;
  };
  // secondId is the id of the refused module, which must be unloaded exactly once; the first
  // plug-in is plugin_0200 only for the same-family duplicate, plugin_0100 otherwise.
  const CASE cases[] = {
      {"plugin_dup_same", ERRVAL_UNDEFINED, 0x200},   // the id of the first, same family
      {"plugin_dup_other", ERRVAL_UNDEFINED, 0x100},  // the id of the first, another family
      {"plugin_version", ERRVAL_UNDEFINED, 0x500},    // another version of the first's family
      {"plugin_no_export", ERRVAL_FILE_FORMAT, 0x600},
      {"plugin_null", ERRVAL_FILE_TRUNCATED, 0x601},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.second);
    TestPluginFolder folder;
    // A new folder and library per case, so no module or table entry carries over.
    library = std::make_unique<cAlgorithmLibrary>();
    const std::string first = folder.Add(c.second == std::string("plugin_dup_same") ? "plugin_0200" : "plugin_0100", "a.so");
    const std::string second = folder.Add(c.second, "b.so");
    // A valid plug-in that is still expected not to be loaded: the refusal ends the load.
    const std::string third = folder.Add("plugin_0107", "c.so");
    EXPECT_EQ(library->LoadAlgorithms(), c.result);
    EXPECT_TRUE(TestPluginFolder::Loaded(first));
    EXPECT_FALSE(TestPluginFolder::Loaded(second));
    EXPECT_FALSE(TestPluginFolder::Loaded(third));
    EXPECT_EQ(TakeUnloaded(), std::vector<u32>{c.secondId});  // the second, once
    // The table is empty after a refusal, though the first module stays loaded until the library
    // goes.
    EXPECT_EQ(library->GetAlgorithmCount(), 0u);
    // Destroying the library unloads the one module it still holds, the first.
    library.reset();
    EXPECT_EQ(TakeUnloaded().size(), 1u);  // then the first
    EXPECT_FALSE(TestPluginFolder::Loaded(first));
  }
  EXPECT_NE(ReadLog().find("Adding algorithm"), std::string::npos);
}

TEST_F(AlgorithmLibraryTest, FilesThatAreNoLibraryOrThatOthersMayWriteAreSkipped) {
  // Text in a .so file is no library; d.txt has no plug-in name. Both are passed over without
  // failing the load.
  std::ofstream(plugins.folder + "/a.so") << "not a library";
  const std::string open = plugins.Add("plugin_0100", "b.so");
  // Mode 0777 lets others write b.so, so 0x100 is skipped and only 0x107 reaches the table.
  chmod(open.c_str(), 0777);
  plugins.Add("plugin_0107", "c.so");
  std::ofstream(plugins.folder + "/d.txt") << "not a plug-in name";
  ASSERT_EQ(library->LoadAlgorithms(), 0);
  EXPECT_EQ(TableIds(), (std::vector<u32>{0x107}));
  EXPECT_NE(ReadLog().find("may be changed by others"), std::string::npos);

  // A folder that others may write loads nothing.
  library = std::make_unique<cAlgorithmLibrary>();
  // With the folder writable by others, nothing loads, yet LoadAlgorithms still returns 0.
  chmod(plugins.folder.c_str(), 0777);
  ASSERT_EQ(library->LoadAlgorithms(), 0);
  EXPECT_EQ(library->GetAlgorithmCount(), 0u);
}

// What the library printed through CorvathPrintf (the host's console).
std::string gConsole;

// A folder or module the core refuses to load is told as refused, with the folder as the
// system names it and the reason, on the host's console and in the ring log; "No algorithm
// module" only where there is none. Group write is what a umask of 002 leaves.
TEST_F(AlgorithmLibraryTest, ModuleFolderRefusedIsToldWithItsReason) {
  // The expected messages use this name rather than modules.folder, the real path of each case,
  // and join module names to it with a backslash.
  const std::string folder = "D:\\Orvex\\App\\Algorithms";
  const struct {
    const char* what;
    // Worked modes: 0664 and 0620 grant group write and 0606 other write, so those modules are
    // skipped; 0755 and 0700 load. A folder at 0775 refuses everything.
    mode_t folderMode, firstMode, secondMode;  // 0: no such module
    std::vector<u32> loaded;
    std::string told;
  } cases[] = {
      {"a folder others may change", 0775, 0700, 0700, {},
       "Algorithm folder " + folder + " may be changed by others: no program can be loaded\n"},
      {"a module others may change", 0755, 0664, 0755, {0x107},
       "Algorithm module " + folder + "\\a.so may be changed by others: skipped\n"},
      {"every module others may change", 0700, 0606, 0620, {},
       "Algorithm module " + folder + "\\a.so may be changed by others: skipped\n"
       "Algorithm module " + folder + "\\b.so may be changed by others: skipped\n"},
      {"an empty folder", 0755, 0, 0, {}, "No algorithm module in " + folder + ": no program can be loaded\n"},
  };
  // Console output is collected in gConsole until the reset to nullptr at the end of the test.
  SetCorvathPrintf([](char* text) { gConsole += text; });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestPluginFolder modules;
    // A mode of 0 leaves the module out; with both out the folder is empty.
    if (c.firstMode != 0) chmod(modules.Add("plugin_0100", "a.so").c_str(), c.firstMode);
    if (c.secondMode != 0) chmod(modules.Add("plugin_0107", "b.so").c_str(), c.secondMode);
    // The folder mode is set last, after the modules have been written into it.
    chmod(modules.folder.c_str(), c.folderMode);
    library = std::make_unique<cAlgorithmLibrary>();
    gConsole.clear();
    // Length of the log before this load, so the comparison below sees only what this load
    // appended.
    const size_t logged = ReadLog().size();
    // Refusals are reported, not returned: the start goes on with whatever loaded.
    EXPECT_EQ(library->LoadAlgorithms(), 0);  // the start goes on
    EXPECT_EQ(TableIds(), c.loaded);
    EXPECT_EQ(gConsole, c.told);
    EXPECT_EQ(ReadLog().substr(logged), c.told);
  }
  SetCorvathPrintf(nullptr);
}

TEST_F(AlgorithmLibraryTest, MissingOrEmptyFolderGivesAnEmptyTable) {
  ASSERT_EQ(library->LoadAlgorithms(), 0);
  EXPECT_EQ(library->GetAlgorithmCount(), 0u);
  // Second pass: the folder no longer exists, and the result is the same empty table with a 0
  // return.
  std::filesystem::remove_all(plugins.folder);
  library = std::make_unique<cAlgorithmLibrary>();
  ASSERT_EQ(library->LoadAlgorithms(), 0);
  EXPECT_EQ(library->GetAlgorithmCount(), 0u);
}

TEST_F(AlgorithmLibraryTest, LongNameIsCutTo32Characters) {
  plugins.Add("plugin_long_name", "a.so");
  ASSERT_EQ(library->LoadAlgorithms(), 0);
  ASSERT_EQ(library->GetAlgorithmCount(), 1u);
  const char* name = library->GetAlgorithmTable()[0].name;
  // The expected name is exactly 32 characters: 'algorithm' is cut after 'algor'.
  EXPECT_STREQ(name, "Forty characters of a long algor");
  // The table entry holds its own copy of the name, not the pointer from the plug-in's description
  // (id 0x121).
  EXPECT_NE(name, library->FindAlgorithm(0x121)->name);
}

TEST_F(AlgorithmLibraryTest, LookUpsByIdFamilyTypeAndSpeed) {
  plugins.Add("plugin_0100", "a.so");
  plugins.Add("plugin_0200", "b.so");
  plugins.Add("plugin_0107", "c.so");
  plugins.Add("plugin_0207", "d.so");
  ASSERT_EQ(library->LoadAlgorithms(), 0);

  EXPECT_EQ(library->FindAlgorithm(0x207)->id, 0x207u);
  EXPECT_EQ(library->FindAlgorithm(0x999), nullptr);
  // 0x200 is a member of family 0x100; an id that is not loaded gives -1.
  EXPECT_EQ(library->GetAlgorithmFamily(0x200), 0x100);
  EXPECT_EQ(library->GetAlgorithmFamily(0x999), -1);
  struct CASE {
    u32 family, type;
    u8 doubleSpeed;
    s32 member;
  };
  // A family id is itself a member, as {0x107, 0, 1} and {0x100, 1, 0} show; family 0x121 is not
  // loaded in this test, so it finds nothing.
  for (CASE c : {CASE{0x107, 3, 0, 0x207}, CASE{0x107, 3, 1, -1}, CASE{0x107, 0, 1, 0x107},
                 CASE{0x100, 1, 0, 0x100}, CASE{0x100, 3, 1, 0x200}, CASE{0x100, 2, 0, -1},
                 CASE{0x121, 0, 0, -1}}) {
    EXPECT_EQ(library->FindFamilyMember(c.family, c.type, c.doubleSpeed), c.member)
        << std::hex << c.family << " type " << c.type << " double " << int(c.doubleSpeed);
  }
  PresetInfoStructure preset{};
  preset.info.algorithmFamily = 0x107;
  // A preset with valid left 0 is refused even though family 0x107 has a type 3 normal-speed
  // member.
  EXPECT_FALSE(library->FindPresetAlgorithm(&preset, 3, 0));  // not valid
  preset.valid = 1;
  EXPECT_TRUE(library->FindPresetAlgorithm(&preset, 3, 0));
  // Double speed fails here, as the {0x107, 3, 1} case above does.
  EXPECT_FALSE(library->FindPresetAlgorithm(&preset, 3, 1));
}

TEST_F(AlgorithmLibraryTest, EveryChipOfEveryAvailableSpeedGetsItsImage) {
  plugins.Add("plugin_0100", "a.so");
  plugins.Add("plugin_0400", "b.so");  // runs only at double speed, one chip
  ASSERT_EQ(library->LoadAlgorithms(), 0);

  // 0x100 has programs for both speeds and two chips in each.
  const ALG_INIT_STRUCT* both = library->FindAlgorithm(0x100);
  for (u32 speed = 0; speed < ALG_SPEEDS; ++speed) {
    for (u32 chip = 0; chip < 2; ++chip) {
      const ALG_CHIP_PROGRAM& record = both->programSets[speed]->chips[chip];
      EXPECT_EQ(record.startWord, 0xE008);
      EXPECT_EQ(record.codeLength, 4081u);
      EXPECT_EQ(record.code[133], 1);  // one instruction pair
      // This word differs between the speeds: 32 in the normal-speed image, 16 in the double-speed
      // one.
      EXPECT_EQ(record.code[3137], speed == 0 ? 32 : 16);
      // The pair (c, c + 1) took slots 0 and 1 in the chip's own program source.
      const ALG_CHIP_SOURCE* source = both->chipSources[speed]->sources[chip];
      // For chip 1 this checks planes[1] and planes[2].
      EXPECT_EQ(source->planes[chip], 0);
      EXPECT_EQ(source->planes[chip + 1], 1);
    }
  }
  const ALG_INIT_STRUCT* doubleOnly = library->FindAlgorithm(0x400);
  // 0x400 still has a normal-speed set, but every field is zero; 8192 is the full size of the code
  // array.
  const ALG_CHIP_PROGRAM& unused = doubleOnly->programSets[0]->chips[0];
  EXPECT_EQ(unused.startWord, 0);
  EXPECT_EQ(unused.codeLength, 0u);
  EXPECT_EQ(std::count(std::begin(unused.code), std::end(unused.code), 0), 8192);
  // Its double-speed set, index 1, does carry an image.
  EXPECT_EQ(doubleOnly->programSets[1]->chips[0].startWord, 0xE008);
}

TEST_F(AlgorithmLibraryTest, ChipBeyondTheImageCapacityFailsTheLoadAndKeepsTheModules) {
  const std::string first = plugins.Add("plugin_0100", "a.so");
  const std::string second = plugins.Add("plugin_too_big", "b.so");
  // plugin_too_big fails the whole load with ERRVAL_OUT_OF_RANGE, yet both modules stay loaded.
  EXPECT_EQ(library->LoadAlgorithms(), ERRVAL_OUT_OF_RANGE);
  EXPECT_TRUE(TestPluginFolder::Loaded(first));
  EXPECT_TRUE(TestPluginFolder::Loaded(second));
  EXPECT_EQ(library->GetAlgorithmCount(), 0u);
  // The table is empty, but FindAlgorithm still finds the too-big plug-in's description (id
  // 0x402).
  EXPECT_NE(library->FindAlgorithm(0x402), nullptr);
}

TEST_F(AlgorithmLibraryTest, ImagesAreWrittenToTheDumpFolderWhenTheSettingsNameOne) {
  plugins.Add("plugin_0400", "a.so");
  const std::string dump = plugins.root + "/dump";
  std::filesystem::create_directories(dump);
  // The setting names the dump folder; without it nothing is written, as the next test expects.
  OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_Z80_IMAGE_DUMP_FOLDER.name, dump);
  ASSERT_EQ(library->LoadAlgorithms(), 0);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dump)) names.push_back(entry.path().filename());
  // One file only: 0x400 has one chip, and only at double speed, the D in the name; the last digit
  // is the chip.
  EXPECT_EQ(names, std::vector<std::string>{"z80_0400_D_0.bin"});
  std::ifstream in(dump + "/z80_0400_D_0.bin", std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const ALG_CHIP_PROGRAM& record = library->FindAlgorithm(0x400)->programSets[1]->chips[0];
  ASSERT_EQ(bytes.size(), 8192u);
  // The file holds the chip's whole 8192-byte code array, byte for byte.
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), reinterpret_cast<const char*>(record.code)));
}

// A dump folder the settings name but that is no folder is told once (on standard error
// and in the ring log); nothing is written and the algorithms load.
TEST_F(AlgorithmLibraryTest, DumpFolderSettingNotUnderstoodIsTold) {
  plugins.Add("plugin_0400", "a.so");
  const std::string settings = plugins.root + "/Settings.ini";
  // Two values that name no folder: a path that does not exist and a string that does not parse as
  // one.
  for (const std::string& folder : {plugins.root + "/no-such-folder", std::string("Q:..\\dump")}) {
    SCOPED_TRACE(folder);
    OsSettingsSetString(ORVEX_SETTINGS_KEY, SETTING_Z80_IMAGE_DUMP_FOLDER.name, folder);
    // The reporter copies each settings message into the ring log, next to the copy on standard
    // error that is captured here.
    OsSetSettingsReporter([](const char* text) { LogText("%s", text); });
    ::testing::internal::CaptureStderr();
    ASSERT_EQ(library->LoadAlgorithms(), 0);
    // The message names the settings file under the test root, the section, the key with its type
    // prefix s: and the value as written.
    const std::string told = settings + ": [" + ORVEX_SETTINGS_KEY + "] Z80ImageDumpFolder=s:" + folder +
                             " names no folder: no Z80 image is written\n";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), told);
    OsSetSettingsReporter(nullptr);
    EXPECT_NE(ReadLog().find(told), std::string::npos);
    // The named folder is not created.
    EXPECT_FALSE(std::filesystem::exists(folder));
    // A fresh library for the next value; the setting is overwritten at the top of the loop.
    library = std::make_unique<cAlgorithmLibrary>();
  }
}

TEST_F(AlgorithmLibraryTest, TableHoldsWhatTheDatabaseHolds) {
  // One more description than the table holds. Ids run from 0x1000 and fall into eight families by
  // i % 8.
  std::vector<ALG_INIT_STRUCT> descriptions(cAlgorithmLibrary::MAX_ALGORITHMS + 1);
  for (u32 i = 0; i < descriptions.size(); ++i) {
    descriptions[i].id = 0x1000 + i;
    descriptions[i].family = 0x1000 + i % 8;
    // AddAlgorithm is called with a null module; only the call beyond MAX_ALGORITHMS is refused,
    // with ERRVAL_OUT_OF_RANGE.
    EXPECT_EQ(library->AddAlgorithm(nullptr, &descriptions[i]),
              i < cAlgorithmLibrary::MAX_ALGORITHMS ? 0 : ERRVAL_OUT_OF_RANGE);
  }
  // The refused description is not findable afterwards.
  EXPECT_EQ(library->FindAlgorithm(0x1000 + cAlgorithmLibrary::MAX_ALGORITHMS), nullptr);
}

}  // namespace
