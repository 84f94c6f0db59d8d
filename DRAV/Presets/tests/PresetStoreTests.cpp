// Storing and reading programs, temporary programs, and the library lock on every path.
#include "DRAV/Presets/tests/PresetTestSupport.h"
#include "platform/enums/Errval.h"
#include "platform/os/Files.h"
#include "platform/os/Handles.h"

#include <functional>
#include <thread>

TEST_F(PresetLibraryTest, AStoredProgramHasThePreambleLayoutAndReadsBack) {
  ASSERT_EQ(Start(), 0);
  auto image = Image(0x5A, 100);
  // The 20-character name is stored cut to its first 16 characters, as the expected name below
  // shows.
  ASSERT_EQ(mLibrary->WriteProgram(2049, 7, 1, 0x100, 0x105, 3, "A name of twenty chr",
                                   "Comment", image.get(), 0, 0, 0),
            0);
  const std::vector<u8> bytes = ReadBytes(UserBank(1) + "/007.pre");
  // 288 bytes is a 188-byte preamble plus the 100-byte object.
  ASSERT_EQ(bytes.size(), 288u);
  ProgramPlan plan;
  plan.name = "A name of twenty";
  plan.comment = "Comment";
  plan.object = std::vector<u8>(100, 0x5A);
  EXPECT_EQ(bytes, ProgramFile(plan));

  cCorvathFileStruct read;
  ASSERT_EQ(mLibrary->ReadProgram(2049, 7, 1, &read, 0), 0);
  // A read leaves the file positioned at the object, after the preamble, with the version values
  // taken from the preamble.
  EXPECT_EQ(read.GetPosition(), PRESET_OBJECT_OFFSET);
  EXPECT_EQ(read.GetFileVersion(), 18u);
  EXPECT_EQ(read.GetFamilyVersion(), 3u);
  // Reading an empty slot and reading slot 10 both give not found, while a store into slot 10 is
  // out of range and one into bank 2200 is not found.
  EXPECT_EQ(mLibrary->ReadProgram(2049, 6, 1, &read, 0), ERRVAL_NOT_FOUND);
  EXPECT_EQ(mLibrary->ReadProgram(2049, 10, 1, &read, 0), ERRVAL_NOT_FOUND);
  PresetInfoStructure info{};
  EXPECT_TRUE(mLibrary->GetPresetInfo(2049, 7, 0, 1, &info));
  EXPECT_STREQ(info.info.name, "A name of twenty");
  EXPECT_FALSE(mLibrary->GetPresetInfo(2049, 6, 0, 1, &info));
  EXPECT_EQ(Store(2049, 10, "x", 1), ERRVAL_OUT_OF_RANGE);
  EXPECT_EQ(Store(2200, 0, "x", 1), ERRVAL_NOT_FOUND);
}

TEST_F(PresetLibraryTest, AFailedStoreKeepsThePreviousProgram) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Store(2049, 3, "Old", 1), 0);
  const std::vector<u8> old = ReadBytes(UserBank(1) + "/003.pre");
  {
    // The disk fills up while the new program is written.
    cFileSizeLimit full(1024);
    EXPECT_NE(Store(2049, 3, "New", 2, 1, 0, 4000), 0);
  }
  // The old program is still in place, byte for byte, and no parked copy is left behind.
  EXPECT_EQ(ReadBytes(UserBank(1) + "/003.pre"), old);
  EXPECT_FALSE(Exists(UserBank(1) + "/Doomed.pre"));
  PresetInfoStructure info{};
  EXPECT_TRUE(mLibrary->GetPresetInfo(2049, 3, 0, 1, &info));
  EXPECT_STREQ(info.info.name, "Old");
  cCorvathFileStruct read;
  EXPECT_EQ(mLibrary->ReadProgram(2049, 3, 1, &read, 0), 0);
}

TEST_F(PresetLibraryTest, StoringTwiceOverAReadOnlyProgramWorks) {
  ASSERT_EQ(Start(), 0);
  const char* path = "F:\\Orvex\\DriveD\\UserPresets\\001.bnk\\003.pre";
  ASSERT_EQ(Store(2049, 3, "First", 1), 0);
  // Each store must replace a read-only program file and remove the parked copy.
  ASSERT_TRUE(OsSetFileReadOnly(path, true));
  ASSERT_EQ(Store(2049, 3, "Second", 2), 0);
  ASSERT_TRUE(OsSetFileReadOnly(path, true));
  ASSERT_EQ(Store(2049, 3, "Third", 3), 0);
  EXPECT_FALSE(Exists(UserBank(1) + "/Doomed.pre"));
  PresetInfoStructure info{};
  EXPECT_TRUE(mLibrary->GetPresetInfo(2049, 3, 0, 1, &info));
  EXPECT_STREQ(info.info.name, "Third");
}

TEST_F(PresetLibraryTest, StoringOverAReferencedSessionRegisterNeedsConfirmation) {
  ASSERT_EQ(Start(), 0);
  // Register 2 is the session set; a store into an empty slot asks the owner nothing but still
  // counts one change.
  ASSERT_EQ(Store(2050, 4, "Before", 1, 2), 0);  // an empty slot needs no check
  EXPECT_TRUE(mOwner.Calls().empty());
  EXPECT_EQ(mOwner.dirtyCount, 1);
  // The owner now answers that the register is referenced, so an unconfirmed store is refused and
  // keeps the old program.
  mOwner.reference = ERRVAL_AUTOMATION_REFERENCED;
  EXPECT_EQ(Store(2050, 4, "Refused", 2, 2), ERRVAL_AUTOMATION_REFERENCED);
  PresetInfoStructure info{};
  EXPECT_TRUE(mLibrary->GetPresetInfo(2050, 4, 0, 2, &info));
  EXPECT_STREQ(info.info.name, "Before");
  EXPECT_EQ(Store(2050, 4, "Confirmed", 3, 2, 1), 0);
  EXPECT_TRUE(mLibrary->GetPresetInfo(2050, 4, 0, 2, &info));
  EXPECT_STREQ(info.info.name, "Confirmed");
  // Only the refused store checked; the confirmed one skipped the check and told the owner to
  // rewrite the reference.
  EXPECT_EQ(mOwner.Calls(), (std::vector<std::string>{"check 2050 4", "rewrite 2050 4 1 2"}));
  EXPECT_EQ(mOwner.dirtyCount, 2);
  // The same register of the user set is never checked.
  EXPECT_EQ(Store(2050, 4, "User", 4, 1), 0);
  EXPECT_EQ(mOwner.Calls().size(), 2u);
}

TEST_F(PresetLibraryTest, TemporaryProgramsRoundTrip) {
  ASSERT_EQ(Start(), 0);
  cCorvathFileStruct read;
  EXPECT_EQ(mLibrary->ReadTempProgram("CMP", 1, 2, &read), ERRVAL_NOT_FOUND);
  auto image = Image(0x33, 20);
  // Prefix, first and second number make the file name, here CMP12.pre.
  ASSERT_EQ(mLibrary->WriteTempProgram("CMP", 1, 2, image.get()), 0);
  const std::vector<u8> bytes = ReadBytes(UserPresets() + "/CMP12.pre");
  ASSERT_EQ(bytes.size(), 208u);
  // 208 bytes is the 188-byte preamble plus the 20-byte object; bytes 8 to 187 of the preamble are
  // zero.
  EXPECT_EQ(std::vector<u8>(bytes.begin() + 8, bytes.begin() + 188), std::vector<u8>(180, 0));
  ASSERT_EQ(mLibrary->ReadTempProgram("CMP", 1, 2, &read), 0);
  EXPECT_EQ(read.GetPosition(), PRESET_OBJECT_OFFSET);
  mLibrary->DeleteTempProgram("CMP", 1, 2);
  EXPECT_FALSE(Exists(UserPresets() + "/CMP12.pre"));
  // Reading the missing temporary program at the start wrote no open message to the log.
  EXPECT_EQ(ReadLog().find("Opening temp preset file"), std::string::npos);
}

TEST_F(PresetLibraryTest, EveryRefusedBankCommandGivesTheLockBack) {
  ASSERT_EQ(Start(), 0);
  ASSERT_EQ(Store(2050, 1, "Session", 1, 2), 0);
  ASSERT_EQ(Store(2051, 1, "Busy", 1, 1), 0);
  BankDataStructure data;
  PresetInfoStructure info;
  cPresetLibrary* library = mLibrary.get();
  struct Refusal {
    const char* what;
    std::function<ERRVAL()> command;
    ERRVAL expected;
  };
  const Refusal refusals[] = {
      {"bank data, no bank", [&] { return library->GetBankData(30, &data, 0, 0); }, ERRVAL_NOT_FOUND},
      {"name, no bank", [&] { return library->NameBank(30, "x", 0); }, ERRVAL_NOT_FOUND},
      {"comment, factory", [&] { return library->CommentBank(3, "x", 0); }, ERRVAL_NOT_FOUND},
      {"copy, no source", [&] { return library->CopyBank(30, 2050, 0, 0, 0); }, ERRVAL_NOT_FOUND},
      {"copy, itself", [&] { return library->CopyBank(2050, 2050, 0, 1, 1); }, ERRVAL_UNDEFINED},
      {"copy, referenced", [&] { return library->CopyBank(2051, 2050, 0, 1, 2); }, ERRVAL_AUTOMATION_REFERENCED},
      {"delete, no bank", [&] { return library->DeleteProgram(30, 0, 0, 0); }, ERRVAL_OUT_OF_RANGE},
      {"delete, program 10", [&] { return library->DeleteProgram(2050, 10, 0, 0); }, ERRVAL_OUT_OF_RANGE},
      {"delete, referenced", [&] { return library->DeleteProgram(2050, 1, 2, 0); }, ERRVAL_AUTOMATION_REFERENCED},
      {"delete, file busy", [&] { return library->DeleteProgram(2051, 1, 1, 0); }, ERRVAL_FILESYSTEM},
      {"clear, no bank", [&] { return library->ClearBank(30, 0); }, ERRVAL_OUT_OF_RANGE},
      {"clear, referenced", [&] { return library->ClearBank(2050, 2); }, ERRVAL_AUTOMATION_REFERENCED},
      {"clear, file busy", [&] { return library->ClearBank(2051, 1); }, ERRVAL_FILESYSTEM},
      {"preset info, program 12",
       [&] { return library->GetPresetInfo(2050, 12, 0, 2, &info) ? 0 : ERRVAL_OUT_OF_RANGE; },
       ERRVAL_OUT_OF_RANGE},
  };
  // Every check on the session register now answers referenced.
  mOwner.reference = ERRVAL_AUTOMATION_REFERENCED;
  // An open file cannot be removed.
  void* busy = OsOpenFile("F:\\Orvex\\DriveD\\UserPresets\\003.bnk\\001.pre", OsFileAccess::Read,
                          OsFileShare::Read, OsFileDisposition::OpenExisting);
  ASSERT_NE(busy, nullptr);
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    EXPECT_EQ(refusal.command(), refusal.expected);
    bool grabbed = false;
    // Grabbing from another thread shows whether the refused command left the library lock held.
    std::thread other([&] {
      grabbed = library->TryGrab();
      if (grabbed) library->Release();
    });
    other.join();
    EXPECT_TRUE(grabbed);
  }
  OsCloseHandle(busy);
}
