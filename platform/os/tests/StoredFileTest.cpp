/*
 * Tests the stored-file functions, which replace a file through a temporary named with ".new"
 * beside it. They also cover leftovers of killed writes, numbered damaged copies and writes
 * through symbolic links. Each test gets a fresh TempRoot, so a drive path such as
 * "F:\Bank\Bank.inf" maps to the host path "F/Bank/Bank.inf" below it. Kills are made by a write
 * hook that raises SIGKILL inside an EXPECT_EXIT child process, so only the child dies and the
 * parent checks what was left on disk.
 */
#include "platform/os/StoredFile.h"

#include "platform/os/Files.h"
#include "platform/os/Handles.h"
#include "platform/os/tests/TempRoot.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>

namespace {

class StoredFileTest : public ::testing::Test {
 protected:
  // Clearing the hook here keeps a test that fails before its own reset from leaving the kill hook
  // set for the tests after it.
  void TearDown() override { OsSetStoredFileWriteHook(nullptr); }
  TempRoot root;
};

TEST_F(StoredFileTest, ReplacesTheWholeFileAndLeavesNoTemporary) {
  root.Put("F/Bank/Bank.inf", "old content that is longer than the new");
  ASSERT_TRUE(OsWriteStoredFile("F:\\Bank\\Bank.inf", std::string("new")));
  EXPECT_EQ(root.Read("F/Bank/Bank.inf"), "new");
  EXPECT_FALSE(OsFileExists("F:\\Bank\\Bank.inf.new"));
  // A target that did not exist yet is created the same way.
  ASSERT_TRUE(OsWriteStoredFile("F:\\Bank\\Fresh.pre", std::string("made")));
  EXPECT_EQ(root.Read("F/Bank/Fresh.pre"), "made");
}

TEST_F(StoredFileTest, AProcessKilledMidWriteLeavesTheOldFileAndTheNextWriteSucceeds) {
  root.Put("F/Bank/Bank.inf", "old");
  // The hook is set in the parent, and the EXPECT_EXIT child inherits it; per the expected "new
  // c", five bytes have reached the temporary when it fires.
  OsSetStoredFileWriteHook([](const std::string&) { raise(SIGKILL); });
  EXPECT_EXIT(OsWriteStoredFile("F:\\Bank\\Bank.inf", std::string("new content")), ::testing::KilledBySignal(SIGKILL),
              "");
  // The parent's hook still kills, so it must be cleared before the parent writes again.
  OsSetStoredFileWriteHook(nullptr);
  EXPECT_EQ(root.Read("F/Bank/Bank.inf"), "old");
  EXPECT_EQ(root.Read("F/Bank/Bank.inf.new"), "new c");  // the half the child wrote
  // The leftover temporary must not block the next write.
  ASSERT_TRUE(OsWriteStoredFile("F:\\Bank\\Bank.inf", std::string("new content")));
  EXPECT_EQ(root.Read("F/Bank/Bank.inf"), "new content");
  EXPECT_FALSE(OsFileExists("F:\\Bank\\Bank.inf.new"));  // the next write took the leftover's place
}

TEST_F(StoredFileTest, ALeftoverOfAKilledWriteIsRemovedByTheFilesOwner) {
  root.Put("F/Bank/Bank.inf", "whole");
  root.Put("F/Bank/Bank.inf.new", "half");
  // A read-only leftover is removed as well.
  ASSERT_TRUE(OsSetFileReadOnly("F:\\Bank\\Bank.inf.new", true));
  root.Put("F/Bank/001.pre.new", "half");
  OsRemoveStoredFileTemporary("F:\\Bank\\Bank.inf");
  OsRemoveStoredFileTemporary("F:\\Bank\\000.pre");  // none there: nothing happens
  EXPECT_FALSE(OsFileExists("F:\\Bank\\Bank.inf.new"));
  EXPECT_EQ(root.Read("F/Bank/Bank.inf"), "whole");
  EXPECT_EQ(root.Read("F/Bank/001.pre.new"), "half");  // only the named file's
}

TEST_F(StoredFileTest, AReadOnlyOrMissingTargetFolderIsRefusedAndChangesNothing) {
  root.Put("F/a.pre", "old");
  // The read-only mark is on the file itself, and the write must be refused with EACCES before any
  // temporary is made.
  ASSERT_TRUE(OsSetFileReadOnly("F:\\a.pre", true));
  EXPECT_FALSE(OsWriteStoredFile("F:\\a.pre", std::string("new")));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EACCES));
  EXPECT_EQ(root.Read("F/a.pre"), "old");
  EXPECT_FALSE(OsFileExists("F:\\a.pre.new"));
  // A missing folder is reported as ENOENT.
  EXPECT_FALSE(OsWriteStoredFile("F:\\NoFolder\\b.pre", std::string("new")));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOENT));
}

TEST_F(StoredFileTest, EveryDamagedCopyIsKeptUnderItsOwnName) {
  std::string copy;
  // The file is put back each round because keeping a damaged copy moves it away, as the check
  // after the loop shows. Names go ".damaged", then ".damaged.2", ".damaged.3", and copy holds the
  // last one.
  for (const char* content : {"first", "second", "third"}) {
    root.Put("C/System.cfg", content);
    ASSERT_TRUE(OsKeepDamagedCopy("C:\\System.cfg", &copy));
  }
  EXPECT_EQ(copy, "C:\\System.cfg.damaged.3");
  EXPECT_EQ(root.Read("C/System.cfg.damaged"), "first");
  EXPECT_EQ(root.Read("C/System.cfg.damaged.2"), "second");
  EXPECT_EQ(root.Read("C/System.cfg.damaged.3"), "third");
  EXPECT_FALSE(OsFileExists("C:\\System.cfg"));
  // With no file left to keep, the call fails with ENOENT.
  EXPECT_FALSE(OsKeepDamagedCopy("C:\\System.cfg", &copy));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOENT));
}

TEST_F(StoredFileTest, AStreamedFileKilledMidWriteOrAbandonedLeavesTheOldFile) {
  root.Put("F/S/Registers.arx", "old archive");
  // Writing in two pieces, five bytes and then the rest (for "killed archive", 5 and 9), checks
  // that streamed writes append.
  const auto stream = [](const char* text) {
    void* file = OsBeginStoredFile("F:\\S\\Registers.arx");
    EXPECT_NE(file, nullptr);
    EXPECT_TRUE(OsWriteFile(file, text, 5, nullptr));
    EXPECT_TRUE(OsWriteFile(file, text + 5, static_cast<u32>(std::strlen(text)) - 5, nullptr));
    return file;
  };
  // Abandoning discards the temporary, and the target is untouched.
  OsAbandonStoredFile(stream("abandoned"), "F:\\S\\Registers.arx");
  EXPECT_EQ(root.Read("F/S/Registers.arx"), "old archive");
  EXPECT_FALSE(OsFileExists("F:\\S\\Registers.arx.new"));
  OsSetStoredFileWriteHook([](const std::string&) { raise(SIGKILL); });
  // The hook fires during the commit here, so the target must still hold the old archive.
  EXPECT_EXIT(OsCommitStoredFile(stream("killed archive"), "F:\\S\\Registers.arx"),
              ::testing::KilledBySignal(SIGKILL), "");
  OsSetStoredFileWriteHook(nullptr);
  EXPECT_EQ(root.Read("F/S/Registers.arx"), "old archive");
  ASSERT_TRUE(OsCommitStoredFile(stream("new archive"), "F:\\S\\Registers.arx"));
  EXPECT_EQ(root.Read("F/S/Registers.arx"), "new archive");
  EXPECT_FALSE(OsFileExists("F:\\S\\Registers.arx.new"));
}

TEST_F(StoredFileTest, ACopyReplacesTheTargetWholeOrNotAtAll) {
  root.Put("F/Prog.mvx", "machine file");
  root.Put("F/S/Prog.mvx", "old copy");
  ASSERT_TRUE(OsCopyStoredFile("F:\\Prog.mvx", "F:\\S\\Prog.mvx"));
  EXPECT_EQ(root.Read("F/S/Prog.mvx"), "machine file");
  root.Put("F/Empty.mvx", "");
  // An empty source still yields a target file.
  ASSERT_TRUE(OsCopyStoredFile("F:\\Empty.mvx", "F:\\S\\Empty.mvx"));
  EXPECT_TRUE(OsFileExists("F:\\S\\Empty.mvx"));
  // A missing source fails with ENOENT and leaves the earlier copy in place.
  EXPECT_FALSE(OsCopyStoredFile("F:\\Missing.mvx", "F:\\S\\Prog.mvx"));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOENT));
  EXPECT_EQ(root.Read("F/S/Prog.mvx"), "machine file");
}

TEST_F(StoredFileTest, TemporariesAreKnownByTheirEnding) {
  // The ".new" ending matches in any case, but ".new" alone and endings such as ".newer" do not.
  for (const char* name : {"Config.arx.new", "F:\\S\\Bank.inf.NEW", "x.New"}) EXPECT_TRUE(OsIsStoredFileTemporary(name)) << name;
  for (const char* name : {".new", "New.pre", "Config.arx", "System.newer", ""}) EXPECT_FALSE(OsIsStoredFileTemporary(name)) << name;
}

TEST_F(StoredFileTest, ADamagedFolderIsKeptWholeUnderItsOwnName) {
  for (const char* content : {"first", "second"}) {
    root.Put("F/B/000.sess/Config.arx", content);
    // A folder is moved whole with its contents, and nullptr is accepted when the kept name is not
    // wanted.
    ASSERT_TRUE(OsKeepDamagedCopy("F:\\B\\000.sess", nullptr));
  }
  EXPECT_EQ(root.Read("F/B/000.sess.damaged/Config.arx"), "first");
  EXPECT_EQ(root.Read("F/B/000.sess.damaged.2/Config.arx"), "second");
  EXPECT_FALSE(OsFolderExists("F:\\B\\000.sess"));
}

// A stored file that is a symbolic link (relative, absolute, or a link to a link) stays a
// link: each way of writing replaces the file it points at, whose temporary sits beside it.
TEST_F(StoredFileTest, AWriteThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
  const std::string site = root.Path() + "/C/site";
  root.Put("C/site/real.ini", "old");
  struct LINK_CASE {
    const char* name;
    std::string target;
  };
  // "chained.ini" points at "relative.ini" in F, which in turn resolves to C/site/real.ini.
  const LINK_CASE links[] = {{"relative.ini", "../C/site/real.ini"},
                             {"absolute.ini", site + "/real.ini"},
                             {"chained.ini", "relative.ini"}};
  for (const LINK_CASE& link : links) std::filesystem::create_symlink(link.target, root.Path() + "/F/" + link.name);
  using WRITE = bool (*)(const std::string& path, const std::string& content);
  const std::pair<const char*, WRITE> writes[] = {
      {"whole", [](const std::string& path, const std::string& content) { return OsWriteStoredFile(path, content); }},
      {"streamed",
       [](const std::string& path, const std::string& content) {
         void* file = OsBeginStoredFile(path);
         return file != nullptr && OsWriteFile(file, content.data(), static_cast<u32>(content.size()), nullptr) &&
                OsCommitStoredFile(file, path);
       }},
      {"copied", [](const std::string& path, const std::string& content) {
         // The copy path first writes F:\source, then copies it onto the link.
         return OsWriteStoredFile("F:\\source", content) && OsCopyStoredFile("F:\\source", path);
       }}};
  for (const LINK_CASE& link : links) {
    for (const auto& [how, write] : writes) {
      SCOPED_TRACE(std::string(link.name) + " " + how);
      const std::string content = std::string(link.name) + " " + how;
      ASSERT_TRUE(write(std::string("F:\\") + link.name, content));
      EXPECT_TRUE(std::filesystem::is_symlink(root.Path() + "/F/" + link.name));
      // The link's own target text must be unchanged, not replaced by a plain file.
      EXPECT_EQ(std::filesystem::read_symlink(root.Path() + "/F/" + link.name).string(), link.target);
      EXPECT_EQ(root.Read("C/site/real.ini"), content);
      // The temporary sits beside the final target, so it must be gone from C/site too.
      EXPECT_FALSE(std::filesystem::exists(site + "/real.ini.new"));
    }
  }
  // A damaged copy of a linked file holds the file's bytes, beside it.
  root.Put("C/site/real.ini", "damaged");
  std::string copy;
  // The reported name is the host path beside the real file, not beside the link.
  ASSERT_TRUE(OsKeepDamagedCopyInPlace("F:\\relative.ini", &copy));
  EXPECT_EQ(copy, site + "/real.ini.damaged");
  ASSERT_TRUE(OsWriteStoredFile("F:\\relative.ini", std::string("mended")));
  EXPECT_EQ(root.Read("C/site/real.ini.damaged"), "damaged");
  EXPECT_EQ(root.Read("C/site/real.ini"), "mended");
}

}  // namespace
