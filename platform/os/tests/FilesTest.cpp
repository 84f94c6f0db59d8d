#include "platform/os/Files.h"

#include "platform/os/ErrorText.h"
#include "platform/os/tests/TempRoot.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace {

class FilesTest : public ::testing::Test {
 protected:
  void Write(const std::string& path, const std::string& text) {
    void* file = OsOpenFile(path, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
    ASSERT_NE(file, nullptr) << path;
    ASSERT_TRUE(OsWriteFile(file, text.data(), static_cast<u32>(text.size()), nullptr));
    OsCloseHandle(file);
  }
  std::string Read(const std::string& path) {
    void* file = OsOpenFile(path, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
    if (file == nullptr) return "<missing>";
    char buffer[256];
    u32 done = 0;
    OsReadFile(file, buffer, sizeof buffer, &done);
    OsCloseHandle(file);
    return std::string(buffer, done);
  }
  TempRoot root;
};

TEST_F(FilesTest, ReadOnlyAttributeIsEnforcedForEveryUser) {
  Write("F:\\a.txt", "abc");
  ASSERT_TRUE(OsSetFileReadOnly("F:\\a.txt", true));
  EXPECT_TRUE(OsIsFileReadOnly("F:\\A.TXT"));
  for (auto disposition : {OsFileDisposition::OpenExisting, OsFileDisposition::OpenAlways, OsFileDisposition::CreateAlways}) {
    EXPECT_EQ(OsOpenFile("F:\\a.txt", OsFileAccess::ReadWrite, OsFileShare::None, disposition), nullptr);
    EXPECT_EQ(OsGetLastError(), static_cast<u32>(EACCES));
  }
  EXPECT_FALSE(OsDeleteFile("F:\\a.txt"));
  EXPECT_EQ(Read("F:\\a.txt"), "abc");
  ASSERT_TRUE(OsSetFileAttributesNormal("F:\\a.txt"));
  EXPECT_TRUE(OsDeleteFile("F:\\a.txt"));
  EXPECT_FALSE(OsFileExists("F:\\a.txt"));
}

// The forced delete (del /F, rmdir /S) takes a read-only file, never an open one.
TEST_F(FilesTest, ForcedDeleteTakesAReadOnlyFileButNotAnOpenOne) {
  Write("F:\\ro.txt", "r");
  ASSERT_TRUE(OsSetFileReadOnly("F:\\ro.txt", true));
  void* open = OsOpenFile("F:\\ro.txt", OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  EXPECT_FALSE(OsForceDeleteFile("F:\\ro.txt"));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EBUSY));
  OsCloseHandle(open);
  EXPECT_TRUE(OsForceDeleteFile("F:\\RO.TXT"));
  EXPECT_FALSE(OsFileExists("F:\\ro.txt"));
  EXPECT_FALSE(OsForceDeleteFile("F:\\ro.txt"));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOENT));
}

// A copy keeps its source's permission to run (for whoever may read the copy) and its
// read-only attribute, and no one but its owner may write it, whatever the login's umask (a
// narrower one narrows it further), also when it replaces a file others could write. A
// folder made is its owner's alone in the same way. Making a file read-only and writable
// again keeps its permission to run. Whether the copy's owner may run it is known from the
// source before the copy (OsCopyCanBeRun): a program only group and others may run is copied
// as one its owner may not.
TEST_F(FilesTest, CopiesAndFoldersOnlyTheOwnerMayChangeUnderAnyUmask) {
  const auto mode = [this](const std::string& path) {
    struct stat info {};
    stat((root.Path() + "/F/" + path).c_str(), &info);
    return static_cast<unsigned>(info.st_mode & 07777);
  };
  const struct {
    unsigned source;
    mode_t umask;
    unsigned copy;
    unsigned existing;  // the mode of the file the copy replaces; 0: none there
  } cases[] = {
      {0755, 022, 0755, 0}, {0644, 022, 0644, 0}, {0744, 022, 0744, 0}, {0711, 022, 0755, 0},
      {0555, 022, 0555, 0}, {0444, 022, 0444, 0}, {0755, 077, 0700, 0}, {0755, 002, 0755, 0},
      {0775, 002, 0755, 0}, {0664, 002, 0644, 0}, {0777, 000, 0755, 0}, {0666, 000, 0644, 0},
      {0555, 000, 0555, 0}, {0644, 022, 0644, 0666}, {0755, 000, 0755, 0777}, {0654, 022, 0654, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.source << " umask " << c.umask << " over " << c.existing);
    Write("F:\\source", "program");
    chmod((root.Path() + "/F/source").c_str(), c.source);
    if (c.existing != 0) {
      Write("F:\\copy", "old");
      chmod((root.Path() + "/F/copy").c_str(), c.existing);
    }
    const mode_t previous = umask(c.umask);
    EXPECT_TRUE(OsCopyFile("F:\\source", "F:\\copy", c.existing != 0));
    umask(previous);
    EXPECT_EQ(mode("copy"), c.copy) << std::oct << mode("copy");
    EXPECT_EQ(Read("F:\\copy"), "program");
    // What the installer asks of a program before it copies it: that the copy's owner may run it.
    bool canBeRun = false;
    EXPECT_TRUE(OsCopyCanBeRun("F:\\source", &canBeRun));
    EXPECT_EQ(canBeRun, (mode("copy") & S_IXUSR) != 0);
    ASSERT_TRUE(OsSetFileAttributesNormal("F:\\copy") && OsDeleteFile("F:\\copy"));
    ASSERT_TRUE(OsSetFileAttributesNormal("F:\\source") && OsDeleteFile("F:\\source"));
  }
  for (const mode_t mask : {022, 002, 000, 077}) {
    const std::string name = "made" + std::to_string(mask);
    const mode_t previous = umask(mask);
    EXPECT_TRUE(OsCreateFolder("F:\\" + name));
    umask(previous);
    EXPECT_EQ(mode(name), 0755u & ~mask) << name << std::oct << " " << mode(name);
  }
  Write("F:\\run", "program");
  chmod((root.Path() + "/F/run").c_str(), 0755);
  ASSERT_TRUE(OsSetFileReadOnly("F:\\run", true));
  EXPECT_EQ(mode("run"), 0555u);
  ASSERT_TRUE(OsSetFileReadOnly("F:\\run", false));
  EXPECT_EQ(mode("run"), 0755u);
}

TEST_F(FilesTest, SharingRulesAllowOnlyWhatTheFirstOpenerShares) {
  Write("F:\\s.bin", "x");
  void* writer = OsOpenFile("F:\\s.bin", OsFileAccess::ReadWrite, OsFileShare::Read, OsFileDisposition::OpenExisting);
  ASSERT_NE(writer, nullptr);
  EXPECT_EQ(OsOpenFile("F:\\s.bin", OsFileAccess::Write, OsFileShare::ReadWrite, OsFileDisposition::OpenExisting), nullptr);
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EBUSY));
  // A reader that lets others write may join; one that does not may not.
  EXPECT_EQ(OsOpenFile("F:\\s.bin", OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting), nullptr);
  void* reader = OsOpenFile("F:\\s.bin", OsFileAccess::Read, OsFileShare::ReadWrite, OsFileDisposition::OpenExisting);
  EXPECT_NE(reader, nullptr);
  EXPECT_FALSE(OsDeleteFile("F:\\s.bin"));  // open
  EXPECT_EQ(OsWait(writer, 0), OsWaitResult::Failed);  // files cannot be waited on
  OsCloseHandle(reader);
  OsCloseHandle(writer);
  void* again = OsOpenFile("F:\\s.bin", OsFileAccess::Write, OsFileShare::None, OsFileDisposition::OpenExisting);
  EXPECT_NE(again, nullptr);
  OsCloseHandle(again);
}

TEST_F(FilesTest, PositionSizeAndShortRead) {
  Write("F:\\p.bin", "0123456789");
  void* file = OsOpenFile("F:\\p.bin", OsFileAccess::ReadWrite, OsFileShare::None, OsFileDisposition::OpenAlways);
  ASSERT_NE(file, nullptr);
  u32 size = 0, position = 0, done = 0;
  ASSERT_TRUE(OsGetFileSize(file, &size));
  EXPECT_EQ(size, 10u);
  ASSERT_TRUE(OsSetFilePointer(file, 7));
  char buffer[8] = {};
  ASSERT_TRUE(OsReadFile(file, buffer, 8, &done));
  EXPECT_EQ(done, 3u);
  EXPECT_STREQ(buffer, "789");
  ASSERT_TRUE(OsGetFilePointer(file, &position));
  EXPECT_EQ(position, 10u);
  EXPECT_TRUE(OsFlushFile(file));
  OsCloseHandle(file);
}

TEST_F(FilesTest, RenameAndCopyNeverReplaceUnlessAsked) {
  Write("F:\\one", "1");
  Write("F:\\two", "2");
  EXPECT_FALSE(OsRenameFile("F:\\one", "F:\\two"));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EEXIST));
  EXPECT_FALSE(OsCopyFile("F:\\one", "F:\\two", false));
  EXPECT_EQ(Read("F:\\two"), "2");
  EXPECT_TRUE(OsCopyFile("F:\\one", "F:\\two", true));
  EXPECT_EQ(Read("F:\\two"), "1");
  EXPECT_TRUE(OsRenameFile("F:\\one", "F:\\three"));
  EXPECT_FALSE(OsFileExists("F:\\one"));
  EXPECT_EQ(Read("F:\\three"), "1");
}

TEST_F(FilesTest, ReplaceMovesOverAWritableTargetOnly) {
  Write("F:\\new", "N");
  Write("F:\\old", "O");
  ASSERT_TRUE(OsSetFileReadOnly("F:\\old", true));
  EXPECT_FALSE(OsReplaceFile("F:\\new", "F:\\old"));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EACCES));
  EXPECT_EQ(Read("F:\\old"), "O");
  ASSERT_TRUE(OsSetFileReadOnly("F:\\old", false));
  void* open = OsOpenFile("F:\\old", OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting);
  EXPECT_FALSE(OsReplaceFile("F:\\new", "F:\\old"));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(EBUSY));
  OsCloseHandle(open);
  EXPECT_TRUE(OsReplaceFile("F:\\new", "F:\\old"));
  EXPECT_EQ(Read("F:\\old"), "N");
  EXPECT_FALSE(OsFileExists("F:\\new"));
  // A missing target is simply created; a missing source changes nothing.
  EXPECT_TRUE(OsReplaceFile("F:\\old", "F:\\fresh"));
  EXPECT_FALSE(OsReplaceFile("F:\\old", "F:\\fresh"));
  EXPECT_EQ(Read("F:\\fresh"), "N");
}

TEST_F(FilesTest, FoldersListSortedWithPatterns) {
  ASSERT_TRUE(OsCreateFolder("F:\\Bank"));
  ASSERT_TRUE(OsCreateFolder("F:\\bank"));  // exists already, in another case
  Write("F:\\Bank\\b.pre", "");
  Write("F:\\Bank\\A.pre", "");
  Write("F:\\Bank\\c.txt", "");
  std::vector<std::string> names;
  ASSERT_TRUE(OsListFolder("F:\\Bank", "*.PRE", false, &names));
  EXPECT_EQ(names, (std::vector<std::string>{"A.pre", "b.pre"}));
  ASSERT_TRUE(OsListFolder("F:\\", "*.*", true, &names));
  EXPECT_EQ(names, (std::vector<std::string>{"Bank"}));
  EXPECT_TRUE(OsFlushFolder("F:"));
  EXPECT_FALSE(OsRemoveFolder("F:\\Bank"));  // not empty
}

TEST_F(FilesTest, FloppyCanBeAbsentEmptyOrWriteProtected) {
  Write("A:\\Back.arx", "backup");
  struct Case {
    OsMediaState state;
    bool canRead;
    bool canWrite;
    int error;
  } cases[] = {
      {OsMediaState::Ready, true, true, 0},
      {OsMediaState::WriteProtected, true, false, EROFS},
      {OsMediaState::Empty, false, false, ENOMEDIUM},
      {OsMediaState::Absent, false, false, ENODEV},
  };
  for (const Case& c : cases) {
    OsSetMediaState('a', c.state);
    EXPECT_EQ(Read("A:\\Back.arx") == "backup", c.canRead);
    void* file = OsOpenFile("A:\\New.arx", OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
    EXPECT_EQ(file != nullptr, c.canWrite);
    if (file != nullptr) {
      OsCloseHandle(file);
      OsDeleteFile("A:\\New.arx");
    } else {
      EXPECT_EQ(OsGetLastError(), static_cast<u32>(c.error));
    }
    EXPECT_EQ(OsFormatDrive('A'), c.canWrite);
    if (c.canWrite) Write("A:\\Back.arx", "backup");
  }
  OsSetMediaState('A', OsMediaState::Ready);
  ASSERT_TRUE(OsFormatDrive('A'));
  EXPECT_FALSE(OsFileExists("A:\\Back.arx"));
}

// A disk taken out of the floppy drive under an open file: the file's next read, write and
// flush fail with the drive not ready, however the disk went; a disk write-protected
// meanwhile refuses only the writes. Files of other drives are not checked.
TEST_F(FilesTest, AFloppyFileFailsOnceItsDiskIsTakenOut) {
  const std::string drive = root.Path() + "/A";
  const struct {
    const char* how;
    std::function<void()> takeOut;
    u32 error;  // 0: reads and flushes still work
    u32 writeError;
  } ways[] = {
      {"the file removed", [&] { std::filesystem::remove(drive + "/Back.arx"); }, ENOMEDIUM, ENOMEDIUM},
      {"the drive's folder removed", [&] { std::filesystem::remove_all(drive); }, ENOMEDIUM, ENOMEDIUM},
      {"another disk's file in its place",
       [&] {
         std::filesystem::remove(drive + "/Back.arx");
         TempRoot::WriteBytes(drive + "/Back.arx", {1, 2, 3, 4});
       },
       ENOMEDIUM, ENOMEDIUM},
      {"the drive reported empty", [] { OsSetMediaState('A', OsMediaState::Empty); }, ENOMEDIUM, ENOMEDIUM},
      {"the drive reported absent", [] { OsSetMediaState('A', OsMediaState::Absent); }, ENODEV, ENODEV},
      {"the disk write-protected", [] { OsSetMediaState('A', OsMediaState::WriteProtected); }, 0, EROFS},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    std::filesystem::create_directories(drive);
    void* file = OsOpenFile("A:\\Back.arx", OsFileAccess::ReadWrite, OsFileShare::None, OsFileDisposition::CreateAlways);
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(OsWriteFile(file, "disk", 4, nullptr));
    ASSERT_TRUE(OsFlushFile(file));
    ASSERT_TRUE(OsSetFilePointer(file, 0));
    way.takeOut();
    char buffer[4];
    u32 done = 99;
    EXPECT_EQ(OsReadFile(file, buffer, sizeof buffer, &done), way.error == 0);
    if (way.error != 0) {
      EXPECT_EQ(OsGetLastError(), way.error);
      EXPECT_EQ(done, 0u);
    }
    EXPECT_EQ(OsFlushFile(file), way.error == 0);
    if (way.error != 0) {
      EXPECT_EQ(OsGetLastError(), way.error);
    }
    EXPECT_FALSE(OsWriteFile(file, "more", 4, &done));
    EXPECT_EQ(OsGetLastError(), way.writeError);
    EXPECT_EQ(done, 0u);
    EXPECT_TRUE(OsCloseHandle(file));
    OsSetMediaState('A', OsMediaState::Ready);
  }

  void* other = OsOpenFile("F:\\Work.dat", OsFileAccess::ReadWrite, OsFileShare::None, OsFileDisposition::CreateAlways);
  ASSERT_NE(other, nullptr);
  std::filesystem::remove(root.Path() + "/F/Work.dat");
  EXPECT_TRUE(OsWriteFile(other, "kept", 4, nullptr)) << "only the floppy's disk can be taken out";
  EXPECT_TRUE(OsFlushFile(other));
  OsCloseHandle(other);
}

// The disk in the drive as a handle fails its check once that disk is gone, however it went,
// also when another disk was put in since; a missing drive folder is no disk, which the
// format refuses without making one.
TEST_F(FilesTest, ADiskHandleKnowsItsDiskAndAFormatWithNoDiskMakesNone) {
  const std::string drive = root.Path() + "/A";
  const std::string away = root.Path() + "/disk-out";
  const struct {
    const char* how;
    std::function<void()> takeOut;
    u32 error;
  } ways[] = {
      {"the drive's folder moved away", [&] { std::filesystem::rename(drive, away); }, ENOMEDIUM},
      {"another disk put in",
       [&] {
         std::filesystem::rename(drive, away);
         std::filesystem::create_directories(drive);
       },
       ENOMEDIUM},
      {"the drive reported empty", [] { OsSetMediaState('A', OsMediaState::Empty); }, ENOMEDIUM},
      {"the drive reported absent", [] { OsSetMediaState('A', OsMediaState::Absent); }, ENODEV},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    std::filesystem::remove_all(away);
    std::filesystem::create_directories(drive);
    void* disk = OsOpenDisk('A');
    ASSERT_NE(disk, nullptr);
    EXPECT_TRUE(OsIsDiskStillIn(disk));
    way.takeOut();
    EXPECT_FALSE(OsIsDiskStillIn(disk));
    EXPECT_EQ(OsGetLastError(), way.error);
    EXPECT_TRUE(OsCloseHandle(disk));
    OsSetMediaState('A', OsMediaState::Ready);
  }

  std::filesystem::remove_all(drive);
  EXPECT_EQ(OsOpenDisk('A'), nullptr);
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOMEDIUM));
  EXPECT_FALSE(OsFormatDrive('A'));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOMEDIUM));
  EXPECT_FALSE(std::filesystem::exists(drive)) << "nothing makes a disk but putting one in";
}

// The floppy's folder is the disk in the drive: with it missing (as in a fresh root) every
// way onto A: says the disk is missing (ENOMEDIUM, as a disk handle does), never that a
// file is missing, also when the drive reports its disks write-protected; nothing makes the
// folder. Another drive whose folder is missing still has missing files.
TEST_F(FilesTest, ADriveWhoseFolderIsMissingHasNoDiskForEveryWayIn) {
  Write("F:\\Local.txt", "local");
  const std::string file = "A:\\Back.arx";
  std::vector<std::string> names;
  std::vector<OsFolderEntry> entries;
  OsFolderEntry entry;
  std::string content;
  u32 size = 0;
  const std::pair<const char*, std::function<bool()>> ways[] = {
      {"an open", [&] { return OsOpenFile(file, OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting) != nullptr; }},
      {"a file made", [&] { return OsOpenFile(file, OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways) != nullptr; }},
      {"a whole read", [&] { return OsReadWholeFile(file, 100, &content); }},
      {"a listing", [&] { return OsListFolder("A:\\", "*", true, &names); }},
      {"a listing of entries", [&] { return OsListFolderEntries("A:\\", "*", &entries); }},
      {"an entry looked at", [&] { return OsGetFolderEntry(file, &entry); }},
      {"the drive made as a folder", [] { return OsCreateFolder("A:"); }},
      {"a folder made", [] { return OsCreateFolder("A:\\000.bnk"); }},
      {"a folder asked for", [] { return OsFolderExists("A:\\000.bnk"); }},
      {"a file asked for", [&] { return OsFileExists(file); }},
      {"a size", [&] { return OsGetFileSizeByPath(file, &size); }},
      {"an attribute", [&] { return OsSetFileAttributesNormal(file); }},
      {"a delete", [&] { return OsDeleteFile(file); }},
      {"a folder removed", [] { return OsRemoveFolder("A:\\000.bnk"); }},
      {"a rename", [&] { return OsRenameFile(file, "A:\\Old.arx"); }},
      {"a copy onto it", [&] { return OsCopyFile("F:\\Local.txt", file, true); }},
      {"a flush", [] { return OsFlushFolder("A:"); }},
  };
  const std::string floppy = root.Path() + "/A";
  std::filesystem::remove_all(floppy);
  for (OsMediaState state : {OsMediaState::Ready, OsMediaState::WriteProtected}) {
    OsSetMediaState('A', state);
    for (const auto& [how, call] : ways) {
      SCOPED_TRACE(how);
      OsSetLastError(0);
      EXPECT_FALSE(call());
      EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOMEDIUM));
    }
  }
  OsSetMediaState('A', OsMediaState::Ready);
  EXPECT_FALSE(std::filesystem::exists(floppy)) << "only putting a disk in makes one";

  // The folder made again is a new empty disk.
  std::filesystem::create_directory(floppy);
  names = {"left"};
  EXPECT_TRUE(OsListFolder("A:\\", "*", true, &names));
  EXPECT_TRUE(names.empty());
  EXPECT_FALSE(OsFileExists("A:\\Back.arx"));
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOENT)) << "a disk without the file";

  std::filesystem::remove_all(root.Path() + "/D");
  EXPECT_EQ(OsOpenFile("D:\\Back.arx", OsFileAccess::Read, OsFileShare::Read, OsFileDisposition::OpenExisting), nullptr);
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOENT)) << "a fixed drive has no disk to miss";
}

TEST_F(FilesTest, AFullMediumTakesWhatFitsAndRefusesTheRest) {
  OsSetMediaCapacity('A', 100);
  Write("A:\\first.bin", std::string(60, 'a'));
  void* file = OsOpenFile("A:\\second.bin", OsFileAccess::Write, OsFileShare::None, OsFileDisposition::CreateAlways);
  ASSERT_NE(file, nullptr);
  const std::string text(60, 'b');
  u32 done = 0;
  EXPECT_FALSE(OsWriteFile(file, text.data(), 60, &done));
  EXPECT_EQ(done, 40u);
  EXPECT_EQ(OsGetLastError(), static_cast<u32>(ENOSPC));
  ASSERT_TRUE(OsSetFilePointer(file, 0));  // rewriting what is there takes no room
  EXPECT_TRUE(OsWriteFile(file, text.data(), 40, &done));
  OsCloseHandle(file);
  EXPECT_TRUE(OsCopyFile("A:\\second.bin", "D:\\copy.bin", false));  // other drives have no limit
  OsSetMediaCapacity('A', 0);
  Write("A:\\third.bin", std::string(200, 'c'));
}

// A FIFO would block an open until a writer came (forever, with no output), a device such as
// /dev/zero would feed a reader without end: both are refused at once with their reason, for
// every way of opening, and stay what they were.
TEST_F(FilesTest, NotAFileIsRefusedAtOnceWithItsReason) {
  const std::string fifo = root.Path() + "/F/fifo.ini";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0666), 0);
  std::filesystem::create_symlink("/dev/zero", root.Path() + "/F/zero.ini");
  const OsFileAccess accesses[] = {OsFileAccess::Read, OsFileAccess::Write, OsFileAccess::ReadWrite};
  const OsFileDisposition dispositions[] = {OsFileDisposition::OpenExisting, OsFileDisposition::OpenAlways,
                                            OsFileDisposition::CreateAlways};
  for (const char* path : {"F:\\fifo.ini", "F:\\zero.ini"}) {
    for (const OsFileAccess access : accesses) {
      for (const OsFileDisposition disposition : dispositions) {
        SCOPED_TRACE(std::string(path) + " " + std::to_string(static_cast<u32>(access)) + " " +
                     std::to_string(static_cast<u32>(disposition)));
        EXPECT_EQ(OsOpenFile(path, access, OsFileShare::ReadWrite, disposition), nullptr);
        EXPECT_EQ(OsGetLastError(), OS_ERROR_NOT_A_FILE);
      }
    }
    std::string content = "old";
    EXPECT_FALSE(OsReadWholeFile(path, 1024, &content)) << path;
    EXPECT_EQ(OsGetLastError(), OS_ERROR_NOT_A_FILE);
    EXPECT_EQ(content, "");
    EXPECT_FALSE(OsFileExists(path));
  }
  EXPECT_EQ(OsErrorText(OS_ERROR_NOT_A_FILE), "not a regular file");
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_symlink(root.Path() + "/F/zero.ini"));
}

// A whole-file read takes the file to its last byte up to its limit, and refuses a longer
// file (never a part of it), a missing one and a folder with their reasons.
TEST_F(FilesTest, AWholeFileIsReadUpToItsLimitAndALongerOneRefused) {
  std::string text;
  for (u32 i = 0; text.size() < 200000; ++i) text += "line " + std::to_string(i) + "\n";
  Write("F:\\long.txt", text);
  std::filesystem::create_directory(root.Path() + "/F/folder");
  struct CASE {
    const char* path;
    u32 limit;
    u32 error;
  };
  const u32 size = static_cast<u32>(text.size());
  const CASE cases[] = {{"F:\\long.txt", size, 0},
                        {"F:\\long.txt", size - 1, EFBIG},
                        {"F:\\missing.txt", size, ENOENT},
                        {"F:\\folder", size, EISDIR}};
  for (const CASE& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
    std::string content = "old";
    EXPECT_EQ(OsReadWholeFile(c.path, c.limit, &content), c.error == 0);
    if (c.error == 0) {
      EXPECT_EQ(content, text);
    } else {
      EXPECT_EQ(OsGetLastError(), c.error);
      EXPECT_EQ(content, "");
    }
  }
}

}  // namespace
