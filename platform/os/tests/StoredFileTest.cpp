#include "platform/os/StoredFile.h"

#include "platform/os/Handles.h"
#include "platform/os/tests/TempRoot.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>

namespace {

class StoredFileTest : public ::testing::Test {
 protected:
  void TearDown() override { OsSetStoredFileWriteHook(nullptr); }
  TempRoot root;
};

TEST_F(StoredFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
  root.Put("F/Bank/Bank.inf", "old content that is longer than the new");
  ASSERT_TRUE(OsWriteStoredFile("F:\\Bank\\Bank.inf", std::string("new")));
  EXPECT_EQ(root.Read("F/Bank/Bank.inf"), "new");
  EXPECT_FALSE(OsFileExists("F:\\Bank\\Bank.inf.new"));
  ASSERT_TRUE(OsWriteStoredFile("F:\\Bank\\Fresh.pre", std::string("made")));
  EXPECT_EQ(root.Read("F/Bank/Fresh.pre"), "made");
}

TEST_F(StoredFileTest, AProcessKilledMidWriteLeavesTheOldFileAndTheNextWriteSucceeds) {
  root.Put("F/Bank/Bank.inf", "old");
  OsSetStoredFileWriteHook([](const std::string&) { raise(SIGKILL); });
  EXPECT_EXIT(OsWriteStoredFile("F:\\Bank\\Bank.inf", std::string("new content")), ::testing::KilledBySignal(SIGKILL),
              "");
  OsSetStoredFileWriteHook(nullptr);
  EXPECT_EQ(root.Read("F/Bank/Bank.inf"), "old");
  EXPECT_EQ(root.Read("F/Bank/Bank.inf.new"), "new c");  // the half the child wrote
  ASSERT_TRUE(OsWriteStoredFile("F:\\Bank\\Bank.inf", std::string("new content")));
  EXPECT_EQ(root.Read("F/Bank/Bank.inf"), "new content");
}

TEST_F(StoredFileTest, AReadOnlyOrMissingTargetFolderIsRefusedAndChangesNothing) {
  root.Put("F/a.pre", "old");
  ASSERT_TRUE(OsSetFileReadOnly("F:\\a.pre", true));
  EXPECT_FALSE(OsWriteStoredFile("F:\\a.pre", std::string("new")));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EACCES));
  EXPECT_EQ(root.Read("F/a.pre"), "old");
  EXPECT_FALSE(OsFileExists("F:\\a.pre.new"));
  EXPECT_FALSE(OsWriteStoredFile("F:\\NoFolder\\b.pre", std::string("new")));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOENT));
}

TEST_F(StoredFileTest, EveryDamagedCopyIsKeptUnderItsOwnName) {
  std::string copy;
  for (const char* content : {"first", "second", "third"}) {
    root.Put("C/System.cfg", content);
    ASSERT_TRUE(OsKeepDamagedCopy("C:\\System.cfg", &copy));
  }
  EXPECT_EQ(copy, "C:\\System.cfg.damaged.3");
  EXPECT_EQ(root.Read("C/System.cfg.damaged"), "first");
  EXPECT_EQ(root.Read("C/System.cfg.damaged.2"), "second");
  EXPECT_EQ(root.Read("C/System.cfg.damaged.3"), "third");
  EXPECT_FALSE(OsFileExists("C:\\System.cfg"));
  EXPECT_FALSE(OsKeepDamagedCopy("C:\\System.cfg", &copy));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOENT));
}

}  // namespace
