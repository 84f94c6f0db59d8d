/*
 * Tests that OsFindFilePlace sees one file behind many paths: other letter case, "." and doubled
 * or trailing separators, symbolic links, folder links and hard links. A name not yet there is
 * placed where an open would create it, and places that cannot be reached fail with an errno. A
 * stored file reached through a link claims the names beside its target as its own.
 */
#include "platform/os/FilePlace.h"

#include "platform/os/Handles.h"
#include "platform/os/StoredFile.h"
#include "platform/os/tests/TempRoot.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <utility>

namespace {

class FilePlaceTest : public ::testing::Test {
 protected:
  std::string Host(const std::string& relative) const { return root.Path() + "/" + relative; }
  TempRoot root;
};

TEST_F(FilePlaceTest, SpellingsLinksAndSecondNamesOfOneFileAreOneFile) {
  root.Put("F/Data/File.txt", "x");
  root.Put("F/Data/Other.txt", "y");
  std::filesystem::create_symlink("File.txt", Host("F/Data/link"));
  // "again" points at its own folder, so "again\again" walks the link twice and still lands in
  // Data.
  std::filesystem::create_directory_symlink("../Data", Host("F/Data/again"));
  // A hard link is a second name for the same file, so sameness cannot rest on names alone.
  std::filesystem::create_hard_link(Host("F/Data/File.txt"), Host("F/Data/second"));
  OS_FILE_PLACE file;
  ASSERT_TRUE(OsFindFilePlace("F:\\Data\\File.txt", &file));
  EXPECT_TRUE(file.exists);
  const std::string paths[] = {"f:\\data\\file.txt", "F:\\Data\\.\\File.txt\\", "F:/Data//File.txt",
                               "F:\\Data\\link", "F:\\Data\\again\\again\\FILE.TXT", "F:\\Data\\second",
                               Host("F/Data/link")};
  for (const std::string& path : paths) {
    OS_FILE_PLACE place;
    ASSERT_TRUE(OsFindFilePlace(path, &place)) << path;
    EXPECT_TRUE(OsIsSameFile(place, file)) << path;
  }
  OS_FILE_PLACE other;
  ASSERT_TRUE(OsFindFilePlace("F:\\Data\\Other.txt", &other));
  EXPECT_FALSE(OsIsSameFile(other, file));
}

TEST_F(FilePlaceTest, ANameNotYetThereIsWhereAnOpenWouldCreateIt) {
  std::filesystem::create_directories(Host("F/Data"));
  std::filesystem::create_symlink("Later.txt", Host("F/Data/dangling"));
  OS_FILE_PLACE later;
  OS_FILE_PLACE dangling;
  ASSERT_TRUE(OsFindFilePlace("F:\\Data\\later.txt", &later));
  ASSERT_TRUE(OsFindFilePlace("F:\\Data\\dangling", &dangling));
  EXPECT_FALSE(later.exists);
  // The dangling link resolves to the name it points at. That place matches "later.txt" although
  // the case differs and neither file exists.
  EXPECT_EQ(dangling.name, "Later.txt");
  EXPECT_TRUE(OsIsSameFile(later, dangling));
}

TEST_F(FilePlaceTest, APlaceThatCannotBeReachedIsNone) {
  std::filesystem::create_directories(Host("F/Data"));
  std::filesystem::create_symlink("loop", Host("F/Data/loop"));
  // The cases are a missing folder, a link that points at itself, a ".." step, and a path with no
  // drive.
  const std::pair<const char*, u32> cases[] = {
      {"F:\\Missing\\x.txt", ENOENT}, {"F:\\Data\\loop", ELOOP}, {"F:\\Data\\..\\x", EINVAL}, {"x.txt", EINVAL}};
  for (const auto& [path, error] : cases) {
    OS_FILE_PLACE place;
    EXPECT_FALSE(OsFindFilePlace(path, &place)) << path;
    EXPECT_EQ(OsGetLastError(), error) << path;
  }
}

// A stored file reached through a link keeps its temporary and damaged copies beside the
// file the link points at: those names are the stored file's too.
TEST_F(FilePlaceTest, ALinkedStoredFileOwnsTheNamesBesideItsTarget) {
  root.Put("C/Real/Store.ini", "a");
  std::filesystem::create_directories(Host("F/Data"));
  std::filesystem::create_symlink(Host("C/Real/Store.ini"), Host("F/Data/Store.ini"));
  std::string copy;
  ASSERT_TRUE(OsKeepDamagedCopyInPlace("F:\\Data\\Store.ini", &copy));
  for (const char* path : {"F:\\Data\\Store.ini", "C:\\Real\\store.ini", "C:\\Real\\Store.ini.new",
                           "c:\\real\\STORE.INI.DAMAGED"}) {
    // The ".new" and ".damaged" names sit beside the link's target, not beside the link.
    EXPECT_TRUE(OsLeadsToStoredFile(path, "F:\\Data\\Store.ini")) << path;
  }
  // These share a prefix or a folder with the stored file but are not its names.
  for (const char* path : {"F:\\Data\\Store.ini2", "C:\\Real\\Other.ini", "C:\\Real\\Store"}) {
    EXPECT_FALSE(OsLeadsToStoredFile(path, "F:\\Data\\Store.ini")) << path;
  }
}

}  // namespace
